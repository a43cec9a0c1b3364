#pragma once
// Dragging a task by its grip (grip.h): the payload, its MIME form and the
// preview card.
#include <cstdint>
#include <optional>
#include <string>

#include <QPixmap>

class QFont;
class QMimeData;
class QWidget;

namespace tolva::projects {

// The page's own drag type; other programs' drags are never accepted.
inline constexpr const char* kTaskMimeType = "application/x-tolva-task";

struct DraggedTask {
  int64_t task_id = 0;
  std::string name;  // as its row last showed it
  friend bool operator==(const DraggedTask&, const DraggedTask&) = default;
};

// A new MIME payload carrying the task (the caller owns it).
QMimeData* task_mime_data(const DraggedTask& task);
// The task a payload carries; none for anything else or a malformed payload.
std::optional<DraggedTask> dragged_task(const QMimeData* data);

// The card that follows the pointer: the name on the background colour with a
// 1 px border, rounded corners and a soft shadow, at the device pixel ratio.
QPixmap drag_preview(const QString& name, const QFont& font, qreal dpr);
// Where the pointer holds the card: its left edge, a little inside.
QPoint drag_hot_spot(const QPixmap& preview);

// Runs the drag of the task from `source` (its own event loop) and returns
// when it was dropped or abandoned. The source must outlive the call.
Qt::DropAction run_task_drag(QWidget* source, const DraggedTask& task);

}  // namespace tolva::projects

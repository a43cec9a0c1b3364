#pragma once
// Dragging a task by its grip: the payload, its MIME form, the preview card
// and the grip that starts the drag.
#include <cstdint>
#include <optional>
#include <string>

#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QMimeData;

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

// The drag handle of a task row (1 rem square). Draggable, it shows the grip
// icon and a press followed by a move starts the drag; otherwise it is empty
// and only keeps its place.
class Grip : public QWidget {
  Q_OBJECT
 public:
  explicit Grip(QWidget* parent = nullptr);
  void set_draggable(bool on);
  bool draggable() const { return draggable_; }
  void set_task(const DraggedTask& task) { task_ = task; }
  QSize sizeHint() const override;

 signals:
  // A press on the draggable grip moved far enough to start dragging.
  void drag_requested(const tolva::projects::DraggedTask& task);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QIcon icon_;  // reads the theme's colour when painted
  bool draggable_ = false;
  DraggedTask task_;
  std::optional<QPoint> press_;
};

}  // namespace tolva::projects

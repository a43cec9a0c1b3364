#pragma once
// The drag handle of a task row.
#include <optional>

#include <QIcon>
#include <QWidget>

#include "ui/projects/task_drag.h"

namespace tolva::projects {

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

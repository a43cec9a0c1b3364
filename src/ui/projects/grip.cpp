/*
 * A 1 rem drag handle that paints its icon and shows an open-hand cursor only while draggable. A
 * left press on a draggable grip records the point. A move with the button held past the
 * platform's drag distance clears that point and emits drag_requested once with the stored task.
 * Release clears the point.
 */
#include "ui/projects/grip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

namespace tolva::projects {

Grip::Grip(QWidget* parent)
    : QWidget(parent), icon_(kit::icon("icons/grip-vertical.svg", kit::IconColor::Muted)) {
  setFixedSize(kit::rem(1), kit::rem(1));
  // Repaints on a theme change so the icon is drawn in the new colour.
  connect(&kit::Theme::instance(), &kit::Theme::changed, this, qOverload<>(&QWidget::update));
}

QSize Grip::sizeHint() const { return {kit::rem(1), kit::rem(1)}; }

void Grip::set_draggable(bool on) {
  if (draggable_ == on) return;
  draggable_ = on;
  if (on)
    setCursor(Qt::OpenHandCursor);
  else
    unsetCursor();
  update();
}

void Grip::paintEvent(QPaintEvent*) {
  if (!draggable_) return;
  QPainter p(this);
  p.drawPixmap(0, 0, icon_.pixmap(size(), devicePixelRatioF()));
}

void Grip::mousePressEvent(QMouseEvent* e) {
  if (draggable_ && e->button() == Qt::LeftButton) {
    press_ = e->position().toPoint();
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void Grip::mouseMoveEvent(QMouseEvent* e) {
  if (!press_ || !(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
  if ((e->position().toPoint() - *press_).manhattanLength() < QApplication::startDragDistance())
    return;
  press_.reset();
  if (draggable_) emit drag_requested(task_);
}

void Grip::mouseReleaseEvent(QMouseEvent* e) {
  press_.reset();
  QWidget::mouseReleaseEvent(e);
}

}  // namespace tolva::projects

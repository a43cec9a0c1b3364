/*
 * Popover is a Qt::Popup frame whose parent is the anchor, so a click outside closes it. open()
 * sizes it to its content, places it with popup_geometry, and shows it. Every hide emits closed().
 */
#include "ui/kit/popover.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/kit/popup_access.h"
#include "ui/kit/popup_place.h"
#include "ui/kit/qt_glue.h"

namespace tolva::kit {

Popover::Popover(QWidget* anchor)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint), anchor_(anchor) {
  make_anchored_popup(this);
  set_style_role(this, StyleRole::Popup);
  setAttribute(Qt::WA_StyledBackground);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 8);
}

void Popover::set_content(QWidget* content) {
  if (content_ == content) return;
  if (content_) {
    layout()->removeWidget(content_);
    // The old content leaves the layout before it is retired.
    retire(content_);
  }
  content_ = content;
  if (content_) layout()->addWidget(content_);
}

void Popover::open() {
  adjustSize();
  move(popup_geometry(anchor_, size()).topLeft());
  show();
}

void Popover::mousePressEvent(QMouseEvent* e) {
  // A press on the anchor closes the popover; it must not reopen it at once.
  if (anchor_->rect().contains(anchor_->mapFromGlobal(e->globalPosition().toPoint())))
    setAttribute(Qt::WA_NoMouseReplay);
  QFrame::mousePressEvent(e);
}

void Popover::hideEvent(QHideEvent* e) {
  QFrame::hideEvent(e);
  emit closed();
}

}  // namespace tolva::kit

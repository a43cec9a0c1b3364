/*
 * Paints a focus ring sized to the visible text, keeps the full name as tooltip only while it is
 * elided, and turns a left release inside the label, or an unrepeated Enter, Return, Space or F2,
 * into activated().
 */
#include "ui/projects/name_label.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>

#include "ui/kit/focus_ring.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::projects {

NameLabel::NameLabel(QWidget* parent) : kit::ElidedLabel(parent) {
  setContentsMargins(kTextInset, 2, kTextInset, 2);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
}

void NameLabel::paintEvent(QPaintEvent* e) {
  const QString shown = shown_text();
  if (hasFocus()) {
    QPainter p(this);
    // The ring covers the shown text plus kTextInset on each side and the font height plus 1 px of
    // ring and 5 px of padding above and below, both capped by the label's size and centred
    // vertically.
    const int w = std::min(width(), fontMetrics().horizontalAdvance(shown) + 2 * kTextInset);
    const int h = std::min(height(), fontMetrics().height() + 2 * (1 + 5));
    kit::paint_focus_ring(p, QRectF(0, (height() - h) / 2, w, h), 6.5, 1);
  }
  kit::ElidedLabel::paintEvent(e);
  // A cut name shows whole in its tooltip.
  const QString tip = shown == text() ? QString() : bounded_text();
  set_tip_if_changed(this, tip);
}

void NameLabel::mouseReleaseEvent(QMouseEvent* e) {
  kit::ElidedLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit activated();
}

void NameLabel::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F2:
      if (!e->isAutoRepeat()) emit activated();
      // Auto-repeats are accepted too, so a held key neither activates again nor reaches the base
      // class.
      e->accept();
      return;
    default:
      kit::ElidedLabel::keyPressEvent(e);
  }
}

}  // namespace tolva::projects

/*
 * Shows a task's colour as a 12 px ColorDot centred in a 20 px focusable button. The button's own
 * painting adds a hover or pressed backdrop and a round focus ring. The ring is drawn only while
 * the button has focus and kit::keyboard_focus reports true for it.
 */
#include "ui/projects/dot_button.h"

#include <QPainter>

#include "ui/kit/color_dot.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/popup_access.h"
#include "ui/kit/theme.h"
#include "ui/projects/swatch.h"

namespace tolva::projects {

namespace {

constexpr int kDot = 12;        // 0.75 rem
constexpr int kDotButton = 20;  // room for the focus ring around the dot

}  // namespace

DotButton::DotButton(QWidget* parent) : QAbstractButton(parent) {
  kit::make_popup_anchor(this);
  setFixedSize(kDotButton, kDotButton);
  dot_ = new kit::ColorDot(kDot, this);
  dot_->move((kDotButton - kDot) / 2, (kDotButton - kDot) / 2);
  // color_ starts at 0, so the dot shows that value until set_color is called.
  dot_->set_color(color_);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  kit::track_keyboard_focus(this);
}

QSize DotButton::sizeHint() const { return {kDotButton, kDotButton}; }

void DotButton::set_color(uint32_t c) {
  color_ = c;
  dot_->set_color(c);
}

void DotButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(rect());
  if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(kit::palette().hover);
    p.drawEllipse(r);
  }
  if (hasFocus() && kit::keyboard_focus(this)) paint_round_focus_ring(p, r);
}

}  // namespace tolva::projects

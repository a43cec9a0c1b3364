#include "ui/kit/color_dot.h"

#include <QPainter>

namespace tolva::kit {

ColorDot::ColorDot(int size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
}

void ColorDot::set_color(std::optional<uint32_t> rgb) {
  if (rgb == color_) return;
  color_ = rgb;
  update();
}

void ColorDot::set_fallback(QColor Palette::*role, double opacity) {
  fallback_ = role;
  fallback_opacity_ = opacity;
  update();
}

void ColorDot::paintEvent(QPaintEvent*) {
  QColor fill;
  if (color_) {
    fill = QColor::fromRgb(*color_ & 0xFFFFFFu);
  } else {
    fill = kit::palette().*fallback_;
    fill.setAlphaF(fill.alphaF() * fallback_opacity_);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(QRectF(rect()));
}

}  // namespace tolva::kit

/*
 * Paints a fixed-size round dot from an optional 0xRRGGBB task colour or, without one, a palette
 * role at some opacity; the contrast helpers decide whether a task colour gets a ring. Setters and
 * each Theme::changed signal repaint it.
 */
#include "ui/kit/color_dot.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace tolva::kit {

namespace {

// Turns one sRGB channel (0 … 1) into linear light, the step relative luminance needs.
double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // Lighter luminance over darker, each offset by 0.05: black and white give 1.05 / 0.05 = 21, and
  // equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<QColor> dot_outline(const QColor& fill, const QColor& background,
                                  const QColor& foreground) {
  if (contrast_ratio(fill, background) >= kLeastDotContrast) return std::nullopt;
  // Each channel moves 45 % of the way from the fill to the foreground: a white fill's red 1.0
  // towards a black foreground's 0.0 becomes 1.0 − 0.45 = 0.55.
  constexpr float kShade = 0.45f;
  return QColor::fromRgbF(fill.redF() + (foreground.redF() - fill.redF()) * kShade,
                          fill.greenF() + (foreground.greenF() - fill.greenF()) * kShade,
                          fill.blueF() + (foreground.blueF() - fill.blueF()) * kShade);
}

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
  std::optional<QColor> ring;
  const Palette& pal = kit::palette();
  if (color_) {
    fill = QColor::fromRgb(*color_ & 0xFFFFFFu);
    ring = dot_outline(fill, pal.background, pal.foreground);
  } else {
    fill = with_alpha(pal.*fallback_, fallback_opacity_);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(fill);
  if (ring) {
    p.setPen(QPen(*ring, 1));
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  } else {
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(rect()));
  }
}

}  // namespace tolva::kit

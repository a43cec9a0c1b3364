#include "ui/kit/progress_bar.h"

#include <algorithm>

#include <QPainter>

#include "ui/kit/theme.h"

namespace tolva::kit {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(8);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ProgressBar::set_value(double percent) {
  percent = std::clamp(percent, 0.0, 100.0);
  if (percent == value_) return;
  value_ = percent;
  update();
}

void ProgressBar::set_reached(bool reached) {
  if (reached == reached_) return;
  reached_ = reached;
  setProperty("reached", reached);
  update();
}

void ProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Palette& pal = kit::palette();
  const QRectF r = rect();
  const qreal radius = r.height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(pal.hover.darker(pal.background.lightness() < 128 ? 70 : 104));
  p.drawRoundedRect(r, radius, radius);
  if (value_ <= 0) return;
  QRectF fill = r;
  fill.setWidth(std::max(r.height(), r.width() * value_ / 100.0));
  p.setBrush(reached_ ? pal.success : pal.accent);
  p.drawRoundedRect(fill, radius, radius);
}

}  // namespace tolva::kit

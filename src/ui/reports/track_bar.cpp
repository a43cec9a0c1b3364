/*
 * Paints a fixed-size rounded bar that lets mouse events pass through: a track in the theme's
 * hover colour, then a fill from the left whose width is a fraction of the track, in a task colour
 * or in the colour of a theme role. Each setter repaints only when its value changes.
 */
#include "ui/reports/track_bar.h"

#include <algorithm>

#include <QPainter>

#include "ui/kit/theme.h"

namespace tolva::reports {

TrackBar::TrackBar(int width, int height, QWidget* parent) : QWidget(parent) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TrackBar::set_fill(float fraction) {
  if (fraction == fill_) return;
  fill_ = fraction;
  update();
}

void TrackBar::set_fill_color(std::optional<uint32_t> rgb, Role role) {
  if (rgb == rgb_ && role == role_) return;
  rgb_ = rgb;
  role_ = role;
  update();
}

void TrackBar::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF track(rect());
  const qreal radius = track.height() / 2;
  p.setBrush(pal.hover);
  p.drawRoundedRect(track, radius, radius);
  // A fill of zero or less draws the track alone.
  if (fill_ <= 0) return;
  QColor color;
  if (rgb_) {
    // Only the low 24 bits count: any top byte is dropped.
    color = QColor::fromRgb(*rgb_ & 0xFFFFFFu);
  } else {
    switch (role_) {
      case Role::Primary:
        color = pal.accent;
        break;
      case Role::Success:
        color = pal.success;
        break;
      case Role::MutedForeground:
        color = pal.muted_foreground;
        break;
      case Role::FadedTask:
        color = pal.no_task;
        break;
    }
  }
  p.setBrush(color);
  // A sliver narrower than the ends' rounding still shows as a dot.
  const qreal w = std::max<qreal>(track.width() * fill_, track.height());
  // Clamped to the track, so a fraction above 1 fills it whole; e.g. a 32 px track at 0.05 gives
  // 1.6 px, which is raised to the 4 px height.
  p.drawRoundedRect(QRectF(0, 0, std::min(w, track.width()), track.height()), radius, radius);
}

}  // namespace tolva::reports

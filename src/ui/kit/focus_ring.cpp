#include "ui/kit/focus_ring.h"

#include <algorithm>

#include <QPainter>

#include "ui/kit/theme.h"

namespace tolva::kit {

void paint_focus_ring(QPainter& p, const QRectF& edge, double radius, double width,
                      RingGround ground) {
  const Palette& pal = palette();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ground == RingGround::Accent ? pal.accent_foreground : pal.focus_ring, width));
  p.setBrush(Qt::NoBrush);
  // The pen is centred on its line: half of it inside the edge.
  const double in = width / 2;
  const QRectF line = edge.adjusted(in, in, -in, -in);
  const double r = std::max(0.0, radius - in);
  if (2 * r >= std::min(line.width(), line.height()))
    p.drawEllipse(line);
  else
    p.drawRoundedRect(line, r, r);
  p.restore();
}

}  // namespace tolva::kit

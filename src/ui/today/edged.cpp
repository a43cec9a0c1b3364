/*
 * Paints 1 px borders in the theme's border colour along the left edge, the bottom edge or both,
 * as chosen by the Edge flags.
 */
#include "ui/today/edged.h"

#include <QPainter>

#include "ui/kit/theme.h"

namespace tolva::today {

Edged::Edged(int edges, QWidget* parent) : QWidget(parent), edges_(edges) {}

void Edged::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const kit::Palette& pal = kit::palette();
  p.setPen(Qt::NoPen);
  p.setBrush(pal.border);
  if (edges_ & Left) p.drawRect(0, 0, 1, height());
  if (edges_ & Bottom) p.drawRect(0, height() - 1, width(), 1);
}

}  // namespace tolva::today

/*
 * A fixed-height row part that holds widgets in an inset horizontal box. While marked, it paints a
 * 2 px accent line along its top edge, from the inset to the right edge.
 */
#include "ui/projects/drop_wrap.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/theme.h"
#include "ui/projects/list_row.h"

namespace tolva::projects {

DropWrap::DropWrap(int inset, QWidget* parent) : QWidget(parent), inset_(inset) {
  box_ = new QHBoxLayout(this);
  box_->setContentsMargins(inset, 0, kit::rem(0.75), 0);
  box_->setSpacing(kit::rem(0.25));
  setFixedHeight(kRowHeight);
  setMinimumWidth(0);
  // An ignored horizontal policy lets the row shrink it down to zero width.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void DropWrap::set_marked(bool on) {
  if (marked_ == on) return;
  marked_ = on;
  update();
}

void DropWrap::paintEvent(QPaintEvent*) {
  if (!marked_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kit::palette().accent);
  const QRectF line(inset_, 0, std::max(0, width() - inset_), 2);
  p.drawRoundedRect(line, 1, 1);
}

}  // namespace tolva::projects

/*
 * Paints one day as a pill-shaped bar: worked pieces in their task colours, breaks striped, all
 * over a hover-coloured background. Each piece's left and width are fractions of the bar's width.
 * set_pieces stores the pieces and keeps one transparent child per piece to carry its tooltip.
 * place_children moves those children onto piece_rect after every change and resize.
 */
#include "ui/today/day_bar.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/today/look.h"

namespace tolva::today {

DayBar::DayBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(10);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setObjectName("day-bar");
}

void DayBar::set_pieces(std::vector<PieceModel> pieces, int64_t day_number) {
  // Identical pieces for the same day change nothing.
  if (pieces == pieces_ && day_number == day_number_) return;
  // The child widgets are kept while the count and the day stay the same, since their names come
  // from the day and the index.
  bool same_count = pieces.size() == pieces_.size() && day_number == day_number_;
  pieces_ = std::move(pieces);
  day_number_ = day_number;
  if (!same_count) {
    for (QWidget* w : hit_) retire(w);
    hit_.clear();
    for (size_t i = 0; i < pieces_.size(); ++i) {
      auto* w = new QWidget(this);
      // For example, day 19000 and piece 3 give "segment-19000003".
      w->setObjectName(QStringLiteral("segment-%1").arg(day_number_ * 1000 + int64_t(i)));
      w->show();
      hit_.push_back(w);
    }
  }
  for (size_t i = 0; i < pieces_.size(); ++i) set_tip_if_changed(hit_[i], pieces_[i].tip);
  place_children();
  update();
}

QRectF DayBar::piece_rect(size_t i) const {
  const PieceModel& m = pieces_[i];
  // A piece is at least 2 px wide. With left 0.25 and width 0.01 on a 200 px bar, it spans x 50 to
  // 52.
  qreal w = std::max<qreal>(2.0, m.width * width());
  return QRectF(m.left * width(), 0, w, height());
}

void DayBar::place_children() {
  for (size_t i = 0; i < hit_.size(); ++i) hit_[i]->setGeometry(piece_rect(i).toAlignedRect());
}

void DayBar::resizeEvent(QResizeEvent*) { place_children(); }

void DayBar::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath pill;
  // A radius of half the height rounds the ends fully, and the clip gives the end pieces those
  // rounded ends too.
  qreal r = height() / 2.0;
  pill.addRoundedRect(QRectF(rect()), r, r);
  p.setClipPath(pill);
  p.fillRect(rect(), pal.hover);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const PieceModel& m = pieces_[i];
    QRectF pr = piece_rect(i);
    if (m.gap) {
      // Diagonal stripes, 1 px wide every 5 px.
      p.save();
      p.setClipRect(pr, Qt::IntersectClip);
      p.setPen(QPen(kit::with_alpha(pal.muted_foreground, 0.5), 1));
      // The lines start one height before the piece's left and end one height past its right, so
      // the diagonals also cover its corners.
      for (qreal x = pr.left() - pr.height(); x < pr.right() + pr.height(); x += 5)
        p.drawLine(QPointF(x, pr.bottom()), QPointF(x + pr.height(), pr.top()));
      p.restore();
    } else {
      p.fillRect(pr, m.color ? rgb(*m.color) : pal.no_task);
    }
  }
}

}  // namespace tolva::today

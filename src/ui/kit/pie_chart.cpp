/*
 * Paints a donut chart. Each slice's share of the sum of its non-negative values sets its angle,
 * and the slices run clockwise from twelve o'clock. The hole is then filled with the background
 * colour. slice_at runs the same arithmetic in reverse to pick the tooltip, and theme changes
 * trigger a repaint.
 */
#include "ui/kit/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/kit/theme.h"

namespace tolva::kit {

namespace {

// The hole's width as a share of the ring's.
constexpr double kHole = 0.6;

}  // namespace

PieChart::PieChart(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void PieChart::set_slices(std::vector<Slice> slices) {
  if (slices == slices_) return;
  slices_ = std::move(slices);
  update();
}

QRectF PieChart::pie_rect() const {
  // The square uses the smaller side minus 4 and is never negative. A 200×150 widget gets a 146 px
  // square at (27, 2).
  const qreal side = std::max(0, std::min(width(), height()) - 4);
  return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

int PieChart::slice_at(QPoint pos) const {
  const QRectF r = pie_rect();
  const QPointF d = QPointF(pos) - r.center();
  const qreal dist = std::hypot(d.x(), d.y());
  // Points outside the ring, or inside the hole (0.6 of the outer radius), hit no slice.
  if (dist > r.width() / 2 || dist < r.width() / 2 * kHole) return -1;
  double total = 0;
  for (const Slice& s : slices_) total += std::max(0.0, s.value);
  if (total <= 0) return -1;
  // Slices start at twelve o'clock and run clockwise.
  double angle = std::atan2(d.x(), -d.y());
  if (angle < 0) angle += 2 * std::numbers::pi;
  double at = 0;
  for (int i = 0; i < static_cast<int>(slices_.size()); ++i) {
    at += std::max(0.0, slices_[i].value) / total * 2 * std::numbers::pi;
    if (angle < at) return i;
  }
  // Rounding can leave the last boundary just under 2π; an angle there belongs to the last slice.
  return static_cast<int>(slices_.size()) - 1;
}

void PieChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = pie_rect();
  double total = 0;
  for (const Slice& s : slices_) total += std::max(0.0, s.value);
  const QColor bg = kit::palette().background;
  // With nothing positive to show, only an outline circle is drawn.
  if (total <= 0) {
    p.setPen(QPen(kit::palette().border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    return;
  }
  // Angles in 1/16 degree, from twelve o'clock clockwise.
  double start = 90.0;
  const bool several = slices_.size() > 1;
  for (const Slice& s : slices_) {
    const double span = std::max(0.0, s.value) / total * 360.0;
    if (span <= 0) continue;
    // A background-coloured edge separates slices. A lone slice has no edge, so no seam shows.
    p.setPen(several ? QPen(bg, 1.5) : Qt::NoPen);
    p.setBrush(s.color);
    p.drawPie(r, static_cast<int>(std::lround(start * 16)),
              -static_cast<int>(std::lround(span * 16)));
    start -= span;
  }
  const qreal inner = r.width() * kHole;
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawEllipse(QRectF(r.center().x() - inner / 2, r.center().y() - inner / 2, inner, inner));
}

bool PieChart::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int i = slice_at(help->pos());
    if (i >= 0 && !slices_[i].tooltip.isEmpty())
      QToolTip::showText(help->globalPos(), slices_[i].tooltip, this);
    else
      QToolTip::hideText();
    // The tooltip event is consumed. A point off the slices hides any tooltip already shown.
    return true;
  }
  return QWidget::event(e);
}

}  // namespace tolva::kit

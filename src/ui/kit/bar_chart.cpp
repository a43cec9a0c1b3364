#include "ui/kit/bar_chart.h"

#include <algorithm>

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "ui/kit/theme.h"

namespace tolva::kit {

namespace {

constexpr int kLabelHeight = 18;  // value labels above, categories below

}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setMinimumHeight(80);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void BarChart::set_bars(std::vector<Bar> bars) {
  if (bars == bars_) return;
  bars_ = std::move(bars);
  update();
}

QRectF BarChart::bar_rect(int index) const {
  const int n = static_cast<int>(bars_.size());
  if (index < 0 || index >= n) return {};
  double max = 0;
  for (const Bar& b : bars_) max = std::max(max, b.value);
  const QRectF plot(0, kLabelHeight, width(), height() - 2 * kLabelHeight - 4);
  const qreal slot = plot.width() / n;
  const qreal bar_width = std::min(slot * 0.6, 40.0);
  const double v = std::max(0.0, bars_[index].value);
  const qreal h = max > 0 ? plot.height() * v / max : 0;
  const qreal x = plot.left() + slot * index + (slot - bar_width) / 2;
  return QRectF(x, plot.bottom() - h, bar_width, h);
}

int BarChart::bar_at(QPoint pos) const {
  const int n = static_cast<int>(bars_.size());
  if (n == 0 || width() <= 0) return -1;
  // The whole column of a bar counts, so short bars are easy to hover.
  const int index = static_cast<int>(pos.x() * n / width());
  return index >= 0 && index < n ? index : -1;
}

void BarChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Palette& pal = kit::palette();
  const int n = static_cast<int>(bars_.size());
  const qreal baseline = height() - kLabelHeight - 4;
  p.setPen(QPen(pal.border, 1));
  p.drawLine(QPointF(0, baseline + 0.5), QPointF(width(), baseline + 0.5));
  if (n == 0) return;
  QFont small = font();
  small.setPixelSize(11);
  p.setFont(small);
  const qreal slot = static_cast<qreal>(width()) / n;
  for (int i = 0; i < n; ++i) {
    const QRectF r = bar_rect(i);
    if (r.height() > 0) {
      QPainterPath path;
      const qreal radius = std::min<qreal>(4, r.height() / 2);
      path.addRoundedRect(r.adjusted(0, 0, 0, radius), radius, radius);
      p.save();
      p.setClipRect(QRectF(r.left() - 1, r.top() - 1, r.width() + 2, r.height() + 1));
      p.fillPath(path, pal.accent);
      p.restore();
    }
    const QRectF column(slot * i, 0, slot, height());
    p.setPen(pal.foreground);
    const QRectF value_box(column.left(), r.top() - kLabelHeight, column.width(), kLabelHeight);
    p.drawText(value_box, Qt::AlignHCenter | Qt::AlignBottom, bars_[i].value_label);
    p.setPen(pal.muted_foreground);
    const QRectF category_box(column.left(), baseline + 4, column.width(), kLabelHeight);
    p.drawText(category_box, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(bars_[i].category, Qt::ElideRight,
                                          static_cast<int>(column.width())));
  }
}

bool BarChart::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int i = bar_at(help->pos());
    if (i >= 0 && !bars_[i].tooltip.isEmpty()) {
      QToolTip::showText(help->globalPos(), bars_[i].tooltip, this,
                         bar_rect(i).toAlignedRect().adjusted(-4, -kLabelHeight, 4, kLabelHeight));
    } else {
      QToolTip::hideText();
      e->ignore();
    }
    return true;
  }
  return QWidget::event(e);
}

}  // namespace tolva::kit

/*
 * Paints bars scaled against the largest value or the scale floor, with value labels above and
 * category labels below, and shows a bar's tooltip while its column is hovered. set_bars, the
 * geometry methods and paintEvent all work from bars_ and the widget's current size, recomputing
 * each rect on demand rather than storing any. A private accessible interface exposes the chart
 * with one child per bar, and set_bars tells readers what changed: one reorder event when the
 * count differs, else a name or description change per altered bar.
 */
#include "ui/kit/bar_chart.h"

#include <algorithm>
#include <utility>

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "ui/kit/access_event.h"
#include "ui/kit/accessible_part.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

namespace {

constexpr int kLabelHeight = 18;   // value labels above, categories below
constexpr qreal kCategoryGap = 8;  // between two categories pushed together

// One bar, read as its category and its value label ("Mon, 7.5"), with its
// tooltip as the description. It stands for a place in the chart, whose
// texts it reads as they are now.
class BarAccessible : public AccessiblePart<BarChart> {
 public:
  // Holds only an index, so what it reads and whether it is valid follow the chart's bars as they
  // are at each call.
  BarAccessible(BarChart* chart, int index) : AccessiblePart(chart), index_(index) {}

  bool isValid() const override {
    // An index past the current count makes the interface invalid rather than deleted, so it reads
    // again if the chart grows back.
    return owner() && index_ < static_cast<int>(owner()->bars().size());
  }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const Bar& bar = owner()->bars()[static_cast<size_t>(index_)];
    if (t == QAccessible::Name)
      return bar.value_label.isEmpty() ? bar.category
                                       : bar.category + QStringLiteral(", ") + bar.value_label;
    if (t == QAccessible::Description) return bar.tooltip;
    return {};
  }
  QRect rect() const override {
    // The column, not the painted bar, so a bar of zero height still has an area, which also
    // covers its two labels.
    return isValid() ? on_screen(owner()->column_rect(index_).toAlignedRect()) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invalid = !isValid();
    s.readOnly = true;
    // Invisible follows the chart's own visibility; a gone chart counts as invisible.
    s.invisible = !owner() || !owner()->isVisible();
    return s;
  }

 private:
  int index_;
};

class ChartAccessible : public QAccessibleWidget {
 public:
  explicit ChartAccessible(BarChart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
  ~ChartAccessible() override {
    // Frees every interface child() registered, stale places included.
    for (QAccessible::Id id : bars_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return static_cast<int>(chart()->bars().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // One interface a place, made when first asked for; the places a chart
    // had stay, invalid while it has fewer bars.
    while (static_cast<int>(bars_.size()) <= index)
      bars_.push_back(QAccessible::registerAccessibleInterface(
          new BarAccessible(chart(), static_cast<int>(bars_.size()))));
    // Each place keeps its index for good, so the same id serves whatever bar sits at that index
    // now.
    return QAccessible::accessibleInterface(bars_[static_cast<size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Bounded by the current count as well, so a place kept from a larger chart is never reported
    // as a child.
    for (size_t i = 0; i < bars_.size() && static_cast<int>(i) < childCount(); ++i)
      if (QAccessible::accessibleInterface(bars_[i]) == child) return static_cast<int>(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // bar_at gives -1 outside the columns, and child(-1) returns nullptr.
    return child(chart()->bar_at(chart()->mapFromGlobal(QPoint(x, y))));
  }

 private:
  BarChart* chart() const { return static_cast<BarChart*>(widget()); }

  // Mutable because the const child() fills it lazily.
  mutable std::vector<QAccessible::Id> bars_;
};

QAccessibleInterface* chart_accessible(const QString&, QObject* object) {
  // Returns null for any object that is not a BarChart.
  if (auto* chart = qobject_cast<BarChart*>(object)) return new ChartAccessible(chart);
  return nullptr;
}

}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
  install_access_factory(chart_accessible);
  setMouseTracking(true);
  setMinimumHeight(80);
  // Colours are read from the palette at each paint, so a theme change needs only a repaint.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void BarChart::set_bars(std::vector<Bar> bars) {
  // Equal bars, compared field by field, cause neither a repaint nor any event.
  if (bars == bars_) return;
  std::vector<Bar> before = std::exchange(bars_, std::move(bars));
  update();
  // Readers that keep what they read hear of the change.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(this);
  if (!face) return;
  // With a different count the bars do not pair up one to one, so the chart reports one reorder
  // instead of per-bar changes.
  if (before.size() != bars_.size()) {
    QAccessibleEvent event(face, QAccessible::ObjectReorder);
    send_access_event(&event);
    return;
  }
  for (size_t i = 0; i < bars_.size(); ++i) {
    const Bar& was = before[i];
    const Bar& is = bars_[i];
    // The name joins category and value label, so a change in either is a name change.
    if (was.category != is.category || was.value_label != is.value_label) {
      QAccessibleEvent event(face->child(static_cast<int>(i)), QAccessible::NameChanged);
      send_access_event(&event);
    }
    if (was.tooltip != is.tooltip) {
      QAccessibleEvent event(face->child(static_cast<int>(i)), QAccessible::DescriptionChanged);
      send_access_event(&event);
    }
  }
}

void BarChart::set_scale_floor(double value) {
  if (value == scale_floor_) return;
  scale_floor_ = value;
  update();
}

QRectF BarChart::bar_rect(int index) const {
  const int n = static_cast<int>(bars_.size());
  if (index < 0 || index >= n) return {};
  // Starting from the floor: floor 10 with bars 2 and 5 gives max 10, so in a 100 px plot they
  // stand 20 and 50 px high.
  double max = scale_floor_;
  for (const Bar& b : bars_) max = std::max(max, b.value);
  // Its bottom, height - kLabelHeight - 4, is the baseline paintEvent draws, leaving a label strip
  // above and one below.
  const QRectF plot(0, kLabelHeight, width(), height() - 2 * kLabelHeight - 4);
  const qreal slot = plot.width() / n;
  // 60% of the slot, at most 40 px, centred in it.
  const qreal bar_width = std::min(slot * 0.6, 40.0);
  const double v = std::max(0.0, bars_[index].value);
  // Negative values draw as nothing; a tiny positive one stays visible: value 0.4 of max 100 in
  // 100 px gives 0.4, raised to 1.
  const qreal h = max > 0 && v > 0 ? std::max<qreal>(1, plot.height() * v / max) : 0;
  const qreal x = plot.left() + slot * index + (slot - bar_width) / 2;
  return QRectF(x, plot.bottom() - h, bar_width, h);
}

QRectF BarChart::column_rect(int index) const {
  const int n = static_cast<int>(bars_.size());
  if (index < 0 || index >= n) return {};
  const qreal slot = static_cast<qreal>(width()) / n;
  return QRectF(slot * index, 0, slot, height());
}

QFont BarChart::label_font() const {
  QFont small = font();
  small.setPixelSize(11);
  return small;
}

std::vector<std::pair<QRectF, QString>> BarChart::category_layout() const {
  const int n = static_cast<int>(bars_.size());
  std::vector<std::pair<QRectF, QString>> out;
  if (n == 0) return out;
  const QFontMetricsF fm(label_font());
  const qreal top = height() - kLabelHeight;
  const qreal slot = static_cast<qreal>(width()) / n;
  std::vector<qreal> widths(n);
  qreal total = kCategoryGap * (n - 1);
  // Stores each width and adds it to the total in one step, the total having started with the n -
  // 1 gaps.
  for (int i = 0; i < n; ++i) total += widths[i] = fm.horizontalAdvance(bars_[i].category);
  // Example: three labels 120, 90 and 100 px wide need 326 px with gaps, so in a 300 px chart each
  // is cut to its 100 px column.
  if (total > width()) {
    // No room for all of them: each in its own column, cut.
    for (int i = 0; i < n; ++i)
      out.emplace_back(QRectF(slot * i, top, slot, kLabelHeight),
                       fm.elidedText(bars_[i].category, Qt::ElideRight, slot));
    return out;
  }
  // Each centred under its bar where it can be; one wider than its column
  // pushes its neighbours aside, and all stay inside the chart.
  std::vector<qreal> left(n);
  for (int i = 0; i < n; ++i) {
    // Centred under its bar, then pushed right until it starts a gap past the previous label's
    // right edge; the first never starts left of 0.
    left[i] = slot * i + (slot - widths[i]) / 2;
    left[i] = std::max(left[i], i > 0 ? left[i - 1] + widths[i - 1] + kCategoryGap : 0.0);
  }
  // Pulls labels back left from the right edge: widths 10 and 70 in 100 px go 20 and 40 forward,
  // then the second moves to 30 to end at 100 and the first to 12, a gap before it. As the total
  // fits, none starts below 0.
  for (int i = n - 1; i >= 0; --i) {
    const qreal right = i < n - 1 ? left[i + 1] - kCategoryGap : static_cast<qreal>(width());
    left[i] = std::min(left[i], right - widths[i]);
  }
  for (int i = 0; i < n; ++i)
    out.emplace_back(QRectF(left[i], top, widths[i], kLabelHeight), bars_[i].category);
  return out;
}

QStringList BarChart::shown_categories() const {
  QStringList shown;
  // Uses the same layout as painting, so the texts match what is drawn, cut ones included.
  for (const auto& [box, text] : category_layout()) shown << text;
  return shown;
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
  // An empty chart still draws its baseline.
  if (n == 0) return;
  p.setFont(label_font());
  const qreal slot = static_cast<qreal>(width()) / n;
  for (int i = 0; i < n; ++i) {
    const QRectF r = bar_rect(i);
    if (r.height() > 0) {
      QPainterPath path;
      // Short bars get a smaller radius, at most half their height.
      const qreal radius = std::min<qreal>(4, r.height() / 2);
      // The path runs a radius below the bar and the clip ends at its bottom, so only the top
      // corners are round and the bar sits flat on the baseline.
      path.addRoundedRect(r.adjusted(0, 0, 0, radius), radius, radius);
      p.save();
      p.setClipRect(QRectF(r.left() - 1, r.top() - 1, r.width() + 2, r.height() + 1));
      p.fillPath(path, pal.accent);
      p.restore();
    }
    const QRectF column(slot * i, 0, slot, height());
    p.setPen(pal.foreground);
    // A zero bar's rect still has its top at the baseline, so its value label sits just above the
    // line.
    const QRectF value_box(column.left(), r.top() - kLabelHeight, column.width(), kLabelHeight);
    p.drawText(value_box, Qt::AlignHCenter | Qt::AlignBottom, bars_[i].value_label);
  }
  p.setPen(pal.muted_foreground);
  for (const auto& [box, text] : category_layout())
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
}

bool BarChart::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int i = bar_at(help->pos());
    // Only a hovered bar with a tooltip shows one.
    if (i >= 0 && !bars_[i].tooltip.isEmpty()) {
      QToolTip::showText(help->globalPos(), bars_[i].tooltip, this,
                         bar_rect(i).toAlignedRect().adjusted(-4, -kLabelHeight, 4, kLabelHeight));
    } else {
      QToolTip::hideText();
      // Returns true in both branches, so QWidget never shows the widget's own tooltip property
      // over the chart.
      e->ignore();
    }
    return true;
  }
  return QWidget::event(e);
}

}  // namespace tolva::kit

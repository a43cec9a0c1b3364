/*
 * Builds the Today page's right-hand column and fills it from the tracker. The constructor nests a
 * scroll area in the column, a surface frame in the scroll area, and three cards in the frame:
 * today's time, where the time went, and the last seven days. render_texts sets only the texts
 * that follow the language. render passes the tracker's state through dashboard() and copies the
 * resulting Dashboard into the widgets, writing only values that differ and keeping the per-task
 * rows while their tasks stay the same.
 */
#include "ui/today/dashboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "clock/clock.h"
#include "tracker/tracker.h"
#include "ui/kit/bar_chart.h"
#include "ui/kit/card.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/pie_chart.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/today/plain_scroll_area.h"
#include "ui/today/today_model.h"

namespace tolva::today {

DashboardColumn::DashboardColumn(QWidget* parent) : Edged(Edged::Left, parent) {
  setObjectName("dashboard-column");
  setFixedWidth(kDashboardWidth);
  auto* dcol = new QVBoxLayout(this);
  // The 1 px left margin keeps the scroll area clear of x 0, where Edged paints the column's 1 px
  // left border.
  dcol->setContentsMargins(1, 0, 0, 0);
  dashboard_ = plain_scroll_area(this);
  dashboard_->setObjectName("dashboard");
  auto* dash = new QFrame(dashboard_);
  kit::set_style_role(dash, kit::StyleRole::Surface);
  auto* dl = new QVBoxLayout(dash);
  dl->setContentsMargins(kit::rem(1), kit::rem(1), kit::rem(1), kit::rem(1));
  dl->setSpacing(kit::rem(0.75));

  // The today card's body holds the worked figure and the target text on one row, then the
  // progress bar, the balance and the breaks.
  auto* today_body = new QWidget();
  auto* tb = new QVBoxLayout(today_body);
  tb->setContentsMargins(0, 0, 0, 0);
  tb->setSpacing(kit::rem(0.5));
  auto* worked_row = new QHBoxLayout();
  worked_row->setSpacing(kit::rem(0.5));
  worked_ = new kit::FigureLabel({}, today_body);
  worked_->setObjectName("today-worked");
  kit::set_pixel_font(worked_, kit::rem(1.5), QFont::DemiBold);
  of_target_ = kit::caption({}, today_body);
  of_target_->setObjectName("today-of-target");
  // Baseline alignment puts the 1.5 rem figure and the caption on one text line, whatever their
  // heights.
  worked_row->addWidget(worked_, 0, Qt::AlignBaseline);
  worked_row->addWidget(of_target_, 0, Qt::AlignBaseline);
  // The stretch keeps both texts at the row's left end.
  worked_row->addStretch(1);
  tb->addLayout(worked_row);
  progress_ = new kit::ProgressBar(today_body);
  progress_->setObjectName("today-progress");
  tb->addWidget(progress_);
  balance_ = kit::caption({}, today_body);
  balance_->setObjectName("today-balance");
  tb->addWidget(balance_);
  breaks_ = kit::caption({}, today_body);
  breaks_->setObjectName("today-breaks");
  tb->addWidget(breaks_);
  today_card_ = kit::card(tr_key("date.today"), today_body);
  today_card_->setObjectName("today-card");
  dl->addWidget(today_card_);

  // Both the "nothing today" caption and the pie with its rows live here; render shows exactly one
  // of them, depending on whether d.where is empty.
  auto* where_outer = new QWidget();
  auto* wo = new QVBoxLayout(where_outer);
  wo->setContentsMargins(0, 0, 0, 0);
  nothing_today_ = kit::caption({}, where_outer);
  nothing_today_->setObjectName("nothing-today");
  wo->addWidget(nothing_today_);
  where_body_ = new QWidget(where_outer);
  auto* wb = new QVBoxLayout(where_body_);
  wb->setContentsMargins(0, 0, 0, 0);
  wb->setSpacing(kit::rem(0.75));
  pie_ = new kit::PieChart(where_body_);
  pie_->setObjectName("where-chart");
  pie_->setFixedHeight(150);
  wb->addWidget(pie_);
  where_list_ = new QVBoxLayout();
  where_list_->setSpacing(kit::rem(0.25));
  wb->addLayout(where_list_);
  wo->addWidget(where_body_);
  where_card_ = kit::card(tr_key("today.where"), where_outer);
  where_card_->setObjectName("where-card");
  dl->addWidget(where_card_);

  week_chart_ = new kit::BarChart();
  week_chart_->setObjectName("week-chart");
  week_chart_->setFixedHeight(170);
  // The full height stands for an hour at least: a day of a few seconds is
  // a sliver beside days without time, not a full bar.
  week_chart_->set_scale_floor(1.0);
  week_card_ = kit::card(tr_key("today.last_week"), week_chart_);
  week_card_->setObjectName("week-card");
  dl->addWidget(week_card_);
  // When the column is taller than the cards, the stretch takes the spare height, so the cards
  // stay at the top.
  dl->addStretch(1);
  dashboard_->setWidget(dash);
  dcol->addWidget(dashboard_);
}

// The chart's accessible name is copied from the week card's title, so it has to be set after
// set_title; otherwise it would keep the previous language's title.
void DashboardColumn::render_texts() {
  today_card_->set_title(tr_key("date.today"));
  where_card_->set_title(tr_key("today.where"));
  week_card_->set_title(tr_key("today.last_week"));
  set_text_if_changed(nothing_today_, tr_key("today.nothing_today"));
  dashboard_->setAccessibleName(tr_key("today.dashboard"));
  // The chart reads as its card's title.
  if (week_chart_->accessibleName() != week_card_->title())
    week_chart_->setAccessibleName(week_card_->title());
}

// `in` holds pointers to closed_recent and to the tracker's tasks, and a label lambda that
// captures the tracker by reference, so it is valid only during this call.
void DashboardColumn::render(const Tracker& tracker, const std::vector<Entry>& closed_recent,
                             int64_t now) {
  const SettingsValues& s = tracker.settings;
  DashboardInput in;
  in.today = tracker.today;
  in.now = now;
  in.target_minutes = s.target_minutes;
  in.work_days = s.work_days;
  in.closed = &closed_recent;
  in.tasks = &tracker.tasks;
  in.label = [&tracker](std::optional<int64_t> id) { return tracker.task_label(id); };
  in.zone = tracker.zone();
  Dashboard d = dashboard(in);

  set_text_if_changed(worked_, qs(d.worked_text));
  set_text_if_changed(of_target_, qs(d.of_target_text));
  // Like the texts, the bar gets only values that changed.
  if (progress_->value() != d.progress) progress_->set_value(d.progress);
  if (progress_->reached() != d.reached) progress_->set_reached(d.reached);
  // The bar reads as the figures beside it, as they stand on one line.
  progress_->set_text(worked_->text() + QLatin1Char(' ') + of_target_->text());
  set_text_if_changed(balance_, qs(d.balance_text));
  set_text_if_changed(breaks_, qs(d.breaks_text));
  // Days without breaks get an empty text, and the caption is then hidden.
  breaks_->setVisible(!d.breaks_text.empty());

  // Where the time went.
  nothing_today_->setVisible(d.where.empty());
  where_body_->setVisible(!d.where.empty());
  // Time without a task: half the muted colour here, fainter in the rows and
  // day bars (the theme's no_task).
  const QColor muted_half = kit::with_alpha(kit::palette().muted_foreground, 0.5);
  std::vector<kit::Slice> slices;
  slices.reserve(d.where.size());
  // The rows are rebuilt only when the sequence of task ids differs. For example, [A, none]
  // followed by [A, none] keeps every widget, while [none, A] rebuilds them all.
  bool same_rows = where_rows_.size() == d.where.size();
  for (size_t i = 0; same_rows && i < d.where.size(); ++i)
    same_rows = where_rows_[i].task_id == d.where[i].task_id;
  if (!same_rows) {
    for (WhereRow& r : where_rows_) {
      // Each old row is taken out of the list layout before it is retired.
      where_list_->removeWidget(r.row);
      retire(r.row);
    }
    where_rows_.clear();
    for (const WhereItem& it : d.where) {
      WhereRow r;
      r.task_id = it.task_id;
      r.row = new QWidget(where_body_);
      r.row->setObjectName(QStringLiteral("where-row"));
      auto* h = new QHBoxLayout(r.row);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(kit::rem(0.5));
      auto* dot = new kit::ColorDot(kit::rem(0.5), r.row);
      // The fallback is the muted foreground at half alpha, the same colour that muted_half gives
      // slices without a colour.
      dot->set_fallback(&kit::Palette::muted_foreground, 0.5);
      r.swatch = dot;
      auto* label = new kit::ElidedLabel(r.row);
      kit::set_pixel_font(label, kit::rem(0.75));
      r.label = label;
      auto* time = new kit::FigureLabel({}, r.row);
      kit::set_pixel_font(time, kit::rem(0.75));
      r.time = time;
      h->addWidget(dot, 0, Qt::AlignVCenter);
      // The label takes the spare width, and the time keeps its natural width at the row's right
      // end.
      h->addWidget(label, 1);
      h->addWidget(time, 0);
      where_list_->addWidget(r.row);
      where_rows_.push_back(r);
    }
  }
  // where_rows_ now matches d.where in size and order: either the ids matched or the rows were
  // just rebuilt. Each row and pie slice therefore takes its item by index.
  for (size_t i = 0; i < d.where.size(); ++i) {
    const WhereItem& it = d.where[i];
    WhereRow& r = where_rows_[i];
    r.swatch->set_color(it.color);
    const std::string duration = format_duration(it.seconds);
    const QString label = kit::shown_text(it.label);
    set_text_if_changed(r.label, label);
    set_text_if_changed(r.time, qs(duration));
    kit::Slice sl;
    sl.value = static_cast<double>(it.seconds);
    // A slice without a task colour is drawn in muted_half.
    sl.color = it.color ? QColor::fromRgb(*it.color) : muted_half;
    // The tooltip reads "label: duration" and uses the same texts as the row.
    sl.tooltip = label + QStringLiteral(": ") + qs(duration);
    slices.push_back(std::move(sl));
  }
  pie_->set_slices(std::move(slices));

  // Last seven days.
  const double target_hours = static_cast<double>(int64_t{s.target_minutes} * 60) / 3600.0;
  std::vector<kit::Bar> bars;
  bars.reserve(d.chart.size());
  // There is one bar per chart day, in d.chart's order.
  for (const ChartDay& c : d.chart) {
    kit::Bar b;
    b.category = qs(c.label);
    b.value = c.hours;
    b.value_label = qs(format_hours_label(c.hours));
    b.tooltip = qs(chart_tip_text(target_hours, c.hours));
    bars.push_back(std::move(b));
  }
  week_chart_->set_bars(std::move(bars));
}

}  // namespace tolva::today

#include "ui/today/today_view.h"

#include <algorithm>
#include <unordered_map>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "report/report.h"
#include "tracker/queries.h"
#include "tracker/search.h"
#include "ui/kit/charts.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icons.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/today/today_model.h"
#include "ui/today/today_widgets.h"
#include "util/text.h"

namespace tolva {

namespace {

using namespace today;

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString tr_key(std::string_view key) { return qs(translate_key(key)); }

void set_pixel_font(QWidget* w, int px, int weight = QFont::Normal) {
  QFont f = w->font();
  f.setPixelSize(px);
  f.setWeight(static_cast<QFont::Weight>(weight));
  w->setFont(f);
}

// How far below the visible part of the list day groups are built ahead.
constexpr int kBuildAhead = 360;

QScrollArea* plain_scroll_area(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return area;
}

// The days of the list (newest first), each with its bounds and rows.
std::vector<TodayView::DayShape> day_shapes(const std::vector<Entry>& list,
                                            const date::time_zone* zone) {
  std::vector<TodayView::DayShape> out;
  for (size_t i = 0; i < list.size(); ++i) {
    LocalDate d = local_date_from_ts(list[i].start_ts, zone);
    if (out.empty() || out.back().date != d) {
      TodayView::DayShape g;
      g.date = d;
      g.bounds = day_bounds(d, zone);
      g.day_number = day_number(d);
      out.push_back(std::move(g));
    }
    out.back().rows.push_back(i);
  }
  return out;
}

// For each day, the positions of the closed entries that overlap it (the
// others add nothing to its total or its bar), with the day's total.
void assign_overlaps(const std::vector<TodayView::DayShape>& days, const std::vector<Entry>& closed,
                     int64_t now, std::vector<std::vector<size_t>>& overlaps,
                     std::vector<int64_t>& totals) {
  overlaps.assign(days.size(), {});
  totals.assign(days.size(), 0);
  // Days ascending by start for the lookup; the list's days descend.
  std::vector<size_t> by_start(days.size());
  for (size_t i = 0; i < days.size(); ++i) by_start[i] = days.size() - 1 - i;
  for (size_t k = 0; k < closed.size(); ++k) {
    const Entry& e = closed[k];
    int64_t end = std::max(e.end_ts.value_or(now), e.start_ts);
    if (end <= e.start_ts) continue;
    auto it = std::partition_point(by_start.begin(), by_start.end(),
                                   [&](size_t g) { return days[g].bounds.end <= e.start_ts; });
    for (; it != by_start.end() && days[*it].bounds.start < end; ++it) {
      int64_t part = seconds_within(e, days[*it].bounds, now);
      if (part > 0) {
        overlaps[*it].push_back(k);
        totals[*it] += part;
      }
    }
  }
}

}  // namespace

TodayView::TodayView(Tracker& tracker, QWidget* window, QWidget* parent)
    : QWidget(parent), tracker_(tracker), window_(window), gate_(this, [this] { draw(); }) {
  setObjectName("today-view");
  // 1. the inputs, 2. the task picker.
  build();
  // 3. subscriptions.
  connect(description_, &QLineEdit::textEdited, this, &TodayView::on_description_edited);
  description_->installEventFilter(this);
  connect(search_, &QLineEdit::textEdited, this, &TodayView::on_search_edited);
  if (task_picker_.select)
    connect(task_picker_.select, &kit::SearchableSelect::confirmed, this,
            &TodayView::on_task_selected);
  subscription_ = tracker_.observe([this] { sync_from_tracker(); });
  if (window_) window_->installEventFilter(this);
  connect(&kit::Theme::instance(), &kit::Theme::changed, this, [this] {
    // Painted colours come from the palette at paint time.
    update();
    for (QWidget* w : findChildren<QWidget*>()) w->update();
  });
  // 5. the first synchronisation.
  sync_from_tracker();
}

TodayView::~TodayView() {
  subscription_.reset();
  // No blur handling while the page goes away.
  description_->removeEventFilter(this);
  if (window_) window_->removeEventFilter(this);
}

QLineEdit* TodayView::description_input() const { return description_; }
QLineEdit* TodayView::search_input() const { return search_; }
bool TodayView::dashboard_shown() const { return dashboard_column_->isVisibleTo(this); }

void TodayView::build() {
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* main = new QWidget(this);
  main->setObjectName("today-main");
  main->setMinimumWidth(0);
  auto* col = new QVBoxLayout(main);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  root->addWidget(main, 1);

  // Timer area.
  timer_area_ = new Edged(Edged::Bottom, main);
  timer_area_->setObjectName("timer-area");
  auto* timer = new QVBoxLayout(timer_area_);
  timer->setContentsMargins(kit::rem(1), kit::rem(1), kit::rem(1), kit::rem(1));
  timer->setSpacing(kit::rem(0.75));
  description_box_ = new QWidget(timer_area_);
  description_box_->setObjectName("description-box");
  auto* dbox = new QVBoxLayout(description_box_);
  dbox->setContentsMargins(0, 0, 0, 0);
  description_ = new kit::TextInput(description_box_);
  description_->setObjectName("description");
  dbox->addWidget(description_);
  timer->addWidget(description_box_);

  auto* timer_row = new QHBoxLayout();
  timer_row->setSpacing(kit::rem(0.75));
  task_picker_ = new_task_picker("common.no_task", timer_area_);
  auto* picker_box = new QWidget(timer_area_);
  picker_box->setObjectName("task-picker-box");
  picker_box->setMinimumWidth(0);
  auto* pbox = new QHBoxLayout(picker_box);
  pbox->setContentsMargins(0, 0, 0, 0);
  if (kit::SearchableSelect* select = choice_select(task_picker_)) {
    select->setParent(picker_box);
    select->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pbox->addWidget(select);
  }
  picker_box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  timer_row->addWidget(picker_box, 1);
  running_time_ = new kit::FigureLabel(QStringLiteral("0:00:00"), timer_area_);
  running_time_->setObjectName("running-time");
  running_time_->setFixedWidth(110);
  running_time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  set_pixel_font(running_time_, kit::rem(1.25), QFont::DemiBold);
  set_kit_prop(running_time_, "muted");
  timer_row->addWidget(running_time_);
  start_stop_ =
      new kit::Button("icons/play.svg", tr_key("today.start"), kit::Variant::Primary, timer_area_);
  start_stop_->setObjectName("start-stop");
  connect(start_stop_, &QPushButton::clicked, this, [this] { toggle_start_stop(); });
  timer_row->addWidget(start_stop_);
  timer->addLayout(timer_row);
  col->addWidget(timer_area_);

  // Search row.
  auto* search_row = new QWidget(main);
  search_row->setObjectName("search-row");
  auto* srow = new QHBoxLayout(search_row);
  srow->setContentsMargins(kit::rem(1), kit::rem(0.5), kit::rem(1), kit::rem(0.5));
  srow->setSpacing(kit::rem(0.5));
  search_ = new kit::TextInput(search_row);
  search_->setObjectName("search");
  srow->addWidget(search_, 1);
  add_time_ = new kit::Button("icons/plus.svg", tr_key("today.add_time"), kit::Variant::Outline,
                              search_row);
  add_time_->setObjectName("add-time");
  connect(add_time_, &QPushButton::clicked, this, [this] { open_add_time(); });
  srow->addWidget(add_time_);
  col->addWidget(search_row);

  // Body: the empty state or the entries.
  body_ = new QStackedWidget(main);
  body_->setObjectName("today-body");
  empty_state_ = new QWidget(body_);
  empty_state_->setObjectName("empty-state");
  auto* empty = new QVBoxLayout(empty_state_);
  empty->setAlignment(Qt::AlignCenter);
  empty->setSpacing(kit::rem(0.5));
  auto* inbox = new QLabel(empty_state_);
  inbox->setPixmap(kit::icon("icons/inbox.svg", kit::IconColor::Muted).pixmap(40, 40));
  inbox->setAlignment(Qt::AlignCenter);
  empty_title_ = new QLabel(empty_state_);
  empty_title_->setObjectName("empty-title");
  empty_title_->setTextFormat(Qt::PlainText);
  empty_title_->setAlignment(Qt::AlignCenter);
  set_pixel_font(empty_title_, kit::rem(1), QFont::DemiBold);
  empty_text_ = kit::caption({}, empty_state_);
  empty_text_->setObjectName("empty-text");
  empty_text_->setAlignment(Qt::AlignCenter);
  empty_text_->setWordWrap(true);
  empty->addWidget(inbox);
  empty->addWidget(empty_title_);
  empty->addWidget(empty_text_);
  body_->addWidget(empty_state_);

  entries_ = plain_scroll_area(body_);
  entries_->setObjectName("entries");
  auto* list = new QWidget(entries_);
  list->setObjectName("entries-list");
  groups_layout_ = new QVBoxLayout(list);
  groups_layout_->setContentsMargins(0, 0, 0, kit::rem(0.75));
  groups_layout_->setSpacing(0);
  older_row_ = new QWidget(list);
  auto* orow = new QHBoxLayout(older_row_);
  orow->setContentsMargins(0, kit::rem(0.5), 0, kit::rem(0.5));
  older_ = new kit::Button({}, tr_key("today.older"), kit::Variant::Ghost, older_row_);
  older_->setObjectName("older");
  connect(older_, &QPushButton::clicked, this, [this] { tracker_.show_older_entries(); });
  orow->addStretch(1);
  orow->addWidget(older_);
  orow->addStretch(1);
  unbuilt_ = new QWidget(list);
  unbuilt_->setObjectName("entries-below");
  // Reached with Tab: builds the next days and hands the focus on to them.
  unbuilt_->setFocusPolicy(Qt::TabFocus);
  unbuilt_->installEventFilter(this);
  unbuilt_->hide();
  groups_layout_->addWidget(unbuilt_);
  groups_layout_->addWidget(older_row_);
  groups_layout_->addStretch(1);
  entries_->setWidget(list);
  connect(entries_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { fill_to_scroll_position(); });
  connect(entries_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { fill_to_scroll_position(); });
  body_->addWidget(entries_);
  col->addWidget(body_, 1);

  // Dashboard column.
  dashboard_column_ = new Edged(Edged::Left, this);
  dashboard_column_->setObjectName("dashboard-column");
  dashboard_column_->setFixedWidth(kDashboardWidth);
  auto* dcol = new QVBoxLayout(dashboard_column_);
  dcol->setContentsMargins(1, 0, 0, 0);
  dashboard_ = plain_scroll_area(dashboard_column_);
  dashboard_->setObjectName("dashboard");
  auto* dash = new QFrame(dashboard_);
  dash->setProperty("kit", "surface");
  auto* dl = new QVBoxLayout(dash);
  dl->setContentsMargins(kit::rem(1), kit::rem(1), kit::rem(1), kit::rem(1));
  dl->setSpacing(kit::rem(0.75));

  auto* today_body = new QWidget();
  auto* tb = new QVBoxLayout(today_body);
  tb->setContentsMargins(0, 0, 0, 0);
  tb->setSpacing(kit::rem(0.5));
  auto* worked_row = new QHBoxLayout();
  worked_row->setSpacing(kit::rem(0.5));
  worked_ = new kit::FigureLabel({}, today_body);
  worked_->setObjectName("today-worked");
  set_pixel_font(worked_, kit::rem(1.5), QFont::DemiBold);
  of_target_ = kit::caption({}, today_body);
  of_target_->setObjectName("today-of-target");
  worked_row->addWidget(worked_, 0, Qt::AlignBaseline);
  worked_row->addWidget(of_target_, 0, Qt::AlignBaseline);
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
  week_card_ = kit::card(tr_key("today.last_week"), week_chart_);
  week_card_->setObjectName("week-card");
  dl->addWidget(week_card_);
  dl->addStretch(1);
  dashboard_->setWidget(dash);
  dcol->addWidget(dashboard_);
  root->addWidget(dashboard_column_);
  dashboard_column_->hide();

  // The suggestion list floats above the page.
  suggestion_panel_ = new SuggestionPanel(this);
  suggestion_panel_->hide();
  connect(suggestion_panel_, &SuggestionPanel::pressed, this,
          [this](size_t i) { pick_suggestion(i); });
}

// --- synchronisation ------------------------------------------------------

void TodayView::sync_from_tracker() {
  // 1. The placeholders follow the language when the page is drawn.
  // 2.
  const uint64_t revision = tracker_.revision;
  const std::optional<Entry>& running = tracker_.running;
  // 3. Mirror the running entry into the description input.
  if (!running) {
    if (synced_description_) {
      synced_description_.reset();
      description_->setText({});
      suggestions_.clear();
      suggestion_highlight_.reset();
    }
  } else {
    std::optional<std::string> prev_desc = synced_description_;
    int64_t prev_id = synced_entry_id_;
    synced_entry_id_ = running->id;
    synced_description_ = running->description;
    bool untouched = prev_desc && prev_id == running->id &&
                     (*prev_desc == running->description ||
                      trim_whitespace(description_->text().toStdString()) == running->description);
    if (!untouched) {
      description_->setText(qs(running->description));
      suggestions_.clear();
      suggestion_highlight_.reset();
    }
  }
  // 4. Task picker.
  if (selected_task_) {
    bool known = std::any_of(tracker_.tasks.begin(), tracker_.tasks.end(),
                             [&](const Task& t) { return t.id == *selected_task_; });
    if (!known) selected_task_.reset();
  }
  std::optional<int64_t> wanted = running ? running->task_id : selected_task_;
  sync_task_picker(task_picker_, task_items(tracker_.projects, tracker_.tasks, wanted), wanted);
  // 5. What depends on the revision.
  if (revision != seen_revision_) {
    seen_revision_ = revision;
    has_older_ = has_older_entries(tracker_);
    search_results_ = search_entries(tracker_, search_text_);
    ++search_generation_;
  }
  // 6.
  render();
}

// --- input events -----------------------------------------------------------

bool TodayView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == description_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          on_enter();
          return true;
        case Qt::Key_Up:
          return suggestion_up();
        case Qt::Key_Down:
          return suggestion_down();
        case Qt::Key_Tab:
          return accept_suggestion();
        case Qt::Key_Escape:
          return dismiss_suggestions();
        default:
          break;
      }
    } else if (event->type() == QEvent::ShortcutOverride) {
      // Keep Escape for the input while the list is open.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape && !suggestions_.empty()) {
        event->accept();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      on_description_blur();
    }
  } else if (watched == window_ && event->type() == QEvent::Resize) {
    render();
  } else if (watched == unbuilt_ && event->type() == QEvent::FocusIn) {
    const size_t before = groups_.size();
    const bool forward = static_cast<QFocusEvent*>(event)->reason() != Qt::BacktabFocusReason;
    built_groups_ = before + std::max<size_t>(1, groups_wanted(before, kBuildAhead));
    body_key_.reset();
    render();
    if (forward && groups_.size() > before) {
      if (QWidget* first = groups_[before]->first_focus()) first->setFocus(Qt::TabFocusReason);
    } else if (!forward && !groups_.empty()) {
      if (QWidget* last = groups_.back()->last_focus()) last->setFocus(Qt::BacktabFocusReason);
    }
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

void TodayView::on_enter() {
  if (suggestion_highlight_) {
    pick_suggestion(*suggestion_highlight_);
  } else if (!tracker_.running) {
    start_from_input();
  } else {
    apply_description();
  }
}

void TodayView::on_description_edited(const QString& text) {
  set_suggestions(load_suggestions(tracker_, text.toStdString(), selected_task_));
  render_suggestions();
}

void TodayView::on_description_blur() {
  if (!suggestions_.empty()) {
    set_suggestions({});
    render_suggestions();
  }
  apply_description();
}

void TodayView::on_search_edited(const QString& text) {
  search_text_ = text.toStdString();
  search_results_ = search_entries(tracker_, search_text_);
  ++search_generation_;
  render();
}

void TodayView::on_task_selected(const QVariant& value) { set_running_task(task_id_of(value)); }

void TodayView::set_suggestions(std::vector<Suggestion> s) {
  suggestions_ = std::move(s);
  suggestion_highlight_.reset();
}

void TodayView::show_error(const StoreError& error) {
  QWidget* anchor = window_ ? window_.data() : this;
  kit::push_notification(anchor, kit::ToastKind::Error, qs(fmt_store_error(error)));
}

// --- operations -------------------------------------------------------------

void TodayView::start_from_input() {
  auto r = tracker_.start_entry(description_->text().toStdString(), selected_task_);
  if (!r) show_error(r.error());
}

void TodayView::toggle_start_stop() {
  if (!tracker_.running) {
    start_from_input();
    return;
  }
  apply_description();
  auto r = tracker_.stop_entry();
  if (!r) show_error(r.error());
}

void TodayView::apply_description() {
  if (!tracker_.running) return;
  std::string text = trim_whitespace(description_->text().toStdString());
  if (text == tracker_.running->description) return;
  Entry e = *tracker_.running;
  e.description = text;
  auto r = tracker_.update_entry(e);
  if (!r) show_error(r.error());
}

void TodayView::continue_entry(const Entry& entry) {
  Entry copy = entry;  // the row that holds `entry` may be rebuilt below
  apply_description();
  auto r = tracker_.start_entry(copy.description, copy.task_id);
  if (!r) show_error(r.error());
}

void TodayView::set_running_task(std::optional<int64_t> task) {
  if (!tracker_.running) {
    selected_task_ = task;
    return;
  }
  if (task == tracker_.running->task_id) return;
  Entry e = *tracker_.running;
  e.task_id = task;
  auto r = tracker_.update_entry(e);
  if (!r) show_error(r.error());
}

void TodayView::pick_suggestion(size_t index) {
  if (index >= suggestions_.size()) return;
  Suggestion s = suggestions_[index];
  set_suggestions({});
  description_->setText(qs(s.description));
  bool usable = task_usable(s.task_id, tracker_.tasks, tracker_.projects);
  if (!tracker_.running) {
    if (usable) selected_task_ = s.task_id;
  } else {
    Entry e = *tracker_.running;
    e.description = s.description;
    if (usable) e.task_id = s.task_id;
    auto r = tracker_.update_entry(e);
    if (!r) show_error(r.error());
  }
  sync_from_tracker();
}

bool TodayView::accept_suggestion() {
  if (suggestions_.empty()) return false;
  pick_suggestion(suggestion_highlight_.value_or(0));
  return true;
}

bool TodayView::dismiss_suggestions() {
  if (suggestions_.empty()) return false;
  set_suggestions({});
  render_suggestions();
  return true;
}

bool TodayView::suggestion_up() {
  if (suggestions_.empty()) return false;
  suggestion_highlight_ = move_highlight(suggestion_highlight_, suggestions_.size(), -1);
  render_suggestions();
  return true;
}

bool TodayView::suggestion_down() {
  if (suggestions_.empty()) return false;
  suggestion_highlight_ = move_highlight(suggestion_highlight_, suggestions_.size(), +1);
  render_suggestions();
  return true;
}

void TodayView::open_entry_editor(Entry entry) {
  apply_description();
  if (tracker_.running && tracker_.running->id == entry.id) entry = *tracker_.running;
  emit edit_entry_requested(entry);
}

void TodayView::open_add_time() { emit add_time_requested(); }

// --- drawing ------------------------------------------------------------------

void TodayView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place_suggestions();
}

void TodayView::render() { gate_.request(); }

void TodayView::draw() {
  if (gate_.language_changed()) {
    description_->setPlaceholderText(tr_key("today.describe"));
    search_->setPlaceholderText(tr_key("today.search"));
    choice_select(task_picker_);  // its placeholders in the new language
  }
  const int64_t now = tracker_.now();
  const SettingsValues& s = tracker_.settings;
  std::vector<Entry> closed_recent =
      close_short_gaps(tracker_.recent_entries, now, s.transition_seconds);
  QWidget* win = window_ ? window_.data() : window();
  const bool wide = dashboard_fits(
      win->width(),
      kit::Sidebar::width_for(s.sidebar_collapsed, current_language() == Language::De));
  render_static_texts();
  render_timer(closed_recent, now);
  render_suggestions();
  render_body(closed_recent, now);
  render_dashboard(wide, closed_recent, now);
}

void TodayView::render_static_texts() {
  add_time_->set_label(tr_key("today.add_time"));
  older_->set_label(tr_key("today.older"));
  today_card_->set_title(tr_key("date.today"));
  where_card_->set_title(tr_key("today.where"));
  week_card_->set_title(tr_key("today.last_week"));
  set_text_if(nothing_today_, tr_key("today.nothing_today"));
}

void TodayView::render_timer(const std::vector<Entry>& closed_recent, int64_t now) {
  const bool running = tracker_.running.has_value();
  set_text_if(running_time_,
              qs(format_elapsed(running_elapsed(tracker_.running, closed_recent, now))));
  set_kit_prop(running_time_, running ? nullptr : "muted");
  QString label = tr_key(running ? "today.stop" : "today.start");
  if (start_stop_->label() != label) start_stop_->set_label(label);
  kit::Variant v = running ? kit::Variant::Danger : kit::Variant::Primary;
  if (start_stop_->variant() != v) {
    start_stop_->set_variant(v);
    start_stop_->set_icon(running ? "icons/square.svg" : "icons/play.svg");
  }
}

void TodayView::render_suggestions() {
  if (suggestions_.empty()) {
    suggestion_panel_->hide();
    suggestion_panel_->apply({});
    return;
  }
  std::vector<SuggestionModel> rows;
  rows.reserve(suggestions_.size());
  for (size_t i = 0; i < suggestions_.size(); ++i) {
    const Suggestion& s = suggestions_[i];
    SuggestionModel m;
    m.description = qs(s.description);
    if (task_usable(s.task_id, tracker_.tasks, tracker_.projects)) {
      m.task_label = qs(tracker_.task_label(s.task_id).value_or(std::string()));
      m.dot = task_color(s.task_id, tracker_.tasks);
    }
    m.highlighted = suggestion_highlight_ == i;
    rows.push_back(std::move(m));
  }
  suggestion_panel_->apply(rows);
  place_suggestions();
  suggestion_panel_->show();
  suggestion_panel_->raise();
}

void TodayView::place_suggestions() {
  if (!suggestion_panel_ || suggestion_panel_->row_count() == 0) return;
  QPoint top_left = description_box_->mapTo(this, QPoint(0, description_box_->height()));
  int h = suggestion_panel_->sizeHint().height();
  suggestion_panel_->setGeometry(top_left.x() - 3, top_left.y(), description_box_->width() + 6, h);
}

void TodayView::wire_row(EntryRow* row) {
  connect(row, &EntryRow::edit_requested, this, [this](const Entry& e) { open_entry_editor(e); });
  connect(row, &EntryRow::continue_requested, this, [this](const Entry& e) { continue_entry(e); });
}

size_t TodayView::groups_wanted(size_t from, int budget_px) const {
  const bool bar = !is_searching(search_text_);
  const int head =
      groups_.empty() ? DayGroupWidget::estimated_head_height(bar) : groups_.front()->head_height();
  size_t n = 0;
  int used = 0;
  for (size_t i = from; i < days_.size() && used < budget_px; ++i, ++n)
    used += head + static_cast<int>(days_[i].rows.size()) * EntryRow::kHeight;
  return n;
}

void TodayView::fill_to_scroll_position() {
  if (gate_.rendering() || !unbuilt_->isVisible() || groups_.size() >= days_.size()) return;
  QScrollBar* bar = entries_->verticalScrollBar();
  const int seen_to = bar->value() + entries_->viewport()->height() + kBuildAhead;
  const int gap = seen_to - unbuilt_->y();
  if (gap <= 0) return;
  built_groups_ = groups_.size() + std::max<size_t>(1, groups_wanted(groups_.size(), gap));
  body_key_.reset();
  render();
}

void TodayView::fix_tab_order() {
  // New rows join the focus chain at its end; put them where they are shown.
  QWidget* prev = add_time_;
  for (DayGroupWidget* g : groups_) prev = g->chain_focus(prev);
  QWidget::setTabOrder(prev, unbuilt_);
  QWidget::setTabOrder(unbuilt_, older_);
}

void TodayView::render_body(const std::vector<Entry>& closed_recent, int64_t now) {
  const SettingsValues& s = tracker_.settings;
  const date::time_zone* zone = tracker_.zone();
  const bool searching = is_searching(search_text_);
  const std::vector<Entry>& list = searching ? search_results_ : tracker_.recent_entries;
  const std::vector<Entry>& closed = searching ? search_results_ : closed_recent;

  if (list.empty()) {
    set_text_if(empty_title_, tr_key(searching ? "today.nothing_found" : "today.empty"));
    set_text_if(empty_text_, tr_key(searching ? "today.nothing_found_text" : "today.empty_text"));
    if (body_->currentWidget() != empty_state_) body_->setCurrentWidget(empty_state_);
    return;
  }

  const bool twelve = s.clock_format == ClockFormat::H12;
  std::unordered_map<int64_t, int64_t> starts;  // built when a day is recomputed
  auto label_of = [this](std::optional<int64_t> id) { return tracker_.task_label(id); };
  const QString no_description = tr_key("today.no_description");
  const QString start_again = tr_key("today.start_again");

  // While nothing but the time moves (a tick), only the days that hold a
  // running entry can change: the others keep their widgets untouched.
  BodyKey key{tracker_.revision, searching, search_generation_, tracker_.today, zone, s,
              current_language()};
  const bool same_key = body_key_ && *body_key_ == key;
  if (body_key_ && (body_key_->searching != searching ||
                    (searching && body_key_->search_generation != search_generation_)))
    built_groups_ = 0;  // another list: build from its top again
  if (!same_key) days_ = day_shapes(list, zone);
  const bool stable = same_key && closed == last_closed_;
  body_key_ = key;
  if (!stable) last_closed_ = closed;
  // The texts of ended rows depend only on the entry, its shown start and
  // this context; they are kept per entry across redraws.
  RowContext row_context{twelve,         current_language(), zone,
                         tracker_.tasks, tracker_.projects,  no_description,
                         start_again};
  if (!(row_context == row_context_)) {
    row_context_ = std::move(row_context);
    row_cache_.clear();
  }
  std::vector<std::vector<size_t>> overlaps;
  std::vector<int64_t> totals;
  assign_overlaps(days_, closed, now, overlaps, totals);

  // Only the days that get widgets now are worked out; those further down
  // wait until they are scrolled to.
  QWidget* win = window_ ? window_.data() : window();
  const int screen = std::max(entries_->viewport()->height(), win ? win->height() : 0);
  const size_t count =
      std::min(days_.size(), std::max(built_groups_, groups_wanted(0, screen + kBuildAhead)));
  auto has_widget = [&](size_t i) {
    return i < groups_.size() && groups_[i]->day_number() == days_[i].day_number;
  };
  std::vector<GroupModel> models(count);
  std::vector<bool> changed(count, true);
  for (size_t gi = 0; gi < count; ++gi) {
    const DayShape& day = days_[gi];
    bool live = false;
    for (size_t pos : day.rows) live = live || !list[pos].end_ts;
    for (size_t k : overlaps[gi]) live = live || !closed[k].end_ts;
    if (stable && !live && has_widget(gi)) {
      changed[gi] = false;
      continue;
    }
    GroupModel& gm = models[gi];
    gm.day_number = day.day_number;
    gm.label = qs(day_label(day.date, tracker_.today));
    gm.total = qs(format_duration(totals[gi]));
    gm.show_bar = !searching;
    if (!searching) {
      std::vector<Entry> overlapping;
      overlapping.reserve(overlaps[gi].size());
      for (size_t k : overlaps[gi]) overlapping.push_back(closed[k]);
      std::vector<DaySegment> segs = day_segments(overlapping, day.date, now, zone);
      int64_t breaks = breaks_of(segs);
      if (breaks > 0) {
        std::string b = format_duration(breaks);
        gm.breaks = qs(translate_key("today.breaks", {{"time", b}}));
      }
      BarWindow w = bar_window(segs, day.bounds, s.day_start_hour, s.day_end_hour);
      for (const BarPiece& p : bar_pieces(segs, w)) {
        PieceModel pm;
        pm.gap = p.gap;
        if (!p.gap) pm.color = task_color(p.task_id, tracker_.tasks);
        pm.left = p.left;
        pm.width = p.width;
        pm.tip = qs(segment_tip(p, label_of, twelve, zone));
        gm.pieces.push_back(std::move(pm));
      }
    }
    if (starts.empty() && !closed.empty()) starts = shown_starts(closed);
    gm.rows.reserve(day.rows.size());
    for (size_t pos : day.rows) {
      const Entry& e = list[pos];
      auto it = starts.find(e.id);
      int64_t shown_start = it != starts.end() ? it->second : e.start_ts;
      if (e.end_ts) {
        auto c = row_cache_.find(e.id);
        if (c != row_cache_.end() && c->second.shown_start == shown_start &&
            c->second.row.entry == e) {
          gm.rows.push_back(c->second.row);
          continue;
        }
      }
      RowModel rm;
      rm.entry = e;
      RowTexts t = row_texts(e, shown_start, now, twelve, zone);
      rm.no_description = e.description.empty();
      rm.description = rm.no_description ? no_description : qs(e.description);
      if (auto l = tracker_.task_label(e.task_id)) rm.task_label = qs(*l);
      rm.dot = task_color(e.task_id, tracker_.tasks);
      rm.range = qs(t.range);
      rm.duration = qs(t.duration);
      rm.tip = qs(t.tip);
      rm.running = !e.end_ts.has_value();
      rm.continue_tip = start_again;
      if (e.end_ts) row_cache_[e.id] = CachedRow{shown_start, rm};
      gm.rows.push_back(std::move(rm));
    }
  }

  // Keep the widgets of days still shown; build the new ones.
  bool same_days = groups_.size() == count;
  for (size_t i = 0; same_days && i < groups_.size(); ++i)
    same_days = groups_[i]->day_number() == days_[i].day_number;
  if (!same_days) {
    std::unordered_map<int64_t, DayGroupWidget*> old;
    for (DayGroupWidget* g : groups_) {
      old.emplace(g->day_number(), g);
      groups_layout_->removeWidget(g);
    }
    std::vector<DayGroupWidget*> next;
    next.reserve(count);
    QWidget* list_widget = entries_->widget();
    for (size_t i = 0; i < count; ++i) {
      const DayShape& gm = days_[i];
      DayGroupWidget* g;
      auto it = old.find(gm.day_number);
      if (it != old.end()) {
        g = it->second;
        old.erase(it);
      } else {
        g = new DayGroupWidget(gm.day_number, list_widget);
        g->on_new_row = [this](EntryRow* r) { wire_row(r); };
      }
      groups_layout_->insertWidget(static_cast<int>(i), g);
      g->show();
      next.push_back(g);
    }
    for (auto& [n, g] : old) {
      g->hide();
      g->deleteLater();
    }
    groups_ = std::move(next);
  }
  built_groups_ = groups_.size();
  bool rows_changed = !same_days;
  for (size_t i = 0; i < groups_.size(); ++i)
    if (changed[i]) rows_changed = groups_[i]->apply(models[i]) || rows_changed;
  // The days not built yet keep their place in the scroll range.
  int rest = 0;
  const int head = groups_.empty() ? DayGroupWidget::estimated_head_height(!searching)
                                   : groups_.front()->head_height();
  for (size_t i = groups_.size(); i < days_.size(); ++i)
    rest += head + static_cast<int>(days_[i].rows.size()) * EntryRow::kHeight;
  unbuilt_->setFixedHeight(rest);
  unbuilt_->setVisible(rest > 0);
  if (rows_changed) fix_tab_order();
  older_row_->setVisible(!searching && has_older_);
  if (body_->currentWidget() != entries_) body_->setCurrentWidget(entries_);
}

void TodayView::render_dashboard(bool wide, const std::vector<Entry>& closed_recent, int64_t now) {
  if (dashboard_column_->isHidden() == wide) dashboard_column_->setVisible(wide);
  if (!wide) return;
  const SettingsValues& s = tracker_.settings;
  DashboardInput in;
  in.today = tracker_.today;
  in.now = now;
  in.target_minutes = s.target_minutes;
  in.work_days = s.work_days;
  in.closed = &closed_recent;
  in.tasks = &tracker_.tasks;
  in.label = [this](std::optional<int64_t> id) { return tracker_.task_label(id); };
  in.zone = tracker_.zone();
  Dashboard d = dashboard(in);

  set_text_if(worked_, qs(d.worked_text));
  set_text_if(of_target_, qs(d.of_target_text));
  if (progress_->value() != d.progress) progress_->set_value(d.progress);
  if (progress_->reached() != d.reached) progress_->set_reached(d.reached);
  set_text_if(balance_, qs(d.balance_text));
  set_text_if(breaks_, qs(d.breaks_text));
  breaks_->setVisible(!d.breaks_text.empty());

  // Where the time went.
  nothing_today_->setVisible(d.where.empty());
  where_body_->setVisible(!d.where.empty());
  const QColor muted_half = [] {
    QColor c = kit::palette().muted_foreground;
    c.setAlphaF(c.alphaF() * 0.5);
    return c;
  }();
  std::vector<kit::Slice> slices;
  slices.reserve(d.where.size());
  bool same_rows = where_rows_.size() == d.where.size();
  for (size_t i = 0; same_rows && i < d.where.size(); ++i)
    same_rows = where_rows_[i].task_id == d.where[i].task_id;
  if (!same_rows) {
    for (WhereRow& r : where_rows_) {
      where_list_->removeWidget(r.row);
      r.row->hide();
      r.row->deleteLater();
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
      dot->set_fallback(&kit::Palette::muted_foreground, 0.5);
      r.swatch = dot;
      auto* label = new kit::ElidedLabel(r.row);
      set_pixel_font(label, kit::rem(0.75));
      r.label = label;
      auto* time = new kit::FigureLabel({}, r.row);
      set_pixel_font(time, kit::rem(0.75));
      r.time = time;
      h->addWidget(dot, 0, Qt::AlignVCenter);
      h->addWidget(label, 1);
      h->addWidget(time, 0);
      where_list_->addWidget(r.row);
      where_rows_.push_back(r);
    }
  }
  for (size_t i = 0; i < d.where.size(); ++i) {
    const WhereItem& it = d.where[i];
    WhereRow& r = where_rows_[i];
    r.swatch->set_color(it.color);
    set_text_if(r.label, qs(it.label));
    set_text_if(r.time, qs(format_duration(it.seconds)));
    kit::Slice sl;
    sl.value = static_cast<double>(it.seconds);
    sl.color = it.color ? QColor::fromRgb(*it.color) : muted_half;
    sl.tooltip = qs(it.label + ": " + format_duration(it.seconds));
    slices.push_back(std::move(sl));
  }
  pie_->set_slices(std::move(slices));

  // Last seven days.
  const double target_hours = static_cast<double>(int64_t{s.target_minutes} * 60) / 3600.0;
  std::vector<kit::Bar> bars;
  bars.reserve(d.chart.size());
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

}  // namespace tolva

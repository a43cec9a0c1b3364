#include "ui/today/entry_list.h"

#include <algorithm>
#include <unordered_set>

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "tracker/later.h"
#include "tracker/tracker.h"
#include "ui/kit/button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icons.h"
#include "ui/kit/page.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/today/today_model.h"

namespace tolva::today {

namespace {

// How far below the visible part of the list day groups are built ahead.
constexpr int kBuildAhead = 360;
// The later entries a window holds (whole days; a larger day is cut).
constexpr size_t kWindowEntries = 300;
// What the spacers add up to at most (a widget is at most 16777215 px high).
constexpr double kMostSpacerHeight = 4'000'000;

// The days of the list (newest first), each with its bounds and rows.
std::vector<EntryList::DayShape> day_shapes(const std::vector<Entry>& list,
                                            const date::time_zone* zone) {
  std::vector<EntryList::DayShape> out;
  for (DayGroup& day : group_by_day(list, zone)) {
    EntryList::DayShape& g = out.emplace_back();
    g.date = day.date;
    g.bounds = day_bounds(day.date, zone);
    g.day_number = day_number(day.date);
    g.rows = std::move(day.rows);
  }
  return out;
}

}  // namespace

EntryList::EntryList(kit::RenderGate& gate, QWidget* before, QWidget* parent)
    : QStackedWidget(parent), gate_(gate), before_(before) {
  setObjectName("today-body");
  empty_state_ = new QWidget(this);
  empty_state_->setObjectName("empty-state");
  auto* empty = new QVBoxLayout(empty_state_);
  // Centred by the labels' own alignment: centring the layout would give a
  // wrapping label only its narrow preferred width.
  empty->setAlignment(Qt::AlignVCenter);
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
  addWidget(empty_state_);

  entries_ = plain_scroll_area(this);
  entries_->setObjectName("entries");
  kit::scroll_to_focus(entries_);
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
  connect(older_, &QPushButton::clicked, this, &EntryList::older_requested);
  orow->addStretch(1);
  orow->addWidget(older_);
  orow->addStretch(1);
  unbuilt_ = new QWidget(list);
  unbuilt_->setObjectName("entries-below");
  // Reached with Tab: builds the next days and hands the focus on to them.
  unbuilt_->setFocusPolicy(Qt::TabFocus);
  unbuilt_->installEventFilter(this);
  unbuilt_->hide();
  above_ = new QWidget(list);
  above_->setObjectName("entries-above");
  above_->hide();
  groups_layout_->addWidget(above_);
  groups_layout_->addWidget(unbuilt_);
  groups_layout_->addWidget(older_row_);
  groups_layout_->addStretch(1);
  entries_->setWidget(list);
  connect(entries_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { fill_to_scroll_position(); });
  connect(entries_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { fill_to_scroll_position(); });
  addWidget(entries_);
}

void EntryList::render_texts() {
  older_->set_label(tr_key("today.older"));
  // The list's region, named for screen readers.
  entries_->setAccessibleName(tr_key("today.entries"));
}

bool EntryList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == unbuilt_ && event->type() == QEvent::FocusIn) {
    const size_t before = groups_.size();
    const bool forward = static_cast<QFocusEvent*>(event)->reason() != Qt::BacktabFocusReason;
    built_groups_ = before + std::max<size_t>(1, groups_wanted(before, kBuildAhead));
    body_key_.reset();
    gate_.request();
    if (forward && groups_.size() > before) {
      if (QWidget* first = groups_[before]->first_focus()) first->setFocus(Qt::TabFocusReason);
    } else if (!forward && !groups_.empty()) {
      if (QWidget* last = groups_.back()->last_focus()) last->setFocus(Qt::BacktabFocusReason);
    }
    return false;
  }
  return QStackedWidget::eventFilter(watched, event);
}

void EntryList::wire_row(EntryRow* row) {
  connect(row, &EntryRow::edit_requested, this, &EntryList::edit_requested);
  connect(row, &EntryRow::continue_requested, this, &EntryList::continue_requested);
}

size_t EntryList::groups_wanted(size_t from, int budget_px) const {
  const bool bar = !searching_;
  const int head =
      groups_.empty() ? DayGroupWidget::estimated_head_height(bar) : groups_.front()->head_height();
  size_t n = 0;
  int used = 0;
  for (size_t i = from; i < days_.size() && used < budget_px; ++i, ++n)
    used += head + static_cast<int>(days_[i].rows.size()) * EntryRow::kHeight;
  return n;
}

void EntryList::fill_to_scroll_position() {
  if (gate_.rendering()) return;
  QScrollBar* bar = entries_->verticalScrollBar();
  if (pending_scroll_) {
    // Once the moved window is laid out, the view goes where it stood.
    const int to = *pending_scroll_;
    if (bar->maximum() >= to) pending_scroll_.reset();
    bar->setValue(std::min(to, bar->maximum()));
    return;
  }
  if (windowed_ && !pending_scroll_) follow_view();
  if (!unbuilt_->isVisible() || groups_.size() >= days_.size()) return;
  const int seen_to = bar->value() + entries_->viewport()->height() + kBuildAhead;
  const int gap = seen_to - unbuilt_->y();
  if (gap <= 0) return;
  built_groups_ = groups_.size() + std::max<size_t>(1, groups_wanted(groups_.size(), gap));
  body_key_.reset();
  gate_.request();
}

void EntryList::fix_tab_order() {
  // New rows join the focus chain at its end; put them where they are shown.
  QWidget* prev = before_;
  for (DayGroupWidget* g : groups_) prev = g->chain_focus(prev);
  QWidget::setTabOrder(prev, unbuilt_);
  QWidget::setTabOrder(unbuilt_, older_);
}

void EntryList::render(const Tracker& tracker, const std::vector<Entry>& closed_recent, int64_t now,
                       const Search& search, bool has_older, int screen_height) {
  static const std::vector<Entry> no_results;
  const SettingsValues& s = tracker.settings;
  const date::time_zone* zone = tracker.zone();
  const bool searching = search.active;
  searching_ = searching;
  const std::vector<Entry>& results = search.results ? *search.results : no_results;
  tracker_ = &tracker;
  const bool windowed = !searching && !tracker.later_held;
  if (windowed != windowed_) {
    windowed_ = windowed;
    window_ = Window{};
    window_list_.clear();
    if (!windowed) above_->hide();
  }
  if (windowed && window_.revision != tracker.revision) {
    load_window(tracker, window_.start);
    build_window_list(tracker);
  }
  std::vector<Entry> closed_window;  // the window's days, then the Tracker's own
  if (windowed) {
    closed_window = close_short_gaps_of_times(window_.context, now, s.transition_seconds);
    std::unordered_set<int64_t> ids;
    for (const Entry& e : closed_window) ids.insert(e.id);
    for (const Entry& e : closed_recent)
      if (!ids.count(e.id)) closed_window.push_back(e);
  }
  const std::vector<Entry>& list =
      searching ? results : (windowed ? window_list_ : tracker.recent_entries);
  const std::vector<Entry>& closed =
      searching ? results : (windowed ? closed_window : closed_recent);

  if (list.empty()) {
    set_text_if_changed(empty_title_, tr_key(searching ? "today.nothing_found" : "today.empty"));
    set_text_if_changed(empty_text_,
                        tr_key(searching ? "today.nothing_found_text" : "today.empty_text"));
    if (currentWidget() != empty_state_) setCurrentWidget(empty_state_);
    return;
  }

  const bool twelve = s.clock_format == ClockFormat::H12;
  const uint64_t generation = searching ? search.generation : 0;
  std::unordered_map<int64_t, int64_t> starts;  // built when a day is recomputed
  auto label_of = [&tracker](std::optional<int64_t> id) { return tracker.task_label(id); };
  const QString no_description = tr_key("today.no_description");
  const QString start_again = tr_key("today.start_again");

  // While nothing but the time moves (a tick), only the days that hold a
  // running entry can change: the others keep their widgets untouched.
  BodyKey key{tracker.revision,   searching, search.generation, tracker.today, zone, s,
              current_language(), windowed,  window_.generation};
  const bool same_key = body_key_ && *body_key_ == key;
  if (body_key_ && (body_key_->searching != searching ||
                    (searching && body_key_->search_generation != search.generation)))
    built_groups_ = 0;  // another list: build from its top again
  if (!same_key) days_ = day_shapes(list, zone);
  const bool stable = same_key && closed == last_closed_;
  body_key_ = key;
  if (!stable) last_closed_ = closed;
  // The texts of ended rows depend only on the entry, its shown start and
  // this context; they are kept per entry across redraws.
  // All of it follows the body's key: the tasks and projects change only
  // with the revision.
  if (!same_key) {
    RowContext row_context{twelve,           current_language(), zone,       tracker.tasks,
                           tracker.projects, no_description,     start_again};
    if (!(row_context == row_context_)) {
      row_context_ = std::move(row_context);
      row_cache_.clear();
    }
  }
  std::vector<DayBounds> bounds;
  bounds.reserve(days_.size());
  for (const DayShape& day : days_) bounds.push_back(day.bounds);
  const DayOverlaps overlap = day_overlaps(bounds, closed, now);
  const std::vector<std::vector<size_t>>& overlaps = overlap.positions;
  const std::vector<int64_t>& totals = overlap.totals;

  // Only the days that get widgets now are worked out; those further down
  // wait until they are scrolled to. The days just below the visible part
  // follow once this render has been shown: they are not seen before.
  const int screen = std::max(entries_->viewport()->height(), screen_height);
  const size_t count = std::min(days_.size(), std::max(built_groups_, groups_wanted(0, screen)));
  const size_t ahead = std::min(days_.size(), groups_wanted(0, screen + kBuildAhead));
  if (ahead > count && !ahead_due_) {
    ahead_due_ = true;
    QTimer::singleShot(0, this, [this, ahead] {
      ahead_due_ = false;
      if (built_groups_ >= ahead || !entries_->isVisible()) return;
      built_groups_ = ahead;
      body_key_.reset();
      gate_.request();
    });
  }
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
    gm.label = qs(day_label(day.date, tracker.today));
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
        gm.breaks = tr_key("today.breaks", {{"time", b}});
      }
      BarWindow w = bar_window(segs, day.bounds, s.day_start_hour, s.day_end_hour);
      for (const BarPiece& p : bar_pieces(segs, w)) {
        PieceModel pm;
        pm.gap = p.gap;
        if (!p.gap) pm.color = task_color(p.task_id, tracker.tasks);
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
        // Within a revision the list's entries stay as they are.
        if (c != row_cache_.end() && c->second.shown_start == shown_start &&
            ((c->second.revision == tracker.revision && c->second.generation == generation) ||
             c->second.row.entry == e)) {
          gm.rows.push_back(c->second.row);
          continue;
        }
      }
      RowModel rm;
      rm.entry = e;
      EntryTimes t = entry_times(e, shown_start, now, twelve, zone);
      rm.no_description = shows_no_description(e);
      rm.description = rm.no_description ? no_description : kit::shown_text(e.description);
      if (auto l = tracker.task_label(e.task_id)) rm.task_label = kit::shown_text(*l);
      rm.dot = task_color(e.task_id, tracker.tasks);
      rm.range = qs(t.range);
      rm.duration = qs(t.duration);
      rm.tip = qs(t.tip);
      rm.running = !e.end_ts.has_value();
      rm.continue_tip = start_again;
      if (e.end_ts) row_cache_[e.id] = CachedRow{shown_start, tracker.revision, generation, rm};
      gm.rows.push_back(std::move(rm));
    }
  }

  // Keep the widgets of days still shown; build the new ones.
  bool same_days = groups_.size() == count;
  for (size_t i = 0; same_days && i < groups_.size(); ++i)
    same_days = groups_[i]->day_number() == days_[i].day_number;
  if (!same_days) {
    // A date may head two groups (entries outside the calendar's range fall
    // on the epoch's day), so every widget of it is kept for reuse.
    std::unordered_multimap<int64_t, DayGroupWidget*> old;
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
      groups_layout_->insertWidget(static_cast<int>(i) + 1, g);  // after the spacer above
      g->show();
      next.push_back(g);
    }
    for (auto& [n, g] : old) retire(g);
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
  // While windowed, the spacers stand for the later entries outside the
  // window (and for the Tracker's below it), at the height a day's rows and
  // head take per entry, scaled down to stay within what a widget can be.
  int above = 0;
  if (windowed) {
    const double per_entry =
        EntryRow::kHeight + static_cast<double>(head * days_.size()) /
                                static_cast<double>(std::max<size_t>(1, list.size()));
    const double total =
        per_entry * static_cast<double>(later_count_ + tracker.recent_entries.size());
    spacer_px_ =
        total > kMostSpacerHeight
            ? kMostSpacerHeight / static_cast<double>(later_count_ + tracker.recent_entries.size())
            : per_entry;
    const uint64_t after = window_.start + window_.entries.size();
    const uint64_t below = window_.reaches_end ? 0
                                               : (later_count_ > after ? later_count_ - after : 0) +
                                                     tracker.recent_entries.size();
    above = static_cast<int>(spacer_px_ * static_cast<double>(window_.start));
    rest += static_cast<int>(spacer_px_ * static_cast<double>(below));
  }
  rest = std::min(rest, static_cast<int>(kMostSpacerHeight));
  above_->setFixedHeight(above);
  above_->setVisible(above > 0);
  unbuilt_->setFixedHeight(rest);
  unbuilt_->setVisible(rest > 0);
  if (rows_changed) fix_tab_order();
  older_row_->setVisible(!searching && has_older && (!windowed || window_.reaches_end));
  if (currentWidget() != entries_) setCurrentWidget(entries_);
}

void EntryList::load_window(const Tracker& tracker, uint64_t start) {
  const date::time_zone* zone = tracker.zone();
  Window w;
  w.revision = tracker.revision;
  w.generation = window_.generation + 1;
  auto count = count_later_entries(tracker);
  later_count_ = count ? *count : 0;
  if (later_count_ > 0)
    start = std::min(start, later_count_ - 1);
  else
    start = 0;
  // One entry before the window tells whether its first day begins above it.
  std::optional<EntryKey> key;
  if (start > 0) {
    if (auto k = later_entry_key(tracker, start - 1); k && *k) key = **k;
  }
  const size_t asked = kWindowEntries + 2;
  auto found = later_entries(tracker, key, asked);
  std::vector<Entry> rows = found ? std::move(found).value() : std::vector<Entry>();
  const bool exhausted = rows.size() < asked;
  size_t first = 0;
  bool first_cut = false;
  if (key && !rows.empty()) {
    const LocalDate above = local_date_from_ts(rows[0].start_ts, zone);
    first = 1;
    size_t same = 0;
    while (first + same < rows.size() &&
           local_date_from_ts(rows[first + same].start_ts, zone) == above)
      ++same;
    // That day is shown whole from its top, unless it alone fills the window.
    if (same > 0 && same <= kWindowEntries / 3 && first + same < rows.size()) {
      first += same;
      start += same;
    } else {
      first_cut = same > 0;
    }
  }
  w.reaches_end = exhausted && rows.size() - first <= kWindowEntries;
  size_t last = std::min(rows.size(), first + kWindowEntries);
  if (!w.reaches_end && last > first + 1) {
    // Cut before the day that does not fit whole.
    const LocalDate cut = local_date_from_ts(rows[last].start_ts, zone);
    size_t keep = last;
    while (keep > first && local_date_from_ts(rows[keep - 1].start_ts, zone) == cut) --keep;
    if (keep > first) last = keep;
  }
  w.start = start;
  w.entries.assign(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(first)),
                   std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(last)));
  // The window's whole days, from a gap's length before each: what their
  // totals and bars count. A day cut by the window counts what it holds.
  std::vector<std::pair<int64_t, int64_t>> ranges;
  const LocalDate first_day =
      w.entries.empty() ? LocalDate{} : local_date_from_ts(w.entries.front().start_ts, zone);
  const LocalDate last_day =
      w.entries.empty() ? LocalDate{} : local_date_from_ts(w.entries.back().start_ts, zone);
  const bool last_cut = !w.reaches_end && last < rows.size() &&
                        local_date_from_ts(rows[last].start_ts, zone) == last_day;
  std::optional<LocalDate> seen;
  for (const Entry& e : w.entries) {
    const LocalDate d = local_date_from_ts(e.start_ts, zone);
    if ((first_cut && d == first_day) || (last_cut && d == last_day)) {
      w.context.push_back(e);
      continue;
    }
    if (seen && *seen == d) continue;
    seen = d;
    const DayBounds b = day_bounds(d, zone);
    constexpr int64_t kReach = int64_t{kLongestGapSeconds} + 1;
    ranges.emplace_back(b.start > INT64_MIN + kReach ? b.start - kReach : b.start, b.end);
  }
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int64_t, int64_t>> merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  std::unordered_set<int64_t> ids;
  for (const Entry& e : w.context) ids.insert(e.id);
  for (const auto& [from, to] : merged) {
    auto got = entries_overlapping(tracker, from, to);
    if (!got) continue;
    for (Entry& e : *got)
      if (ids.insert(e.id).second) w.context.push_back(std::move(e));
  }
  window_ = std::move(w);
}

void EntryList::build_window_list(const Tracker& tracker) {
  window_list_ = window_.entries;
  if (!window_.reaches_end) return;
  for (const Entry& e : tracker.recent_entries)
    if (e.start_ts < tracker.later_from) window_list_.push_back(e);
}

uint64_t EntryList::later_index_at(int y) const {
  const int top = above_->isVisible() ? above_->height() : 0;
  if (y < top) return static_cast<uint64_t>(static_cast<double>(y) / std::max(spacer_px_, 1e-9));
  const int bottom = unbuilt_->isVisible() ? unbuilt_->y() : top;
  if (y < bottom) {
    uint64_t before = 0;
    for (size_t i = 0; i < groups_.size(); ++i) {
      const DayGroupWidget* g = groups_[i];
      if (y < g->y() + g->height()) {
        const int into = std::max(0, y - g->y() - g->head_height()) / EntryRow::kHeight;
        return window_.start + before +
               std::min<uint64_t>(static_cast<uint64_t>(into), days_[i].rows.size());
      }
      before += days_[i].rows.size();
    }
    return window_.start + before;
  }
  const uint64_t built = [&] {
    uint64_t n = 0;
    for (size_t i = 0; i < groups_.size(); ++i) n += days_[i].rows.size();
    return n;
  }();
  return window_.start + built +
         static_cast<uint64_t>(static_cast<double>(y - bottom) / std::max(spacer_px_, 1e-9));
}

void EntryList::follow_view() {
  if (!tracker_) return;
  QScrollBar* bar = entries_->verticalScrollBar();
  const int y = bar->value();
  const int h = entries_->viewport()->height();
  const int top = above_->isVisible() ? above_->height() : 0;
  const int bottom = unbuilt_->isVisible() ? unbuilt_->y() : entries_->widget()->height();
  const bool all_built = groups_.size() >= days_.size();
  const bool near_top = window_.start > 0 && y < top + h;
  const bool near_bottom = !window_.reaches_end && all_built && y + 2 * h > bottom;
  if (!near_top && !near_bottom) return;
  const uint64_t at = later_index_at(y);
  const uint64_t start = at > kWindowEntries / 3 ? at - kWindowEntries / 3 : 0;
  if (start == window_.start) return;
  // The entry at the top of the view stays there when the window holds it.
  std::optional<int64_t> anchor;
  if (at >= window_.start && at - window_.start < window_.entries.size())
    anchor = window_.entries[at - window_.start].id;
  const int offset = [&] {
    if (!anchor) return 0;
    for (size_t i = 0; i < groups_.size(); ++i)
      for (EntryRow* r : groups_[i]->findChildren<EntryRow*>())
        if (r->model().entry.id == *anchor) return y - r->mapTo(entries_->widget(), QPoint()).y();
    return 0;
  }();
  load_window(*tracker_, start);
  build_window_list(*tracker_);
  // Where that entry (or the window's top) will stand, from the heights of
  // the days above it.
  const int head = groups_.empty() ? DayGroupWidget::estimated_head_height(true)
                                   : groups_.front()->head_height();
  std::vector<DayShape> shapes = day_shapes(window_list_, tracker_->zone());
  int target = static_cast<int>(spacer_px_ * static_cast<double>(window_.start));
  size_t days_to_anchor = 0;
  bool found = false;
  for (size_t i = 0; i < shapes.size() && anchor && !found; ++i) {
    int row_y = target + head;
    for (size_t pos : shapes[i].rows) {
      if (window_list_[pos].id == *anchor) {
        target = row_y + offset;
        days_to_anchor = i;
        found = true;
        break;
      }
      row_y += EntryRow::kHeight;
    }
    if (!found) target += head + static_cast<int>(shapes[i].rows.size()) * EntryRow::kHeight;
  }
  if (!found) target = static_cast<int>(spacer_px_ * static_cast<double>(window_.start));
  built_groups_ = std::min(shapes.size(), days_to_anchor + 1 + groups_wanted(0, h + kBuildAhead));
  pending_scroll_ = std::max(0, target);
  body_key_.reset();
  gate_.request();
  // Should the list come out shorter than expected, the view is free again.
  QTimer::singleShot(200, this, [this] { pending_scroll_.reset(); });
}

}  // namespace tolva::today

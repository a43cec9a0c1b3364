#include "ui/today/entry_list.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "tracker/later.h"
#include "tracker/tracker.h"
#include "ui/kit/announce.h"
#include "ui/kit/button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icons.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/page.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/today/plain_scroll_area.h"
#include "ui/today/today_model.h"

namespace tolva::today {

namespace {

// How far below the visible part of the list day groups are built ahead.
constexpr int kBuildAhead = 360;
// The later entries a window holds (whole days; a larger day is cut).
constexpr size_t kWindowEntries = 300;

// The empty list's texts: a title, and a caption below it, both centred.
QLabel* centred_title(QWidget* parent, const char* id) {
  auto* title = new QLabel(parent);
  title->setObjectName(id);
  title->setTextFormat(Qt::PlainText);
  title->setAlignment(Qt::AlignCenter);
  kit::set_pixel_font(title, kit::rem(1), QFont::DemiBold);
  return title;
}

QLabel* centred_caption(QWidget* parent, const char* id) {
  QLabel* text = kit::caption({}, parent);
  text->setObjectName(id);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  return text;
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
  empty_title_ = centred_title(empty_state_, "empty-title");
  empty_text_ = centred_caption(empty_state_, "empty-text");
  // A search that finds nothing says so as a message, spoken as it appears:
  // not again while the search finds nothing, nor as the page comes back.
  nothing_found_ = new QWidget(empty_state_);
  kit::make_announced(nothing_found_, kit::Speech::Once);
  nothing_found_->setObjectName("nothing-found");
  nothing_found_->hide();
  auto* nothing = new QVBoxLayout(nothing_found_);
  nothing->setContentsMargins(0, 0, 0, 0);
  nothing->setSpacing(kit::rem(0.5));
  nothing_title_ = centred_title(nothing_found_, "nothing-found-title");
  nothing_text_ = centred_caption(nothing_found_, "nothing-found-text");
  nothing->addWidget(nothing_title_);
  nothing->addWidget(nothing_text_);
  empty->addWidget(inbox);
  empty->addWidget(empty_title_);
  empty->addWidget(empty_text_);
  empty->addWidget(nothing_found_);
  addWidget(empty_state_);

  entries_ = plain_scroll_area(this);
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
  connect(older_, &QPushButton::clicked, this, [this] {
    // The days come below the button, which moves down past them: a focus
    // the keyboard brought to it would stay there, out of sight.
    if (older_->hasFocus() && kit::keyboard_focus(older_)) focus_after_ = last_listed_;
    emit older_requested();  // renders the list at once
    focus_after_.reset();
  });
  orow->addStretch(1);
  orow->addWidget(older_);
  orow->addStretch(1);
  // No widget: nothing a screen reader or Tab could stop at.
  unbuilt_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  above_ = new QWidget(list);
  above_->setObjectName("entries-above");
  above_->hide();
  groups_layout_->addWidget(above_);
  groups_layout_->addSpacerItem(unbuilt_);
  groups_layout_->addWidget(older_row_);
  groups_layout_->addStretch(1);
  entries_->setWidget(list);
  connect(entries_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { fill_to_scroll_position(); });
  connect(entries_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { fill_to_scroll_position(); });
  addWidget(entries_);
  pending_scroll_timeout_ = new QTimer(this);
  pending_scroll_timeout_->setObjectName("pending-scroll-timeout");
  pending_scroll_timeout_->setSingleShot(true);
  pending_scroll_timeout_->setInterval(200);
  connect(pending_scroll_timeout_, &QTimer::timeout, this, [this] { pending_scroll_.reset(); });
}

void EntryList::render_texts() {
  older_->set_label(tr_key("today.older"));
  set_text_if_changed(nothing_title_, tr_key("today.nothing_found"));
  set_text_if_changed(nothing_text_, tr_key("today.nothing_found_text"));
  nothing_found_->setAccessibleName(nothing_title_->text());
  nothing_found_->setAccessibleDescription(nothing_text_->text());
  // The list's region, named for screen readers.
  entries_->setAccessibleName(tr_key("today.entries"));
}

bool EntryList::focusNextPrevChild(bool next) {
  // Tab from the last built row, or Shift+Tab from "older" below the days
  // not built, first builds the next days: the focus then moves into them.
  if (!groups_.empty() && groups_.size() < days_.size() && currentWidget() == entries_) {
    const QWidget* focused = QApplication::focusWidget();
    if (next ? focused == groups_.back()->last_focus() : focused == older_) {
      const size_t built = groups_.size();
      built_groups_ =
          built + std::max<size_t>(1, days_filling(days_, built, kBuildAhead, heights()));
      body_key_.reset();
      gate_.request();
    }
  }
  return QStackedWidget::focusNextPrevChild(next);
}

bool EntryList::below_shown() const {
  return unbuilt_->sizeHint().height() > 0 && entries_->widget()->isVisible();
}

void EntryList::focus_row(const RowPlace& place) {
  QPointer<QWidget> row =
      groups_[place.day]->findChild<QWidget*>(QStringLiteral("entry-%1").arg(place.entry_id));
  if (!row) return;
  // Moved before the button may hide, so the focus never passes elsewhere;
  // the key press that asked for it shows its frame.
  entries_->widget()->layout()->activate();
  row->setFocus(Qt::OtherFocusReason);
  // Once the new days are laid out, the row is brought into view.
  QTimer::singleShot(0, this, [this, row] {
    if (row && row->hasFocus()) entries_->ensureWidgetVisible(row);
  });
}

void EntryList::wire_row(EntryRow* row) {
  connect(row, &EntryRow::edit_requested, this, &EntryList::edit_requested);
  connect(row, &EntryRow::continue_requested, this, &EntryList::continue_requested);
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
  if (!below_shown() || groups_.size() >= days_.size()) return;
  const int seen_to = bar->value() + entries_->viewport()->height() + kBuildAhead;
  const int gap = seen_to - unbuilt_->geometry().y();
  if (gap <= 0) return;
  built_groups_ =
      groups_.size() + std::max<size_t>(1, days_filling(days_, groups_.size(), gap, heights()));
  body_key_.reset();
  gate_.request();
}

void EntryList::fix_tab_order() {
  // New rows join the focus chain at its end; put them where they are shown.
  QWidget* prev = before_;
  for (DayGroupWidget* g : groups_) prev = g->chain_focus(prev);
  QWidget::setTabOrder(prev, older_);
}

void EntryList::render(const Tracker& tracker, const std::vector<Entry>& closed_recent, int64_t now,
                       const Search& search, bool has_older, int screen_height) {
  static const std::vector<Entry> no_results;
  searching_ = search.active;
  tracker_ = &tracker;
  const ListSource source = list_source(searching_, tracker.later_held);
  follow_source(tracker, source == ListSource::Window);
  std::vector<Entry> closed_window;  // the window's days, then the Tracker's own
  if (windowed_)
    closed_window =
        window_closed(window_.context, closed_recent, now, tracker.settings.transition_seconds);
  const std::vector<Entry>& results = search.results ? *search.results : no_results;
  const std::vector<Entry>& list = source == ListSource::Search   ? results
                                   : source == ListSource::Window ? window_list_
                                                                  : tracker.recent_entries;
  const std::vector<Entry>& closed = source == ListSource::Search   ? results
                                     : source == ListSource::Window ? closed_window
                                                                    : closed_recent;
  last_listed_ = list.empty() ? std::nullopt : std::optional<int64_t>(list.back().id);
  if (list.empty()) {
    show_empty_state();
    return;
  }
  // Gone with the results, so the next search that finds nothing shows it anew.
  nothing_found_->hide();
  const Shown shown{tracker, list, closed, now, searching_ ? search.generation : 0};
  const bool stable = regroup(shown, search);
  size_t count = plan_build(screen_height);
  std::optional<RowPlace> focus;
  if (focus_after_) {
    focus = row_after(list, days_, *focus_after_);
    focus_after_.reset();
    if (focus) count = std::max(count, focus->day + 1);
  }
  std::vector<std::optional<GroupModel>> models = group_models(shown, count, stable);
  bool rows_changed = place_groups(count);
  for (size_t i = 0; i < groups_.size(); ++i)
    if (models[i]) rows_changed = groups_[i]->apply(*models[i]) || rows_changed;
  place_spacers(tracker, list.size());
  if (rows_changed) fix_tab_order();
  if (focus) focus_row(*focus);
  older_row_->setVisible(!searching_ && has_older && (!windowed_ || window_.reaches_end));
  if (currentWidget() != entries_) setCurrentWidget(entries_);
}

void EntryList::follow_source(const Tracker& tracker, bool windowed) {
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
}

void EntryList::show_empty_state() {
  set_text_if_changed(empty_title_, tr_key("today.empty"));
  set_text_if_changed(empty_text_, tr_key("today.empty_text"));
  empty_title_->setVisible(!searching_);
  empty_text_->setVisible(!searching_);
  if (currentWidget() != empty_state_) setCurrentWidget(empty_state_);
  // It appears, and is spoken, once: until the search finds something again
  // or ends.
  nothing_found_->setVisible(searching_);
}

bool EntryList::regroup(const Shown& shown, const Search& search) {
  const Tracker& tracker = shown.tracker;
  Zone zone = tracker.zone();
  // While nothing but the time moves (a tick), only the days that hold a
  // running entry can change: the others keep their widgets untouched.
  BodyKey key{tracker.revision, searching_,         search.generation, tracker.today,     zone,
              tracker.settings, current_language(), windowed_,         window_.generation};
  const bool same_key = body_key_ && *body_key_ == key;
  if (body_key_ && (body_key_->searching != searching_ ||
                    (searching_ && body_key_->search_generation != search.generation)))
    built_groups_ = 0;  // another list: build from its top again
  if (!same_key) days_ = day_shapes(shown.list, zone);
  const bool stable = same_key && shown.closed == last_closed_;
  body_key_ = key;
  if (!stable) last_closed_ = shown.closed;
  // The texts of ended rows depend only on the entry, its shown start and
  // this context; they are kept per entry across redraws.
  // All of it follows the body's key: the tasks and projects change only
  // with the revision.
  if (!same_key) {
    RowContext row_context{tracker.settings.clock_format == ClockFormat::H12,
                           current_language(),
                           zone,
                           tracker.tasks,
                           tracker.projects,
                           tr_key("today.no_description"),
                           tr_key("today.start_again")};
    if (!(row_context == row_context_)) {
      row_context_ = std::move(row_context);
      row_cache_.clear();
    }
  }
  return stable;
}

size_t EntryList::plan_build(int screen_height) {
  // Only the days that get widgets now are worked out; those further down
  // wait until they are scrolled to. The days just below the visible part
  // follow once this render has been shown: they are not seen before.
  const int screen = std::max(entries_->viewport()->height(), screen_height);
  const BuildPlan plan = days_to_build(days_, built_groups_, screen, kBuildAhead, heights());
  if (plan.ahead > plan.now && !ahead_due_) {
    ahead_due_ = true;
    QTimer::singleShot(0, this, [this, ahead = plan.ahead] {
      ahead_due_ = false;
      if (built_groups_ >= ahead || !entries_->isVisible()) return;
      built_groups_ = ahead;
      body_key_.reset();
      gate_.request();
    });
  }
  return plan.now;
}

std::vector<std::optional<GroupModel>> EntryList::group_models(const Shown& shown, size_t count,
                                                               bool stable) {
  std::vector<DayBounds> bounds;
  bounds.reserve(days_.size());
  for (const DayShape& day : days_) bounds.push_back(day.bounds);
  const DayOverlaps overlap = day_overlaps(bounds, shown.closed, shown.now);
  auto has_widget = [&](size_t i) {
    return i < groups_.size() && groups_[i]->day_number() == days_[i].day_number;
  };
  std::unordered_map<int64_t, int64_t> starts;  // built when a day is recomputed
  std::vector<std::optional<GroupModel>> models(count);
  for (size_t gi = 0; gi < count; ++gi) {
    const DayShape& day = days_[gi];
    const std::vector<size_t>& overlapping = overlap.positions[gi];
    if (stable && has_widget(gi) && !day_runs(day, shown.list, overlapping, shown.closed)) continue;
    GroupModel& gm = models[gi].emplace(day_model(shown, day, overlapping, overlap.totals[gi]));
    if (starts.empty() && !shown.closed.empty()) starts = shown_starts(shown.closed);
    gm.rows.reserve(day.rows.size());
    for (size_t pos : day.rows) {
      const Entry& e = shown.list[pos];
      auto it = starts.find(e.id);
      gm.rows.push_back(row_model(shown, e, it != starts.end() ? it->second : e.start_ts));
    }
  }
  return models;
}

GroupModel EntryList::day_model(const Shown& shown, const DayShape& day,
                                const std::vector<size_t>& overlapping, int64_t total) const {
  const Tracker& tracker = shown.tracker;
  GroupModel gm;
  gm.day_number = day.day_number;
  gm.label = qs(day_label(day.date, tracker.today));
  gm.total = qs(format_duration(total));
  gm.show_bar = !searching_;
  if (searching_) return gm;
  std::vector<Entry> entries;
  entries.reserve(overlapping.size());
  for (size_t k : overlapping) entries.push_back(shown.closed[k]);
  Zone zone = tracker.zone();
  std::vector<DaySegment> segs = day_segments(entries, day.date, shown.now, zone);
  if (int64_t breaks = breaks_of(segs); breaks > 0)
    gm.breaks = tr_key("today.breaks", {{"time", format_duration(breaks)}});
  const SettingsValues& s = tracker.settings;
  const bool twelve = s.clock_format == ClockFormat::H12;
  auto label_of = [&tracker](std::optional<int64_t> id) { return tracker.task_label(id); };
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
  return gm;
}

RowModel EntryList::row_model(const Shown& shown, const Entry& e, int64_t shown_start) {
  const Tracker& tracker = shown.tracker;
  const RowSource source{shown_start, tracker.revision, shown.generation};
  if (e.end_ts) {
    auto c = row_cache_.find(e.id);
    if (c != row_cache_.end() && row_texts_hold(c->second.source, c->second.row.entry, source, e))
      return c->second.row;
  }
  RowModel rm;
  rm.entry = e;
  EntryTimes t = entry_times(e, shown_start, shown.now, row_context_.twelve_hour, tracker.zone());
  rm.no_description = shows_no_description(e);
  rm.description = rm.no_description ? row_context_.no_description : kit::shown_text(e.description);
  if (auto l = tracker.task_label(e.task_id)) rm.task_label = kit::shown_text(*l);
  rm.dot = task_color(e.task_id, tracker.tasks);
  rm.range = qs(t.range);
  rm.duration = qs(t.duration);
  rm.tip = qs(t.tip);
  rm.running = !e.end_ts.has_value();
  rm.continue_tip = row_context_.start_again;
  rm.name = qs(entry_row_name(to_std(rm.description), to_std(rm.task_label), t.range, t.duration,
                              rm.running));
  if (e.end_ts) row_cache_[e.id] = CachedRow{source, rm};
  return rm;
}

bool EntryList::place_groups(size_t count) {
  std::vector<int64_t> before;
  before.reserve(groups_.size());
  for (DayGroupWidget* g : groups_) before.push_back(g->day_number());
  std::vector<int64_t> wanted;
  wanted.reserve(count);
  for (size_t i = 0; i < count; ++i) wanted.push_back(days_[i].day_number);
  built_groups_ = count;
  if (before == wanted) return false;
  // Keep the widgets of days still shown; build the new ones.
  const std::vector<std::optional<size_t>> kept = kept_days(before, wanted);
  std::vector<bool> taken(groups_.size(), false);
  for (DayGroupWidget* g : groups_) groups_layout_->removeWidget(g);
  std::vector<DayGroupWidget*> next;
  next.reserve(count);
  QWidget* list_widget = entries_->widget();
  for (size_t i = 0; i < count; ++i) {
    DayGroupWidget* g;
    if (kept[i]) {
      g = groups_[*kept[i]];
      taken[*kept[i]] = true;
    } else {
      g = new DayGroupWidget(wanted[i], list_widget);
      g->on_new_row = [this](EntryRow* r) { wire_row(r); };
    }
    groups_layout_->insertWidget(static_cast<int>(i) + 1, g);  // after the spacer above
    g->show();
    next.push_back(g);
  }
  for (size_t i = 0; i < groups_.size(); ++i)
    if (!taken[i]) retire(groups_[i]);
  groups_ = std::move(next);
  return true;
}

void EntryList::place_spacers(const Tracker& tracker, size_t list_size) {
  SpacerInput in;
  in.heights = heights();
  in.days = &days_;
  in.built = groups_.size();
  in.windowed = windowed_;
  in.list_size = list_size;
  in.later_count = window_.later_count;
  in.recent_count = tracker.recent_entries.size();
  in.window_start = window_.start;
  in.window_size = window_.entries.size();
  in.reaches_end = window_.reaches_end;
  const Spacers spacers = spacer_heights(in);
  if (spacers.per_entry) spacer_px_ = *spacers.per_entry;
  above_->setFixedHeight(spacers.above);
  above_->setVisible(spacers.above > 0);
  if (unbuilt_->sizeHint().height() != spacers.below) {
    unbuilt_->changeSize(0, spacers.below, QSizePolicy::Minimum, QSizePolicy::Fixed);
    groups_layout_->invalidate();
  }
}

DayHeights EntryList::heights() const {
  const int head = groups_.empty() ? DayGroupWidget::estimated_head_height(!searching_)
                                   : groups_.front()->head_height();
  return {head, EntryRow::kHeight};
}

void EntryList::load_window(const Tracker& tracker, uint64_t start) {
  Window w;
  static_cast<LaterWindow&>(w) = later_window(tracker, start, kWindowEntries);
  w.revision = tracker.revision;
  w.generation = window_.generation + 1;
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
  const int bottom = below_shown() ? unbuilt_->geometry().y() : top;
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
  const int bottom = below_shown() ? unbuilt_->geometry().y() : entries_->widget()->height();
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
  // The list is not searching while windowed.
  const DayHeights hh = heights();
  std::vector<DayShape> shapes = day_shapes(window_list_, tracker_->zone());
  int target = static_cast<int>(spacer_px_ * static_cast<double>(window_.start));
  size_t days_to_anchor = 0;
  bool found = false;
  for (size_t i = 0; i < shapes.size() && anchor && !found; ++i) {
    int row_y = target + hh.head;
    for (size_t pos : shapes[i].rows) {
      if (window_list_[pos].id == *anchor) {
        target = row_y + offset;
        days_to_anchor = i;
        found = true;
        break;
      }
      row_y += hh.row;
    }
    if (!found) target += hh.head + static_cast<int>(shapes[i].rows.size()) * hh.row;
  }
  if (!found) target = static_cast<int>(spacer_px_ * static_cast<double>(window_.start));
  built_groups_ =
      std::min(shapes.size(), days_to_anchor + 1 + days_filling(days_, 0, h + kBuildAhead, hh));
  pending_scroll_ = std::max(0, target);
  body_key_.reset();
  gate_.request();
  // Should the list come out shorter than expected, the view is free again
  // a while after the last move.
  pending_scroll_timeout_->start();
}

}  // namespace tolva::today

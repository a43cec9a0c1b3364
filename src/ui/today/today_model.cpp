/*
 * Works out, from entries, days, tasks and settings, the values the Today page shows: per-day
 * overlaps and totals, the day bar's window and pieces, row and tooltip texts, which list days get
 * widgets and how tall the spacers for the rest are, the suggestion highlight and the dashboard.
 * Every function takes and returns plain values. The ones that need the time take `now`, so an
 * open entry counts up to it. dashboard ties worked_seconds_in_day, day_segments, where_items and
 * week_chart_days together for one day.
 */
#include "ui/today/today_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_set>

#include "i18n/i18n.h"
#include "util/text.h"

namespace tolva::today {

namespace {

bool seg_is_gap(const DaySegment& s) { return s.kind == DaySegment::Kind::Gap; }

// Writes value with exactly `decimals` digits after a point, independent of the locale; callers
// then pass the result through localize_decimal.
std::string fixed(double value, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

std::string plain_int(int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// Compared in float. A 1100 px window with a 240 px sidebar leaves 1100 − 240 − 360 = 500 ≥ 480,
// so the dashboard fits; at 1080 px it leaves exactly 480 and still fits.
bool dashboard_fits(double window_width, int sidebar) {
  return static_cast<float>(window_width) - static_cast<float>(sidebar) -
             static_cast<float>(kDashboardWidth) >=
         static_cast<float>(kMainMinWidth);
}

bool is_searching(std::string_view search_text) { return !is_blank(search_text); }

DayOverlaps day_overlaps(const std::vector<DayBounds>& days, const std::vector<Entry>& closed,
                         int64_t now) {
  DayOverlaps out;
  out.positions.assign(days.size(), {});
  out.totals.assign(days.size(), 0);
  // Days by start for the lookup; ends then ascend too.
  std::vector<size_t> by_start(days.size());
  for (size_t i = 0; i < days.size(); ++i) by_start[i] = i;
  std::stable_sort(by_start.begin(), by_start.end(),
                   [&](size_t a, size_t b) { return days[a].start < days[b].start; });
  for (size_t k = 0; k < closed.size(); ++k) {
    const Entry& e = closed[k];
    // An open entry counts up to now. An end before the start is raised to the start, so the next
    // line skips it along with any entry of no length.
    const int64_t end = std::max(e.end_ts.value_or(now), e.start_ts);
    if (end <= e.start_ts) continue;
    // partition_point needs days ending at or before the entry's start to form a prefix of
    // by_start. Example: days [0,86400) and [86400,172800) with an entry at 80000–90000 start the
    // walk at day 0 and continue into day 1.
    auto it = std::partition_point(by_start.begin(), by_start.end(),
                                   [&](size_t g) { return days[g].end <= e.start_ts; });
    for (; it != by_start.end() && days[*it].start < end; ++it) {
      // A day where seconds_within yields 0 or less gets neither a position nor seconds.
      const int64_t part = seconds_within(e, days[*it], now);
      if (part > 0) {
        out.positions[*it].push_back(k);
        out.totals[*it] += part;
      }
    }
  }
  return out;
}

// Only when the date differs from today's year is the year added. If add_days cannot form
// yesterday, that check is skipped and the date gets a full label.
std::string day_label(LocalDate date, LocalDate today) {
  if (date == today) return translate_key("date.today");
  auto yesterday = add_days(today, -1);
  if (yesterday && date == *yesterday) return translate_key("date.yesterday");
  std::string weekday = weekday_name(weekday_number(date));
  std::string day = plain_int(static_cast<unsigned>(date.day()));
  std::string month = month_name(date);
  if (date.year() == today.year())
    return translate_key("date.day", {{"weekday", weekday}, {"day", day}, {"month", month}});
  std::string year = plain_int(static_cast<int>(date.year()));
  return translate_key("date.day_year",
                       {{"weekday", weekday}, {"day", day}, {"month", month}, {"year", year}});
}

std::unordered_map<int64_t, int64_t> shown_starts(const std::vector<Entry>& closed) {
  std::unordered_map<int64_t, int64_t> m;
  m.reserve(closed.size());
  for (const Entry& e : closed) m[e.id] = e.start_ts;
  return m;
}

int64_t breaks_of(const std::vector<DaySegment>& segments) {
  int64_t sum = 0;
  for (const DaySegment& s : segments)
    if (seg_is_gap(s)) sum += s.end_ts - s.start_ts;
  return sum;
}

BarWindow bar_window(const std::vector<DaySegment>& segments, DayBounds day,
                     uint32_t day_start_hour, uint32_t day_end_hour) {
  uint32_t from_hour = day_start_hour;
  uint32_t to_hour = day_end_hour;
  if (!segments.empty()) {
    // lo and hi become the earliest start and the latest end over all segments, in hours from the
    // day's start; they can be negative or past 24.
    float lo = 0, hi = 0;
    bool first = true;
    for (const DaySegment& s : segments) {
      float a = static_cast<float>(s.start_ts - day.start) / 3600.0f;
      float b = static_cast<float>(s.end_ts - day.start) / 3600.0f;
      if (first || a < lo) lo = a;
      if (first || b > hi) hi = b;
      first = false;
    }
    // Negative values and NaN become 0, because !(v > 0) is true for NaN; values beyond uint32
    // become its maximum.
    auto to_u32 = [](float v) -> uint32_t {
      if (!(v > 0)) return 0;
      if (v >= 4294967295.0f) return 4294967295u;
      return static_cast<uint32_t>(v);
    };
    // Settings 8–18 with segments from 07:20 to 18:10 give lo 7.33 and hi 18.17, so the window
    // runs from 7 to 19. Segments inside 8–18 leave the settings' hours as they are.
    from_hour = std::min(to_u32(std::floor(lo)), day_start_hour);
    to_hour = std::max(to_u32(std::ceil(hi)), day_end_hour);
  }
  BarWindow w;
  w.from_hour = from_hour;
  w.to_hour = to_hour;
  w.start = day.start + static_cast<int64_t>(from_hour) * 3600;
  // to_hour may pass 24, but the end is capped at 24 hours and at day.end, so a day shorter than
  // 24 hours ends the bar at its real end.
  w.end =
      std::min(day.start + static_cast<int64_t>(std::min<uint32_t>(to_hour, 24)) * 3600, day.end);
  // span is 0 or negative when from_hour lies at or past the day's end.
  w.span = static_cast<float>(w.end - w.start);
  return w;
}

std::vector<BarPiece> bar_pieces(const std::vector<DaySegment>& segments, const BarWindow& bar) {
  std::vector<BarPiece> pieces;
  pieces.reserve(segments.size());
  for (const DaySegment& s : segments) {
    BarPiece p;
    p.gap = seg_is_gap(s);
    if (!p.gap) p.task_id = s.task_id;
    p.start = s.start_ts;
    p.end = s.end_ts;
    // A bar of no length (a day at the calendar's end, or an hour window that
    // starts after the day ended) shows no pieces rather than dividing by 0.
    if (bar.span > 0) {
      // left is clamped into the bar but width is not, so a piece that starts before the window
      // keeps its full width. Example: with window 07:00–19:00 (43200 s), a segment from 09:00 to
      // 10:30 gives left 7200/43200 ≈ 0.167 and width 0.125.
      p.left = std::clamp(static_cast<float>(s.start_ts - bar.start) / bar.span, 0.0f, 1.0f);
      p.width = static_cast<float>(s.end_ts - s.start_ts) / bar.span;
    }
    pieces.push_back(p);
  }
  return pieces;
}

// Counts the days between the date and 1 January of year 1 with the date library's sys_days, plus
// 1, so 2 January of year 1 is day 2.
int64_t day_number(LocalDate date) {
  using namespace date;
  const auto origin = sys_days{year{1} / January / 1};
  return (sys_days{date} - origin).count() + 1;
}

std::string segment_tip(const BarPiece& piece, const TaskLabelFn& label, bool twelve_hour,
                        Zone zone) {
  std::string name;
  if (piece.gap) {
    name = translate_key("today.break");
  } else {
    auto l = label ? label(piece.task_id) : std::nullopt;
    name = l ? shown_prefix(*l) : translate_key("common.no_task");
  }
  std::string time = format_duration(piece.end - piece.start);
  std::string start = format_time_of_day(piece.start, twelve_hour, zone);
  std::string end = format_time_of_day(piece.end, twelve_hour, zone);
  return translate_key("today.segment_tip",
                       {{"name", name}, {"time", time}, {"start", start}, {"end", end}});
}

EntryTimes entry_times(const Entry& e, int64_t shown_start, int64_t now, bool twelve_hour,
                       Zone zone) {
  EntryTimes t;
  std::string start = format_time_of_day(e.start_ts, twelve_hour, zone);
  std::string end;
  if (!e.end_ts) {
    end = translate_key("today.now");
  } else {
    end = format_time_of_day(*e.end_ts, twelve_hour, zone);
    using namespace date;
    // Counts local calendar days, not elapsed time: 22:00 to 01:30 the next day is only 3.5 hours,
    // yet adds one day to the end text.
    auto days = (sys_days{local_date_from_ts(*e.end_ts, zone)} -
                 sys_days{local_date_from_ts(e.start_ts, zone)})
                    .count();
    if (days >= 1) {
      std::string count = plain_int(days);
      end += ' ';
      end += translate_key("today.days_later", {{"count", count}});
    }
  }
  t.range = start + "\u2013" + end;
  // The duration runs from shown_start, which lies before the entry's own start when a short gap
  // before it was closed. An open entry runs to now, and a negative result becomes 0.
  int64_t end_point = e.end_ts.value_or(now);
  t.seconds = std::max<int64_t>(0, end_point - shown_start);
  t.duration = format_duration(t.seconds);
  // The amount the start was moved back: an entry at 09:03:00 shown from 09:00:00 has 180, and
  // only a positive value gets a tip.
  t.transition = e.start_ts - shown_start;
  if (t.transition > 0) {
    std::string secs = plain_int(t.transition);
    t.tip = translate_key("today.transition_tip", {{"seconds", secs}});
  }
  return t;
}

ListSource list_source(bool searching, bool later_held) {
  if (searching) return ListSource::Search;
  return later_held ? ListSource::Recent : ListSource::Window;
}

std::vector<Entry> window_closed(const std::vector<Entry>& context,
                                 const std::vector<Entry>& closed_recent, int64_t now,
                                 uint32_t transition_seconds) {
  std::vector<Entry> out = close_short_gaps_of_times(context, now, transition_seconds);
  std::unordered_set<int64_t> ids;
  for (const Entry& e : out) ids.insert(e.id);
  // The context's own copies win for ids present in both lists; the other Tracker entries follow
  // in their own order.
  for (const Entry& e : closed_recent)
    if (!ids.count(e.id)) out.push_back(e);
  return out;
}

std::vector<DayShape> day_shapes(const std::vector<Entry>& list, Zone zone) {
  std::vector<DayShape> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const LocalDate d = local_date_from_ts(list[i].start_ts, zone);
    // A new group starts only when the date changes from the previous entry's, so a date that
    // reappears after another date heads a second group.
    if (out.empty() || out.back().date != d) {
      DayShape& g = out.emplace_back();
      g.date = d;
      g.bounds = day_bounds(d, zone);
      g.day_number = day_number(d);
    }
    out.back().rows.push_back(i);
  }
  return out;
}

size_t days_filling(const std::vector<DayShape>& days, size_t from, int budget_px, DayHeights h) {
  size_t n = 0;
  int used = 0;
  // The loop stops once the pixels used reach the budget, so the last day counted may overflow it.
  // Example: head 40, row 50, days of 2 and 3 rows, budget 200: the first day uses 140, which is
  // still under, so the second is counted too and 2 is returned.
  for (size_t i = from; i < days.size() && used < budget_px; ++i, ++n)
    used += h.head + static_cast<int>(days[i].rows.size()) * h.row;
  return n;
}

BuildPlan days_to_build(const std::vector<DayShape>& days, size_t built, int screen_px,
                        int ahead_px, DayHeights h) {
  BuildPlan plan;
  // Days already built are kept, even beyond what fills the screen, but the count never passes the
  // number of days. ahead is counted from the top independently, so it can be smaller than now.
  plan.now = std::min(days.size(), std::max(built, days_filling(days, 0, screen_px, h)));
  plan.ahead = std::min(days.size(), days_filling(days, 0, screen_px + ahead_px, h));
  return plan;
}

bool day_runs(const DayShape& day, const std::vector<Entry>& list,
              const std::vector<size_t>& overlapping, const std::vector<Entry>& closed) {
  for (size_t pos : day.rows)
    if (!list[pos].end_ts) return true;
  for (size_t k : overlapping)
    if (!closed[k].end_ts) return true;
  return false;
}

std::vector<std::optional<size_t>> kept_days(const std::vector<int64_t>& before,
                                             const std::vector<int64_t>& now) {
  std::unordered_map<int64_t, std::vector<size_t>> free;  // per day, in shown order
  // Filling each day's list from the back leaves the lowest old position at its back, so earlier
  // widgets are handed out first.
  for (size_t i = before.size(); i-- > 0;) free[before[i]].push_back(i);
  std::vector<std::optional<size_t>> out;
  out.reserve(now.size());
  // Example: before [5,4,4] and now [4,4,4] give the old positions [2,1] for day 4, so the results
  // are 1, 2 and then none.
  for (int64_t day : now) {
    auto it = free.find(day);
    if (it == free.end() || it->second.empty()) {
      out.emplace_back();
      continue;
    }
    out.emplace_back(it->second.back());
    it->second.pop_back();
  }
  return out;
}

std::optional<RowPlace> row_after(const std::vector<Entry>& list, const std::vector<DayShape>& days,
                                  int64_t id) {
  const auto it =
      std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
  // The entry is found by its first match in list. A missing id or the last entry has no row after
  // it.
  if (it == list.end() || it + 1 == list.end()) return std::nullopt;
  const size_t next = static_cast<size_t>(it - list.begin()) + 1;
  // Each day's rows are scanned for the next position; a position that no day lists gives none.
  for (size_t d = 0; d < days.size(); ++d)
    if (std::find(days[d].rows.begin(), days[d].rows.end(), next) != days[d].rows.end())
      return RowPlace{d, list[next].id};
  return std::nullopt;
}

bool row_texts_hold(const RowSource& made, const Entry& made_from, const RowSource& now,
                    const Entry& entry) {
  // A changed shown start always invalidates. Otherwise the same revision and generation suffice,
  // and failing that, an entry equal to the one the texts were made from.
  if (made.shown_start != now.shown_start) return false;
  return (made.revision == now.revision && made.generation == now.generation) || made_from == entry;
}

Spacers spacer_heights(const SpacerInput& in) {
  static const std::vector<DayShape> none;
  const std::vector<DayShape>& days = in.days ? *in.days : none;
  const int head = in.heights.head;
  Spacers out;
  int64_t rest = 0;
  for (size_t i = in.built; i < days.size(); ++i)
    rest += head + static_cast<int64_t>(days[i].rows.size()) * in.heights.row;
  if (in.windowed) {
    const double outside = static_cast<double>(in.later_count + in.recent_count);
    // per_entry spreads the day heads over the entries: row height + head × days / list size.
    // Example: row 50, head 40, 10 days and 100 entries give 54 px.
    const double per_entry =
        in.heights.row + static_cast<double>(static_cast<size_t>(head) * days.size()) /
                             static_cast<double>(std::max<size_t>(1, in.list_size));
    // If the outside entries would pass kMostSpacerHeight at that height, per_entry is cut so that
    // they total exactly that: 200 000 entries at 54 px become 20 px each.
    out.per_entry =
        per_entry * outside > kMostSpacerHeight ? kMostSpacerHeight / outside : per_entry;
    const uint64_t after = in.window_start + in.window_size;
    // Below the window are the later entries past its end plus all the recent ones, unless the
    // window reaches the end. The unsigned subtraction is guarded, so a window ending past
    // later_count adds 0 later entries.
    const uint64_t below =
        in.reaches_end ? 0
                       : (in.later_count > after ? in.later_count - after : 0) + in.recent_count;
    out.above = static_cast<int>(*out.per_entry * static_cast<double>(in.window_start));
    rest += static_cast<int>(*out.per_entry * static_cast<double>(below));
  }
  // The whole below spacer, unbuilt days and outside entries alike, is capped at kMostSpacerHeight
  // before it becomes an int.
  out.below = static_cast<int>(std::min<int64_t>(rest, static_cast<int64_t>(kMostSpacerHeight)));
  return out;
}

std::string entry_row_name(std::string_view description, std::string_view task_label,
                           std::string_view range, std::string_view duration, bool running) {
  std::string name(description);
  // An empty task label or range is left out together with its comma; the duration always comes
  // last, wrapped in the running text while the entry runs.
  for (std::string_view part : {task_label, range}) {
    if (part.empty()) continue;
    name += ", ";
    name += part;
  }
  name += ", ";
  name += running ? translate_key("entry.running", {{"time", duration}}) : std::string(duration);
  return name;
}

int64_t running_elapsed(const std::optional<Entry>& running, const std::vector<Entry>& closed,
                        int64_t now) {
  if (!running) return 0;
  int64_t start = running->start_ts;
  // The closed list's copy of the running entry carries its start after gap closing, so that start
  // is used when an entry with the same id is found. Example: an entry started at 09:02, closed
  // back to 09:00, at 09:30 gives 1800 s.
  for (const Entry& e : closed) {
    if (e.id == running->id) {
      start = e.start_ts;
      break;
    }
  }
  return std::max<int64_t>(0, now - start);
}

bool task_usable(std::optional<int64_t> task_id, const std::vector<Task>& tasks,
                 const std::vector<Project>& projects) {
  if (!task_id) return false;
  auto t =
      std::find_if(tasks.begin(), tasks.end(), [&](const Task& x) { return x.id == *task_id; });
  // An unknown or archived task gives false, and so does a task whose project is unknown or
  // archived.
  if (t == tasks.end() || t->archived) return false;
  auto p = std::find_if(projects.begin(), projects.end(),
                        [&](const Project& x) { return x.id == t->project_id; });
  return p != projects.end() && !p->archived;
}

std::optional<uint32_t> task_color(std::optional<int64_t> task_id, const std::vector<Task>& tasks) {
  if (!task_id) return std::nullopt;
  for (const Task& t : tasks)
    if (t.id == *task_id) return t.color & 0xFFFFFFu;
  return std::nullopt;
}

// Walking off either end clears the highlight, and the next press in the same direction comes in
// from the other end. With n = 3, Down goes none → 0 → 1 → 2 → none. With no suggestions the
// result is always none.
std::optional<size_t> move_highlight(std::optional<size_t> h, size_t n, int direction) {
  if (n == 0) return std::nullopt;
  if (direction < 0) {
    if (!h) return n - 1;
    if (*h == 0) return std::nullopt;
    return *h - 1;
  }
  if (!h) return 0;
  if (*h + 1 >= n) return std::nullopt;
  return *h + 1;
}

std::vector<WhereItem> where_items(const std::vector<Entry>& closed, DayBounds today, int64_t now,
                                   const std::vector<Task>& tasks, const TaskLabelFn& label) {
  // std::optional orders none first, then ids ascending.
  std::map<std::optional<int64_t>, int64_t> sums;
  for (const Entry& e : closed) {
    int64_t part = seconds_within(e, today, now);
    if (part > 0) sums[e.task_id] += part;
  }
  std::vector<std::pair<std::optional<int64_t>, int64_t>> list(sums.begin(), sums.end());
  // Sorted by seconds, largest first; stable_sort keeps ties in the map's key order.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<WhereItem> items;
  items.reserve(list.size());
  for (const auto& [task, seconds] : list) {
    WhereItem it;
    it.task_id = task;
    it.seconds = seconds;
    auto l = label ? label(task) : std::nullopt;
    it.label = l ? *l : translate_key("common.no_task");
    it.color = task_color(task, tasks);
    items.push_back(std::move(it));
  }
  return items;
}

std::vector<ChartDay> week_chart_days(LocalDate today, const std::vector<Entry>& closed,
                                      int64_t now, uint8_t work_days, Zone zone) {
  std::vector<ChartDay> days;
  // Walks from six days ago up to today, oldest first; a day add_days cannot form is skipped.
  for (int k = 6; k >= 0; --k) {
    auto day = add_days(today, -k);
    if (!day) continue;
    int64_t seconds = worked_seconds_in_day(closed, *day, now, zone);
    uint8_t w = weekday_number(*day);
    // Bit w of work_days, counted from the lowest bit, marks the day with weekday_number w as a
    // work day; the default 31 sets bits 0 to 4.
    bool work_day = (work_days >> w) & 1u;
    // A day is charted when something was worked on it, when it is a work day, or when it is
    // today, so idle free days drop out and there can be fewer than seven bars.
    if (seconds > 0 || k == 0 || work_day) {
      ChartDay c;
      c.label = k == 0 ? translate_key("date.today") : weekday_name(w);
      c.hours = static_cast<double>(seconds) / 3600.0;
      days.push_back(std::move(c));
    }
  }
  return days;
}

std::string format_hours_label(double hours) {
  // std::round rounds halves away from zero.
  bool whole = std::fabs(hours - std::round(hours)) < 0.001;
  return localize_decimal(fixed(hours, whole ? 0 : 1));
}

std::string chart_tip_text(double target_hours, double hours) {
  std::string h = localize_decimal(fixed(hours, 1));
  std::string t = localize_decimal(fixed(target_hours, 1));
  return translate_key("today.chart_tip", {{"hours", h}, {"target", t}});
}

Dashboard dashboard(const DashboardInput& in) {
  static const std::vector<Entry> no_entries;
  static const std::vector<Task> no_tasks;
  const std::vector<Entry>& closed = in.closed ? *in.closed : no_entries;
  const std::vector<Task>& tasks = in.tasks ? *in.tasks : no_tasks;
  Dashboard d;
  DayBounds day = day_bounds(in.today, in.zone);
  d.worked = worked_seconds_in_day(closed, in.today, in.now, in.zone);
  d.breaks = breaks_of(day_segments(closed, in.today, in.now, in.zone));
  d.target = static_cast<int64_t>(in.target_minutes) * 60;
  // The target is floored at 1 second for the division. With a target of 0, progress is 100 once
  // anything is worked, and reached is true even with nothing worked.
  float progress =
      100.0f * static_cast<float>(d.worked) / static_cast<float>(std::max<int64_t>(d.target, 1));
  d.progress = std::clamp(progress, 0.0f, 100.0f);
  d.reached = d.worked >= d.target;
  d.worked_text = format_duration(d.worked);
  std::string target = format_duration(d.target);
  d.of_target_text = translate_key("today.of_target", {{"time", target}});
  if (d.worked < d.target) {
    std::string left = format_duration(d.target - d.worked);
    d.balance_text = translate_key("today.to_go", {{"time", left}});
  } else {
    std::string over = format_duration(d.worked - d.target);
    d.balance_text = translate_key("today.over_target", {{"time", over}});
  }
  if (d.breaks > 0) {
    std::string b = format_duration(d.breaks);
    d.breaks_text = translate_key("today.breaks", {{"time", b}});
  }
  d.where = where_items(closed, day, in.now, tasks, in.label);
  d.chart = week_chart_days(in.today, closed, in.now, in.work_days, in.zone);
  return d;
}

}  // namespace tolva::today

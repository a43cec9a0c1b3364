/*
 * Turns time entries into durations: each entry is clipped to local-day bounds, running entries
 * count up to `now`, and short gaps between entries can be closed. From these it builds a day
 * timeline with gaps, and a week report grouped by project and then by task, with description
 * subtotals. Every sum saturates at the int64 limits instead of overflowing. Groups and rows are
 * ordered by total seconds, and ties go to the one with no id, then to ascending ids.
 */
#include "report/report.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <utility>

#include "util/text.h"

namespace tolva {

namespace {

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t sum = 0;
  // Overflow is only possible when both operands have the same sign, so the sign of b gives the
  // direction. Example: INT64_MAX - 1 plus 5 gives INT64_MAX.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

int64_t end_or_now(const Entry& entry, int64_t now) { return entry.end_ts.value_or(now); }

using DayTotals = std::array<int64_t, 7>;

int64_t sum_of(const DayTotals& totals) {
  int64_t sum = 0;
  for (int64_t value : totals) sum = saturating_add(sum, value);
  return sum;
}

void add_into(DayTotals& into, const DayTotals& from) {
  for (size_t i = 0; i < into.size(); ++i) into[i] = saturating_add(into[i], from[i]);
}

// Most seconds first; at equal totals none first, then ascending ids.
template <class T, class Id>
void sort_by_total(std::vector<T>& items, Id T::*id) {
  // std::optional orders none before any value, which puts the no-task or no-project entry first
  // among equal totals.
  std::stable_sort(items.begin(), items.end(), [id](const T& a, const T& b) {
    if (a.total != b.total) return a.total > b.total;
    return a.*id < b.*id;
  });
}

}  // namespace

DayBounds day_bounds(LocalDate date, Zone zone) {
  DayBounds bounds;
  bounds.start = day_start_timestamp(date, zone);
  const std::optional<LocalDate> next = add_days(date, 1);
  // The end is the next day's start, so a day with a clock change lasts 23 or 25 hours. On the
  // calendar's last date the day is empty, with end equal to start.
  bounds.end = next ? day_start_timestamp(*next, zone) : bounds.start;
  return bounds;
}

int64_t seconds_within(const Entry& entry, DayBounds bounds, int64_t now) {
  // Compares before it subtracts, so extreme stamps cannot overflow.
  const int64_t to = std::min(std::max(entry.start_ts, end_or_now(entry, now)), bounds.end);
  const int64_t from = std::max(entry.start_ts, bounds.start);
  // Example: an entry from 08:30 to 10:00 with day bounds starting at 09:00 gives 3600 seconds; an
  // entry that ends before it starts gives 0.
  return to > from ? to - from : 0;
}

int64_t worked_seconds_in_day(std::span<const Entry> entries, LocalDate date, int64_t now,
                              Zone zone) {
  const DayBounds bounds = day_bounds(date, zone);
  int64_t total = 0;
  for (const Entry& entry : entries)
    total = saturating_add(total, seconds_within(entry, bounds, now));
  return total;
}

int64_t entry_elapsed(const Entry& entry, int64_t now) {
  const int64_t end = end_or_now(entry, now);
  // An end before the start gives 0, not a negative value.
  return end > entry.start_ts ? end - entry.start_ts : 0;
}

namespace {

// The entries that last, sorted by start (then id), with short gaps closed.
// Takes the caller's copy, made as it needs it.
std::vector<Entry> sort_and_close(std::vector<Entry> sorted, int64_t now, uint32_t threshold) {
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    if (a.start_ts != b.start_ts) return a.start_ts < b.start_ts;
    return a.id < b.id;
  });
  if (sorted.empty()) return sorted;

  // latest_end is the furthest end seen so far, and latest_running says whether that end is `now`
  // from a running entry.
  int64_t latest_end = end_or_now(sorted.front(), now);
  bool latest_running = sorted.front().running();
  for (size_t i = 1; i < sorted.size(); ++i) {
    Entry& entry = sorted[i];
    const int64_t end = end_or_now(entry, now);
    // Only a gap after a finished end is closed; the time after a running entry's `now` is never
    // bridged.
    if (latest_end < entry.start_ts && !latest_running) {
      int64_t gap = 0;
      // A difference that overflows counts as the largest gap, so it is never closed.
      if (__builtin_sub_overflow(entry.start_ts, latest_end, &gap)) gap = INT64_MAX;
      // Example: threshold 60, the earlier entry ends at 100 and this one starts at 150, so this
      // start moves to 100. Only the copy changes.
      if (gap <= static_cast<int64_t>(threshold)) entry.start_ts = latest_end;
    }
    if (end > latest_end) {
      latest_end = end;
      latest_running = entry.running();
    } else if (end == latest_end) {
      // On equal ends, latest_running stays true only when both entries are running.
      latest_running = latest_running && entry.running();
    }
  }
  return sorted;
}

}  // namespace

std::vector<Entry> close_short_gaps(std::span<const Entry> entries, int64_t now,
                                    uint32_t threshold) {
  std::vector<Entry> lasting;
  lasting.reserve(entries.size());
  for (const Entry& entry : entries)
    if (entry.start_ts < end_or_now(entry, now)) lasting.push_back(entry);
  return sort_and_close(std::move(lasting), now, threshold);
}

std::vector<Entry> close_short_gaps_of_times(std::span<const Entry> entries, int64_t now,
                                             uint32_t threshold) {
  std::vector<Entry> times;
  times.reserve(entries.size());
  for (const Entry& e : entries)
    if (e.start_ts < end_or_now(e, now))
      times.push_back(Entry{e.id, {}, e.task_id, e.start_ts, e.end_ts});
  return sort_and_close(std::move(times), now, threshold);
}

std::vector<DaySegment> day_segments(std::span<const Entry> entries, LocalDate date, int64_t now,
                                     Zone zone) {
  const DayBounds day = day_bounds(date, zone);
  std::vector<DaySegment> worked;
  for (const Entry& entry : entries) {
    const int64_t start = std::max(entry.start_ts, day.start);
    const int64_t end = std::min(end_or_now(entry, now), day.end);
    // Each entry is clipped to the day, and pieces that fall outside the day are dropped.
    if (start < end) worked.push_back({DaySegment::Kind::Worked, entry.task_id, start, end});
  }
  std::stable_sort(worked.begin(), worked.end(), [](const DaySegment& a, const DaySegment& b) {
    if (a.start_ts != b.start_ts) return a.start_ts < b.start_ts;
    return a.end_ts < b.end_ts;
  });

  std::vector<DaySegment> segments;
  if (worked.empty()) return segments;
  // n pieces have at most n - 1 gaps between them.
  segments.reserve(worked.size() * 2 - 1);
  int64_t latest_end = worked.front().end_ts;
  for (size_t i = 0; i < worked.size(); ++i) {
    const DaySegment& piece = worked[i];
    // A gap is added only when a piece starts after the furthest end so far. Example: pieces 9–10,
    // 9:30–11 and 12–13 give a single gap, from 11 to 12.
    if (i > 0 && piece.start_ts > latest_end) {
      segments.push_back({DaySegment::Kind::Gap, std::nullopt, latest_end, piece.start_ts});
    }
    segments.push_back(piece);
    latest_end = std::max(latest_end, piece.end_ts);
  }
  return segments;
}

WeekReport build_week_report(std::span<const Entry> entries, std::span<const Task> tasks,
                             LocalDate week_start, int64_t now, Zone zone) {
  std::unordered_map<int64_t, int64_t> project_of;
  project_of.reserve(tasks.size());
  // A task missing from this list has no project, so its row goes into the no-project group.
  for (const Task& task : tasks) project_of[task.id] = task.project_id;

  std::vector<std::string> descriptions;
  descriptions.reserve(entries.size());
  // Kept index-aligned with entries, so descriptions[k] belongs to entries[k].
  for (const Entry& entry : entries) descriptions.push_back(trim_whitespace(entry.description));

  WeekReport report;
  report.week_start = week_start;
  std::map<std::optional<int64_t>, DayTotals> task_sums;
  std::map<std::pair<std::optional<int64_t>, std::string>, int64_t> description_sums;
  for (size_t day = 0; day < 7; ++day) {
    // Past the end of the calendar there is no such day, and it counts nothing
    // (standing in week_start for it would count that day twice).
    const std::optional<LocalDate> date = add_days(week_start, static_cast<int64_t>(day));
    // The day's column is left at zero.
    if (!date) continue;
    const DayBounds bounds = day_bounds(*date, zone);
    for (size_t k = 0; k < entries.size(); ++k) {
      const Entry& entry = entries[k];
      const int64_t seconds = seconds_within(entry, bounds, now);
      if (seconds <= 0) continue;
      DayTotals& sums = task_sums[entry.task_id];
      sums[day] = saturating_add(sums[day], seconds);
      report.day_totals[day] = saturating_add(report.day_totals[day], seconds);
      // An empty description still counts toward the task and day totals, but it gets no row of
      // its own.
      if (!descriptions[k].empty()) {
        int64_t& sum = description_sums[{entry.task_id, descriptions[k]}];
        sum = saturating_add(sum, seconds);
      }
    }
  }

  // Ascending keys give the lists in byte order of the texts; the stable sort
  // by seconds keeps that order among equals.
  std::map<std::optional<int64_t>, std::vector<DescriptionTotal>> description_lists;
  for (auto& [key, seconds] : description_sums) {
    description_lists[key.first].push_back({key.second, seconds});
  }
  for (auto& [task, list] : description_lists) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
  }

  std::map<std::optional<int64_t>, ReportGroup> groups;
  for (auto& [task_id, sums] : task_sums) {
    std::optional<int64_t> project_id;
    if (task_id) {
      // An entry with no task, or with an unknown task, falls into the none-project group.
      if (auto found = project_of.find(*task_id); found != project_of.end()) {
        project_id = found->second;
      }
    }
    ReportRow row;
    row.task_id = task_id;
    if (auto found = description_lists.find(task_id); found != description_lists.end()) {
      row.descriptions = std::move(found->second);
    }
    row.day_totals = sums;
    row.total = sum_of(sums);
    // std::map keys the groups with none first and then ascending project ids, before the stable
    // sort by total.
    ReportGroup& group = groups[project_id];
    group.project_id = project_id;
    add_into(group.day_totals, sums);
    group.rows.push_back(std::move(row));
  }

  for (auto& [project_id, group] : groups) {
    group.total = sum_of(group.day_totals);
    sort_by_total(group.rows, &ReportRow::task_id);
    report.groups.push_back(std::move(group));
  }
  // Groups are ordered like the rows: highest total first, with ties going to none, then to
  // ascending project ids.
  sort_by_total(report.groups, &ReportGroup::project_id);
  report.total = sum_of(report.day_totals);
  return report;
}

}  // namespace tolva

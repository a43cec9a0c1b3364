#pragma once
// Time worked, computed from entries: the bounds of a local day and the
// seconds worked inside it, short gaps closed, one local day laid out as
// worked pieces and gaps, and a week added up per project, task, description
// and day. Pure functions over values; a running entry counts up to the `now`
// given, local days are bounded by day_start_timestamp.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "model/records.h"

namespace tolva {

// The first instant of a local day and of the next one, so a day may have 23
// or 25 hours. A day at the end of the calendar ends where it starts.
struct DayBounds {
  int64_t start = 0;
  int64_t end = 0;
  friend bool operator==(const DayBounds&, const DayBounds&) = default;
};
DayBounds day_bounds(LocalDate date, Zone zone = local_zone());

// The seconds of the entry inside [bounds.start, bounds.end); a running entry
// counts up to now, an entry that ends before it starts counts nothing.
int64_t seconds_within(const Entry& entry, DayBounds bounds, int64_t now);

// The seconds worked inside the local day: the parts of all entries inside it.
// Give it the entries as close_short_gaps returns them, so that short gaps
// count as worked.
int64_t worked_seconds_in_day(std::span<const Entry> entries, LocalDate date, int64_t now,
                              Zone zone = local_zone());

// The seconds a running or ended entry has run up to now, never negative.
int64_t entry_elapsed(const Entry& entry, int64_t now);

// One piece of a day's timeline, clipped to the day.
struct DaySegment {
  enum class Kind : uint8_t { Worked, Gap };
  Kind kind = Kind::Worked;
  std::optional<int64_t> task_id;  // of the entry a worked piece comes from
  int64_t start_ts = 0;
  int64_t end_ts = 0;

  bool worked() const { return kind == Kind::Worked; }
  friend bool operator==(const DaySegment&, const DaySegment&) = default;
};

struct DescriptionTotal {
  std::string description;  // trimmed, never empty
  int64_t seconds = 0;
  friend bool operator==(const DescriptionTotal&, const DescriptionTotal&) = default;
};

// One task of a week; no task_id collects the entries without a task.
struct ReportRow {
  std::optional<int64_t> task_id;
  std::vector<DescriptionTotal> descriptions;  // most seconds first
  std::array<int64_t, 7> day_totals{};         // index 0 = the week's first day
  int64_t total = 0;
  friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

// One project of a week; no project_id collects rows without a (known) task.
struct ReportGroup {
  std::optional<int64_t> project_id;
  std::vector<ReportRow> rows;
  std::array<int64_t, 7> day_totals{};
  int64_t total = 0;
  friend bool operator==(const ReportGroup&, const ReportGroup&) = default;
};

struct WeekReport {
  std::vector<ReportGroup> groups;
  std::array<int64_t, 7> day_totals{};
  int64_t total = 0;
  LocalDate week_start{};
  friend bool operator==(const WeekReport&, const WeekReport&) = default;
};

// Copies of the entries with a positive length (a running one ends at now),
// sorted by start then id; an entry that begins at most `threshold` seconds
// after everything before it ended (and not after the running entry) starts
// at that end instead.
std::vector<Entry> close_short_gaps(std::span<const Entry> entries, int64_t now,
                                    uint32_t threshold);
// The same, with every description left empty: for the sums and timelines,
// which never read one, so a description of megabytes is not copied.
std::vector<Entry> close_short_gaps_of_times(std::span<const Entry> entries, int64_t now,
                                             uint32_t threshold);

// The worked pieces of one local day, sorted by start then end, with a gap
// between pieces that do not touch. Empty when nothing was worked that day.
std::vector<DaySegment> day_segments(std::span<const Entry> entries, LocalDate date, int64_t now,
                                     Zone zone = local_zone());

// The week from week_start: seconds per project, task, description and day.
// Tasks map a task to its project; entries of unknown tasks have no project.
WeekReport build_week_report(std::span<const Entry> entries, std::span<const Task> tasks,
                             LocalDate week_start, int64_t now, Zone zone = local_zone());

}  // namespace tolva

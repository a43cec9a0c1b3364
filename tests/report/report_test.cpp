/*
 * Tests the reporting functions on fixed instants, mostly in the Berlin zone. They cover the
 * elapsed time of one entry and the bounds of a local day with the part of an entry inside it.
 * They cover close_short_gaps, which moves an entry's start back onto the latest earlier end when
 * the gap is at most a threshold, and day_segments, which lays one day out as worked pieces and
 * gaps. They also cover build_week_report, which sums a week per project group, task row and
 * description. Helpers turn a local date and clock time into UTC seconds and build entries, and
 * expect_consistent checks that every level of a week report adds up.
 */
#include "report/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/local_time.h"

namespace tolva {
namespace {

using date::year;
using Kind = DaySegment::Kind;

using test::berlin;
using test::ymd;

const date::time_zone* santiago() { return test::zone("America/Santiago"); }

// Converts a wall-clock time on local date d to seconds since the epoch through the shared test
// support, so test stamps follow the zone's real offsets.
int64_t at(const date::time_zone* zone, LocalDate d, int h, int m = 0, int s = 0) {
  return test::local_ts(zone, d, h, m, s);
}

// Berlin, Monday 2024-01-15, the first day of the test week.
const LocalDate kMonday = ymd(2024, 1, 15);
// Monday of the test week at a local time: mon(9, 30) is 09:30 Berlin time on 2024-01-15.
int64_t mon(int h, int m = 0, int s = 0) { return at(berlin(), kMonday, h, m, s); }
// A local time index days after kMonday; negative indexes reach back, so day(-1, 23) is Sunday
// 23:00 and day(7, 9) falls in the following week.
int64_t day(int index, int h, int m = 0) { return at(berlin(), *add_days(kMonday, index), h, m); }

Entry entry(int64_t id, int64_t start, std::optional<int64_t> end,
            std::optional<int64_t> task = std::nullopt, std::string description = "") {
  // End and task default to none, so entry(1, s, std::nullopt) is a running entry without a task.
  Entry e;
  e.id = id;
  e.start_ts = start;
  e.end_ts = end;
  e.task_id = task;
  e.description = std::move(description);
  return e;
}

// Start stamps in result order, so a test can see where close_short_gaps moved each start.
std::vector<int64_t> starts(const std::vector<Entry>& entries) {
  std::vector<int64_t> result;
  for (const Entry& e : entries) result.push_back(e.start_ts);
  return result;
}

// Ids in result order show which entries survived and how they were sorted.
std::vector<int64_t> ids(const std::vector<Entry>& entries) {
  std::vector<int64_t> result;
  for (const Entry& e : entries) result.push_back(e.id);
  return result;
}

// ---- close_short_gaps ----

TEST(EntryElapsed, StartAfterNowCountsAsZero) {
  // The aggregate order is id, description, task id, start, end. An entry without an end runs
  // until now: with now 1100 it has 100 s, and with now 900, before its start, the negative
  // difference becomes 0.
  Entry running{1, "x", std::nullopt, 1000, std::nullopt};
  EXPECT_EQ(entry_elapsed(running, 1100), 100);
  EXPECT_EQ(entry_elapsed(running, 900), 0);
  // An ended entry ignores now: 1600 - 1000 gives 600 however late now is.
  Entry ended{2, "y", std::nullopt, 1000, 1600};
  EXPECT_EQ(entry_elapsed(ended, 99999), 600);
}

class WorkedToday : public ::testing::Test {
 protected:
  const date::time_zone* zone = berlin();
  LocalDate day = ymd(2026, 3, 10);
  // Adds plain seconds to the start of the local day day_offset days later, so hours read as
  // wall-clock time only on days without a clock change; at(23, 0, 0, -1) is 23:00 the day before.
  int64_t at(int hour, int minute, int second = 0, int day_offset = 0) const {
    return day_start_timestamp(*add_days(day, day_offset), zone) + hour * 3600 + minute * 60 +
           second;
  }
  static Entry ended(int64_t id, int64_t start, int64_t end) {
    return Entry{id, "e", std::nullopt, start, end};
  }
  // What the status bar shows: the day's worked time after closing short gaps.
  int64_t worked_on(const std::vector<Entry>& entries, int64_t now, uint32_t threshold) const {
    // Gaps are closed before the day is counted, so a closed gap adds its seconds to the day's
    // total.
    return worked_seconds_in_day(close_short_gaps(entries, now, threshold), day, now, zone);
  }
};

TEST_F(WorkedToday, CountsOnlyThePartInsideTheDay) {
  const int64_t now = at(12, 0);
  // 23:00 yesterday to 01:30 today adds 1 h 30.
  EXPECT_EQ(worked_on({ended(1, at(23, 0, 0, -1), at(1, 30))}, now, 60), 5400);
  // An entry of tomorrow and one of zero length add nothing.
  EXPECT_EQ(
      worked_on({ended(2, at(9, 0, 0, 1), at(10, 0, 0, 1)), ended(3, at(9, 0), at(9, 0))}, now, 60),
      0);
}

TEST_F(WorkedToday, RunningEntryCountsToNowFromTheDayStart) {
  const int64_t now = at(2, 0);
  Entry running{1, "r", std::nullopt, at(22, 0, 0, -1), std::nullopt};
  // The entry began at 22:00 the day before and runs until now, 02:00; only the part after
  // midnight, 2 h = 7200 s, belongs to this day.
  EXPECT_EQ(worked_on({running}, now, 60), 7200);
}

TEST_F(WorkedToday, ShortGapsInsideTheDayCountAsWorked) {
  const int64_t now = at(18, 0);
  // 09:00-10:00 then 10:00:45-11:00: the 45 s gap is closed with a threshold of 60.
  std::vector<Entry> entries = {ended(2, at(10, 0, 45), at(11, 0)), ended(1, at(9, 0), at(10, 0))};
  // The entries arrive out of order and still close: 3600 + 3555 s of work plus the 45 s gap give
  // 7200.
  EXPECT_EQ(worked_on(entries, now, 60), 7200);
  // With threshold 30 the 45 s gap stays open, leaving 7155 s.
  EXPECT_EQ(worked_on(entries, now, 30), 7200 - 45);
}

TEST(DayBoundsAndParts, ADayRunsToTheNextLocalMidnightAndCutsEntries) {
  // 23 and 25 hours on the days daylight saving starts and ends.
  const DayBounds spring = day_bounds(ymd(2024, 3, 31), berlin());
  EXPECT_EQ(spring.end - spring.start, 23 * 3600);
  const DayBounds autumn = day_bounds(ymd(2024, 10, 27), berlin());
  EXPECT_EQ(autumn.end - autumn.start, 25 * 3600);
  // The last day of the calendar has no length.
  const DayBounds last =
      day_bounds(LocalDate{year::max(), date::December, date::day{31}}, berlin());
  // No next date exists to measure to, so the calendar's last day is an empty interval.
  EXPECT_EQ(last.end, last.start);

  const DayBounds monday = day_bounds(kMonday, berlin());
  // A plain day runs from local midnight to the next local midnight, mon(0) to day(1, 0).
  EXPECT_EQ(monday, (DayBounds{mon(0), day(1, 0)}));
  const struct {
    Entry entry;
    int64_t seconds;
  } cases[] = {
      {entry(1, mon(9), mon(10)), 3600},
      {entry(2, day(-1, 23), mon(1)), 3600},               // begins the day before
      {entry(3, mon(23), day(1, 2)), 3600},                // ends the day after
      {entry(4, mon(9), mon(8)), 0},                       // ends before it starts
      {entry(5, mon(22), std::nullopt), 2 * 3600 - 1800},  // runs until now
      {entry(6, day(1, 9), day(1, 10)), 0},                // another day
  };
  for (const auto& c : cases) {
    // Each case is measured against Monday with now at 23:30. The running entry 5 from 22:00
    // counts 1 h 30 = 5400 s, and entry 4, which ends before it starts, counts 0 rather than a
    // negative time. Streaming the id names a failing case.
    EXPECT_EQ(seconds_within(c.entry, monday, mon(23, 30)), c.seconds) << c.entry.id;
  }
}

TEST(CloseShortGaps, MovesAStartBackOnlyWithinTheThreshold) {
  const std::vector<Entry> entries = {entry(1, mon(9), mon(10)), entry(2, mon(10, 0, 45), mon(11))};
  const struct {
    uint32_t threshold;
    int64_t start;
  } cases[] = {{0, mon(10, 0, 45)}, {30, mon(10, 0, 45)}, {44, mon(10, 0, 45)},
               {45, mon(10)},       {60, mon(10)},        {UINT32_MAX, mon(10)}};
  for (const auto& c : cases) {
    // The gap from 10:00 to 10:00:45 is 45 s. Thresholds up to 44 leave the start alone, while 45
    // and more move it to 10:00, so a gap equal to the threshold closes. The first entry and every
    // end stay unchanged.
    const std::vector<Entry> closed = close_short_gaps(entries, mon(12), c.threshold);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0], entries[0]);
    EXPECT_EQ(closed[1].start_ts, c.start) << c.threshold;
    EXPECT_EQ(closed[1].end_ts, mon(11));
  }
}

TEST(CloseShortGaps, SortsAndDropsEmptyEntriesEvenWhenNothingMoves) {
  const std::vector<Entry> entries = {
      entry(5, mon(11), mon(12)),     entry(3, mon(9), mon(10)),
      entry(2, mon(9), mon(9, 30)),   entry(7, mon(8), mon(8)),  // zero length
      entry(8, mon(8), mon(7)),                                  // negative length
      entry(9, mon(13), std::nullopt)};                          // running, but starts after now
  // With threshold 0 nothing moves, yet the result is sorted by start. It drops the zero and
  // negative lengths and the running entry 9, whose start after now gives it no time. Ids 2 and 3
  // share 09:00 and come out with 2 first.
  const std::vector<Entry> closed = close_short_gaps(entries, mon(12, 30), 0);
  EXPECT_THAT(ids(closed), ::testing::ElementsAre(2, 3, 5));
  EXPECT_THAT(starts(closed), ::testing::ElementsAre(mon(9), mon(9), mon(11)));
}

TEST(CloseShortGaps, OverlappingEntriesKeepTheirStarts) {
  const std::vector<Entry> entries = {entry(1, mon(9), mon(12)), entry(2, mon(10), mon(11)),
                                      entry(3, mon(11, 30), mon(12, 30)),
                                      entry(4, mon(12, 0, 30), mon(13))};
  // Entry 2 lies inside entry 1, and entries 3 and 4 begin before the latest end so far (12:00,
  // then 12:30). An overlap is left as it is, so no start moves.
  const std::vector<Entry> closed = close_short_gaps(entries, mon(14), 60);
  EXPECT_THAT(starts(closed), ::testing::ElementsAre(mon(9), mon(10), mon(11, 30), mon(12, 0, 30)));
  // Without entry 3, entry 4 follows the latest end (12:00), not entry 2's end.
  const std::vector<Entry> without_3 =
      close_short_gaps(std::vector<Entry>{entries[0], entries[1], entries[3]}, mon(14), 60);
  // Entry 4's 30 s gap is measured from 12:00, the end of entry 1, although entry 2 started later
  // and ended at 11:00.
  EXPECT_THAT(starts(without_3), ::testing::ElementsAre(mon(9), mon(10), mon(12)));
}

TEST(CloseShortGaps, ChainsShortGaps) {
  const std::vector<Entry> entries = {entry(1, mon(9), mon(10)),
                                      entry(2, mon(10, 0, 30), mon(10, 10)),
                                      entry(3, mon(10, 10, 40), mon(11))};
  // Each moved entry becomes the predecessor of the next: entry 2 moves from 10:00:30 to 10:00,
  // then entry 3's 40 s gap after entry 2's 10:10 end closes too.
  EXPECT_THAT(starts(close_short_gaps(entries, mon(12), 60)),
              ::testing::ElementsAre(mon(9), mon(10), mon(10, 10)));
}

TEST(CloseShortGaps, NothingFollowsTheRunningEntry) {
  // The running entry ends at now; an entry after it is never pulled back.
  const int64_t now = mon(10);
  const std::vector<Entry> entries = {entry(1, mon(9), std::nullopt),
                                      entry(2, mon(10, 0, 30), mon(11))};
  // Entry 1 counts as ending at now, 10:00, and entry 2 at 10:00:30 is only 30 s later, yet it
  // keeps its start.
  EXPECT_THAT(starts(close_short_gaps(entries, now, 60)),
              ::testing::ElementsAre(mon(9), mon(10, 0, 30)));
  // A finished entry that ends together with the running one ends the "running" state.
  std::vector<Entry> with_equal_end = entries;
  with_equal_end.push_back(entry(3, mon(9, 30), mon(10)));
  // Entry 3 also ends at 10:00, so the latest end belongs to a finished entry and entry 2 moves
  // back to 10:00.
  EXPECT_THAT(starts(close_short_gaps(with_equal_end, now, 60)),
              ::testing::ElementsAre(mon(9), mon(9, 30), mon(10)));
  // A finished entry that ends later than now takes over the latest end.
  std::vector<Entry> later = entries;
  later[1] = entry(2, mon(9, 30), mon(10, 30));
  later.push_back(entry(3, mon(10, 31), mon(11)));
  // Entry 2 now ends at 10:30, after now; entry 3 starts exactly 60 s later and, with threshold
  // 60, moves back to 10:30.
  EXPECT_THAT(starts(close_short_gaps(later, now, 60)),
              ::testing::ElementsAre(mon(9), mon(9, 30), mon(10, 30)));
}

TEST(CloseShortGaps, ExtremeStampsDoNotOverflow) {
  const std::vector<Entry> entries = {entry(1, INT64_MIN, INT64_MIN + 10),
                                      entry(2, INT64_MAX - 10, INT64_MAX),
                                      entry(3, INT64_MIN + 5, std::nullopt)};
  // The running entry 3 ends at now, INT64_MAX, so entry 2 overlaps it and nothing moves; the
  // order 1, 3, 2 follows the starts.
  const std::vector<Entry> closed = close_short_gaps(entries, INT64_MAX, UINT32_MAX);
  EXPECT_THAT(ids(closed), ::testing::ElementsAre(1, 3, 2));
  EXPECT_THAT(starts(closed), ::testing::ElementsAre(INT64_MIN, INT64_MIN + 5, INT64_MAX - 10));
  const std::vector<Entry> far = {entry(1, INT64_MIN, INT64_MIN + 10),
                                  entry(2, INT64_MAX - 10, INT64_MAX)};
  // The distance from INT64_MIN + 10 to INT64_MAX - 10 does not fit in int64_t; with now 0 the
  // test expects neither start to move under the largest threshold.
  EXPECT_THAT(starts(close_short_gaps(far, 0, UINT32_MAX)),
              ::testing::ElementsAre(INT64_MIN, INT64_MAX - 10));
}

// ---- day_segments ----

DaySegment worked(int64_t start, int64_t end, std::optional<int64_t> task = std::nullopt) {
  // Segments list kind, task, start and end in that order; a gap never carries a task.
  return {Kind::Worked, task, start, end};
}
DaySegment gap(int64_t start, int64_t end) { return {Kind::Gap, std::nullopt, start, end}; }

TEST(DaySegments, GapsLieBetweenPiecesThatDoNotTouch) {
  const std::vector<Entry> entries = {entry(2, mon(10, 30), mon(11), 7), entry(1, mon(9), mon(10))};
  // Sorted by start: 09:00-10:00, a gap from 10:00 to 10:30, then the piece of task 7, whose task
  // id the segment keeps.
  EXPECT_THAT(day_segments(entries, kMonday, mon(12), berlin()),
              ::testing::ElementsAre(worked(mon(9), mon(10)), gap(mon(10), mon(10, 30)),
                                     worked(mon(10, 30), mon(11), 7)));
  const std::vector<Entry> touching = {entry(1, mon(9), mon(10)), entry(2, mon(10), mon(11))};
  // Pieces that touch at 10:00 get no zero-length gap between them.
  EXPECT_THAT(day_segments(touching, kMonday, mon(12), berlin()),
              ::testing::ElementsAre(worked(mon(9), mon(10)), worked(mon(10), mon(11))));
}

TEST(DaySegments, OverlappingPiecesAreBothShown) {
  const std::vector<Entry> entries = {entry(1, mon(9), mon(11)), entry(2, mon(10), mon(10, 30)),
                                      entry(3, mon(10), mon(10, 15)),
                                      entry(4, mon(11, 30), mon(12))};
  // Both pieces starting at 10:00 are listed, the one ending at 10:15 before the longer one. The
  // gap starts at 11:00, the latest end so far, not at 10:30.
  EXPECT_THAT(day_segments(entries, kMonday, mon(13), berlin()),
              ::testing::ElementsAre(worked(mon(9), mon(11)), worked(mon(10), mon(10, 15)),
                                     worked(mon(10), mon(10, 30)), gap(mon(11), mon(11, 30)),
                                     worked(mon(11, 30), mon(12))));
}

TEST(DaySegments, ClippedToTheLocalDay) {
  const LocalDate sunday = ymd(2024, 1, 14);
  const std::vector<Entry> entries = {entry(1, at(berlin(), sunday, 22), mon(1)),
                                      entry(2, mon(23), day(1, 2))};
  // The Sunday-evening entry is cut at Monday 00:00 and the night entry at Tuesday 00:00, and a
  // gap fills 01:00 to 23:00.
  EXPECT_THAT(day_segments(entries, kMonday, mon(12), berlin()),
              ::testing::ElementsAre(worked(mon(0), mon(1)), gap(mon(1), mon(23)),
                                     worked(mon(23), day(1, 0))));
}

TEST(DaySegments, RunningEntryEndsAtNowAndEmptyEntriesShowNothing) {
  const std::vector<Entry> entries = {entry(1, mon(9), std::nullopt), entry(2, mon(8), mon(8))};
  // The running entry is shown up to now, 09:30; the zero-length entry leaves no segment.
  EXPECT_THAT(day_segments(entries, kMonday, mon(9, 30), berlin()),
              ::testing::ElementsAre(worked(mon(9), mon(9, 30))));
  // Seen the next day, a running entry still counts up to now.
  EXPECT_THAT(day_segments(entries, *add_days(kMonday, 1), day(1, 3), berlin()),
              ::testing::ElementsAre(worked(day(1, 0), day(1, 3))));
  // With now equal to the running entry's start it has no length, so the day is empty; an empty
  // input gives an empty day as well.
  EXPECT_TRUE(day_segments(entries, kMonday, mon(9), berlin()).empty());
  EXPECT_TRUE(day_segments({}, kMonday, mon(9), berlin()).empty());
}

TEST(DaySegments, DaylightSavingDaysHave23And25Hours) {
  const struct {
    const date::time_zone* zone;
    LocalDate date;
    int64_t start;  // UTC
    int64_t seconds;
  } cases[] = {
      {berlin(), ymd(2024, 3, 31), at(date::locate_zone("UTC"), ymd(2024, 3, 30), 23), 82800},
      {berlin(), ymd(2024, 10, 27), at(date::locate_zone("UTC"), ymd(2024, 10, 26), 22), 90000},
      // Midnight does not exist: the day begins at 01:00 local time.
      {santiago(), ymd(2024, 9, 8), at(date::locate_zone("UTC"), ymd(2024, 9, 8), 4), 82800},
  };
  for (const auto& c : cases) {
    // now is set to the entry's start, five days back, but the entry has an end, so now does not
    // shorten it. Each day's single segment spans its real length in UTC seconds: 23 h = 82800 or
    // 25 h = 90000, starting at 04:00 UTC for the Santiago day.
    const int64_t from = c.start - 5 * 86400;
    const std::vector<Entry> entries = {entry(1, from, c.start + 5 * 86400)};
    EXPECT_THAT(day_segments(entries, c.date, from, c.zone),
                ::testing::ElementsAre(worked(c.start, c.start + c.seconds)))
        << c.date;
  }
}

TEST(DaySegments, ExtremeStampsAndDatesDoNotCrash) {
  const std::vector<Entry> entries = {entry(1, INT64_MIN, INT64_MAX),
                                      entry(2, INT64_MIN, std::nullopt),
                                      entry(3, INT64_MAX, INT64_MIN)};
  const int64_t start = mon(0);
  // Entry 1 and the running entry 2 both cover all of Monday and give one segment each; entry 3
  // ends before it starts and gives none.
  EXPECT_THAT(day_segments(entries, kMonday, INT64_MAX, berlin()),
              ::testing::ElementsAre(worked(start, day(1, 0)), worked(start, day(1, 0))));
  // The calendar's last day has no next date: it is empty.
  EXPECT_TRUE(day_segments(entries, year::max() / 12 / 31, INT64_MAX, berlin()).empty());
  // On the calendar's first day the wide entry still yields a segment, even with now at INT64_MIN.
  EXPECT_FALSE(day_segments(entries, year::min() / 1 / 1, INT64_MIN, berlin()).empty());
}

// ---- build_week_report ----

std::vector<Task> test_tasks() {
  // Tasks 1 and 2 in project 10, tasks 3 and 4 (archived) in project 20.
  return {Task{1, 10, "a", 0, false}, Task{2, 10, "b", 0, false}, Task{3, 20, "c", 0, false},
          Task{4, 20, "d", 0, true}};
}

using Totals = std::array<int64_t, 7>;

// The week's totals equal the groups' sums, which equal their rows' sums.
void expect_consistent(const WeekReport& report) {
  // Sums rows into group totals and groups into week totals day by day, and checks each stored
  // total against those sums; rows and description lines with zero seconds must not appear.
  Totals week{};
  for (const ReportGroup& group : report.groups) {
    Totals rows{};
    for (const ReportRow& row : group.rows) {
      int64_t total = 0;
      for (size_t i = 0; i < 7; ++i) {
        rows[i] += row.day_totals[i];
        total += row.day_totals[i];
      }
      EXPECT_EQ(row.total, total);
      EXPECT_GT(row.total, 0);
      for (const DescriptionTotal& d : row.descriptions) EXPECT_GT(d.seconds, 0);
    }
    EXPECT_EQ(group.day_totals, rows);
    int64_t total = 0;
    for (size_t i = 0; i < 7; ++i) {
      week[i] += rows[i];
      total += rows[i];
    }
    EXPECT_EQ(group.total, total);
  }
  EXPECT_EQ(report.day_totals, week);
  int64_t total = 0;
  for (int64_t v : week) total += v;
  EXPECT_EQ(report.total, total);
}

TEST(WeekReport, EntriesAreCutAtLocalMidnights) {
  const std::vector<Entry> entries = {
      entry(1, day(1, 23), day(2, 1), 1),                          // Tue 23:00 - Wed 01:00
      entry(2, at(berlin(), ymd(2024, 1, 14), 22), mon(2), 1),     // from the evening before
      entry(3, day(6, 23), at(berlin(), ymd(2024, 1, 22), 3), 1),  // into the next week
      entry(4, day(3, 10), day(3, 10), 1),                         // zero length
  };
  // now is Sunday 12:00. Monday gets 2 h from the entry of the evening before, Tuesday and
  // Wednesday 1 h each from the night entry, and Sunday 1 h from the entry running into next week,
  // 18000 s in all. All of it is task 1, so there is one group with one row.
  const WeekReport report = build_week_report(entries, test_tasks(), kMonday, day(6, 12), berlin());
  EXPECT_EQ(report.week_start, kMonday);
  EXPECT_EQ(report.day_totals, (Totals{7200, 3600, 3600, 0, 0, 0, 3600}));
  EXPECT_EQ(report.total, 18000);
  ASSERT_EQ(report.groups.size(), 1u);
  ASSERT_EQ(report.groups[0].rows.size(), 1u);
  EXPECT_EQ(report.groups[0].project_id, 10);
  EXPECT_EQ(report.groups[0].rows[0].task_id, 1);
  expect_consistent(report);
}

TEST(WeekReport, RunningEntryCountsUpToNow) {
  const std::vector<Entry> entries = {entry(1, mon(22), std::nullopt, 3)};
  // The entry runs from Monday 22:00 to now, Tuesday 02:00, and splits into 7200 s on each day.
  const WeekReport report = build_week_report(entries, test_tasks(), kMonday, day(1, 2), berlin());
  EXPECT_EQ(report.day_totals, (Totals{7200, 7200, 0, 0, 0, 0, 0}));
  expect_consistent(report);
}

TEST(WeekReport, DaylightSavingDays) {
  // A whole-week entry in the weeks of the spring and the autumn change.
  const struct {
    LocalDate week_start;
    Totals totals;
  } cases[] = {
      {ymd(2024, 3, 25), {86400, 86400, 86400, 86400, 86400, 86400, 82800}},
      {ymd(2024, 10, 21), {86400, 86400, 86400, 86400, 86400, 86400, 90000}},
  };
  for (const auto& c : cases) {
    // The entry starts an hour before the week and lasts nine days, so it covers all seven days;
    // it has no task and the task list is empty, yet it still counts. Each week's Sunday is the
    // clock-change day.
    const int64_t start = day_start_timestamp(c.week_start, berlin()) - 3600;
    const std::vector<Entry> entries = {entry(1, start, start + 9 * 86400)};
    const WeekReport report = build_week_report(entries, {}, c.week_start, start, berlin());
    EXPECT_EQ(report.day_totals, c.totals) << c.week_start;
    expect_consistent(report);
  }
}

TEST(WeekReport, DescriptionsTrimmedSummedAndOrdered) {
  const std::vector<Entry> entries = {
      entry(1, mon(9), mon(10), 1, " Write "),    entry(2, mon(10), mon(10, 30), 1, "Write"),
      entry(3, mon(11), mon(11, 30), 1, "   "),   entry(4, mon(12), mon(12, 30), 1, "write"),
      entry(5, mon(13), mon(13, 30), 1, "Read"),  entry(6, mon(14), mon(14, 10), 2, "Write"),
      entry(7, mon(15), mon(15, 30), 1, "Zebra"),
  };
  // " Write " and "Write" merge after trimming into 5400 s, while "write" stays a line of its own
  // because the match is case-sensitive. Among the 1800 s lines, uppercase sorts before lowercase
  // in byte order: Read, Zebra, write.
  const WeekReport report = build_week_report(entries, test_tasks(), kMonday, mon(18), berlin());
  ASSERT_EQ(report.groups.size(), 1u);
  const ReportGroup& group = report.groups[0];
  ASSERT_EQ(group.rows.size(), 2u);
  EXPECT_EQ(group.rows[0].task_id, 1);
  // The blank description counts in the row, not in a line; equal seconds in byte order.
  EXPECT_EQ(group.rows[0].total, 5400 + 1800 * 4);
  EXPECT_THAT(
      group.rows[0].descriptions,
      ::testing::ElementsAre(DescriptionTotal{"Write", 5400}, DescriptionTotal{"Read", 1800},
                             DescriptionTotal{"Zebra", 1800}, DescriptionTotal{"write", 1800}));
  EXPECT_EQ(group.rows[1].task_id, 2);
  // Task 2 keeps its own "Write" line, because descriptions are summed per row, not across the
  // group.
  EXPECT_THAT(group.rows[1].descriptions, ::testing::ElementsAre(DescriptionTotal{"Write", 600}));
  expect_consistent(report);
}

TEST(WeekReport, GroupsAndRowsOrderedByTotalThenNoneThenId) {
  const std::vector<Entry> entries = {
      entry(1, mon(9), mon(10), 3),              // project 20: 3600
      entry(2, mon(10), mon(11), 1),             // project 10, task 1: 3600
      entry(3, mon(11), mon(12), std::nullopt),  // no project, no task: 3600
      entry(4, mon(12), mon(13), 99),            // unknown task: no project, 3600
      entry(5, mon(13), mon(14), 4),             // archived task of project 20
      entry(6, day(1, 9), day(1, 11), 2),        // project 10, task 2: 7200
  };
  // Project 10 sums 3600 + 7200. The no-project group holds the entry without a task and the one
  // with unknown task 99. Project 20 holds task 3 and archived task 4, so archived tasks still
  // count.
  const WeekReport report = build_week_report(entries, test_tasks(), kMonday, day(2, 0), berlin());
  ASSERT_EQ(report.groups.size(), 3u);
  EXPECT_EQ(report.groups[0].project_id, 10);  // 10800
  EXPECT_EQ(report.groups[0].total, 10800);
  // Equal totals (7200): the group without a project first.
  EXPECT_EQ(report.groups[1].project_id, std::nullopt);
  EXPECT_EQ(report.groups[2].project_id, 20);
  ASSERT_EQ(report.groups[0].rows.size(), 2u);
  // Rows follow their totals, largest first: task 2 with 7200 before task 1 with 3600.
  EXPECT_EQ(report.groups[0].rows[0].task_id, 2);
  EXPECT_EQ(report.groups[0].rows[1].task_id, 1);
  // Equal rows: no task first.
  ASSERT_EQ(report.groups[1].rows.size(), 2u);
  EXPECT_EQ(report.groups[1].rows[0].task_id, std::nullopt);
  EXPECT_EQ(report.groups[1].rows[1].task_id, 99);
  // Equal rows of one project: ascending task ids.
  ASSERT_EQ(report.groups[2].rows.size(), 2u);
  EXPECT_EQ(report.groups[2].rows[0].task_id, 3);
  EXPECT_EQ(report.groups[2].rows[1].task_id, 4);
  expect_consistent(report);
}

TEST(WeekReport, EmptyWeek) {
  // No entries give no groups and all-zero totals, while week_start is still set.
  const WeekReport report = build_week_report({}, test_tasks(), kMonday, mon(12), berlin());
  EXPECT_TRUE(report.groups.empty());
  EXPECT_EQ(report.day_totals, Totals{});
  EXPECT_EQ(report.total, 0);
  EXPECT_EQ(report.week_start, kMonday);
  // Entries outside the week add nothing.
  const std::vector<Entry> outside = {entry(1, day(7, 9), day(7, 10), 1),
                                      entry(2, day(-1, 9), day(-1, 10), 1)};
  EXPECT_TRUE(build_week_report(outside, test_tasks(), kMonday, mon(12), berlin()).groups.empty());
}

TEST(WeekReport, ExtremeStampsAndWeeksDoNotCrash) {
  const std::vector<Entry> entries = {entry(1, INT64_MIN, INT64_MAX, 1),
                                      entry(2, INT64_MIN, std::nullopt, 2),
                                      entry(3, INT64_MAX, INT64_MIN, 3)};
  const WeekReport report = build_week_report(entries, test_tasks(), kMonday, INT64_MAX, berlin());
  // Entries 1 and 2 each cover the whole week, 7 × 86400 s with no clock change in January, and
  // entry 3's reversed times add nothing.
  EXPECT_EQ(report.total, 2 * 7 * 86400);
  expect_consistent(report);
  // At the end of the calendar the days that do not exist are empty.
  const WeekReport last =
      build_week_report(entries, test_tasks(), year::max() / 12 / 28, INT64_MAX, berlin());
  // The week from year::max() December 28 runs past the calendar's last day; the missing days
  // count 0 while the first day still counts.
  EXPECT_EQ(last.day_totals[6], 0);
  EXPECT_GT(last.day_totals[0], 0);
  expect_consistent(last);
  // Only checks that the week at the calendar's start is computed without crashing; the result is
  // not examined.
  build_week_report(entries, test_tasks(), year::min() / 1 / 1, INT64_MIN, berlin());
}

}  // namespace
}  // namespace tolva

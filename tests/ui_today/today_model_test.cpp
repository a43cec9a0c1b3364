// The Today page's computations: groups, totals, the day bar, row texts, the
// dashboard and the seven-day chart.
#include "ui/today/today_model.h"

#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "support/local_time.h"

namespace tolva::today {
namespace {

using namespace date;

using test::berlin;

// Converts a wall-clock time in the Berlin zone to a timestamp through test::berlin_ts; hour,
// minute and second default to zero, so at(2024, 3, 6) is that day's midnight there and every
// later time in the tests is measured against it.
int64_t at(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return test::berlin_ts(y, m, d, h, mi, s);
}
// Calendar date without a time, used wherever the model compares or labels whole days rather than
// instants.
LocalDate day(int y, unsigned m, unsigned d) { return test::ymd(y, m, d); }

// Fills the Entry aggregate in the order id, description, task, start, end; an end of std::nullopt
// makes the entry a running one, and the description defaults to "work" so only tests that look at
// texts need to pass one.
Entry entry(int64_t id, int64_t start, std::optional<int64_t> end,
            std::optional<int64_t> task = std::nullopt, std::string description = "work") {
  return Entry{id, std::move(description), task, start, end};
}

// The list's days with their totals, as the list works them out: the days
// of the list, and what the closed list adds to each.
struct ShownDay {
  // Day the group is headed by, as day_shapes chose it from each entry's start.
  LocalDate date;
  // Positions in the list passed to shown_days, not entry ids, so {1, 2} means the second and
  // third entries of that vector.
  std::vector<size_t> rows;
  // Seconds of the closed list that fall inside this day's bounds, which can include time from
  // entries grouped under another day.
  int64_t total = 0;
};
// Builds groups from the list but takes totals from the closed list, so a group's total may count
// parts of entries shown in a neighbouring group; the pairing by index only holds because
// day_overlaps returns one total per bounds element, in the same order as the shapes.
std::vector<ShownDay> shown_days(const std::vector<Entry>& list, const std::vector<Entry>& closed,
                                 int64_t now) {
  // Groups are worked out in the Berlin zone, so the midnight splits below follow that zone's
  // calendar and daylight-saving changes.
  const std::vector<DayShape> shapes = day_shapes(list, berlin());
  std::vector<DayBounds> bounds;
  for (const DayShape& d : shapes) bounds.push_back(d.bounds);
  // now matters only for running entries in closed, whose time is counted up to it.
  const DayOverlaps overlaps = day_overlaps(bounds, closed, now);
  std::vector<ShownDay> out;
  for (size_t i = 0; i < shapes.size(); ++i)
    out.push_back({shapes[i].date, shapes[i].rows, overlaps.totals[i]});
  return out;
}

// Language is global state set by apply_language, so it is reset to English before and after each
// test; otherwise a test that switches to German would change the expected texts of the ones after
// it.
class TodayModel : public ::testing::Test {
 protected:
  void SetUp() override { apply_language(Language::En); }
  void TearDown() override { apply_language(Language::En); }
};

// Each wide case leaves exactly 840 beside the sidebar (1040 - 200, 1056 - 216, 888 - 48), and one
// less pixel hides the dashboard, so the rule is the room left once the sidebar is taken away.
TEST_F(TodayModel, DashboardShowsFromTheWidthThatLeavesRoomForTheMainColumn) {
  // Sidebar widths as kit::Sidebar::width_for gives them: expanded 200, in German 216,
  // collapsed 48.
  struct Case {
    int sidebar;
    double width;
    bool wide;
  } cases[] = {
      {200, 1040, true},  {200, 1039, false}, {216, 1056, true},
      {216, 1055, false}, {48, 888, true},    {48, 887, false},
  };
  for (const Case& c : cases) {
    // The width and sidebar are streamed into the failure message because the loop runs six cases
    // under one test name.
    EXPECT_EQ(dashboard_fits(c.width, c.sidebar), c.wide) << c.width << " sidebar=" << c.sidebar;
  }
}

TEST_F(TodayModel, OnlyTextBeyondWhiteSpaceSearches) {
  // An empty string and one of only tab, spaces and a no-break space both count as no search; text
  // with a letter counts even when it has spaces around it.
  EXPECT_FALSE(is_searching(""));
  EXPECT_FALSE(is_searching("   \t\u00a0"));
  EXPECT_TRUE(is_searching(" a "));
}

// Entry 3 runs from 22:00 on 5 March to 01:30 on 6 March: it is listed under 5 March by its start,
// yet its 90 minutes after midnight go into 6 March's total (3600 + 5400), while 5 March gets only
// its two hours before midnight plus entry 2's hour (3600 + 7200).
TEST_F(TodayModel, EntriesGroupByStartDayAndTotalsCountEveryOverlap) {
  // Newest first, as the Tracker lists them.
  std::vector<Entry> list = {
      entry(4, at(2024, 3, 6, 9), at(2024, 3, 6, 10)),
      entry(3, at(2024, 3, 5, 22), at(2024, 3, 6, 1, 30)),
      entry(2, at(2024, 3, 5, 10), at(2024, 3, 5, 11)),
      entry(1, at(2024, 3, 3, 8), at(2024, 3, 3, 8, 30)),
  };
  // The same list is passed as list and closed, so no gap closing takes part and the totals come
  // from the raw start and end times.
  auto groups = shown_days(list, list, at(2024, 3, 6, 12));
  // Only three groups: 4 March has no entry starting on it, so it gets no group even though it
  // lies between two days that do.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].date, day(2024, 3, 6));
  EXPECT_EQ(groups[0].rows, (std::vector<size_t>{0}));
  EXPECT_EQ(groups[0].total, 3600 + 5400);  // the 1h 30 after midnight counts here
  EXPECT_EQ(groups[1].date, day(2024, 3, 5));
  EXPECT_EQ(groups[1].rows, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(groups[1].total, 3600 + 7200);
  EXPECT_EQ(groups[2].total, 1800);
}

// At 02:00 the entry running since 22:00 the evening before gives 2h to 5 March (up to midnight)
// and 2h to 6 March (from midnight to now), the latter plus the 10-minute entry, while its own
// elapsed time stays the whole 4h.
TEST_F(TodayModel, RunningEntryFromYesterdayCountsUpToMidnightThenFromMidnight) {
  int64_t now = at(2024, 3, 6, 2);
  std::vector<Entry> list = {entry(2, at(2024, 3, 6, 0, 30), at(2024, 3, 6, 0, 40)),
                             entry(1, at(2024, 3, 5, 22), std::nullopt)};
  // Overlapping entries are never moved, so the list is its own closed list.
  auto closed = close_short_gaps(list, now, 60);
  // The running entry starts on 5 March and so heads the second group, even though it is still
  // counting on 6 March.
  auto groups = shown_days(list, closed, now);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].total, 2 * 3600 + 600);
  EXPECT_EQ(groups[1].total, 2 * 3600);
  // running_elapsed measures the running entry across both days, from 22:00 to now, not only the
  // part that falls today.
  EXPECT_EQ(running_elapsed(list[1], closed, now), 4 * 3600);
}

// All labels are relative to 10 March 2026: dates in 2026 drop the year, while 2027, 2025 and 1970
// show it, both before and after today; each language orders weekday, day, month and year in its
// own way.
TEST_F(TodayModel, DaysOfAnotherYearShowTheirYear) {
  struct Case {
    LocalDate date;
    Language language;
    const char* label;
  } cases[] = {
      {day(2026, 12, 31), Language::En, "Thu 31 Dec"},
      {day(2027, 1, 1), Language::En, "Fri 1 Jan 2027"},
      {day(2035, 8, 12), Language::En, "Sun 12 Aug 2035"},
      {day(2025, 12, 31), Language::En, "Wed 31 Dec 2025"},
      {day(1970, 1, 1), Language::En, "Thu 1 Jan 1970"},
      {day(2035, 8, 12), Language::De, "So, 12. Aug. 2035"},
      {day(2035, 8, 12), Language::Fr, "dim. 12 ao\u00fbt 2035"},
      {day(2035, 8, 12), Language::Es, "dom, 12 ago 2035"},
  };
  for (const Case& c : cases) {
    // Switching language inside the loop is left in place between cases; TearDown restores English
    // afterwards.
    apply_language(c.language);
    EXPECT_EQ(day_label(c.date, day(2026, 3, 10)), c.label);
  }
}

// The epoch's day heads the group of an entry whose start the calendar
// cannot hold; the list puts it before today (start 9e15) or after the
// oldest day (start -9e15), and no day's total may depend on where.
TEST_F(TodayModel, DayOverlapsDoNotDependOnTheOrderOfTheDays) {
  const int64_t now = at(2026, 3, 10, 17);
  // Bounds are built directly here, without entries, so the same days can be passed to
  // day_overlaps in any order.
  const DayBounds epoch = day_bounds(day(1970, 1, 1), berlin());
  const DayBounds today = day_bounds(day(2026, 3, 10), berlin());
  const DayBounds yesterday = day_bounds(day(2026, 3, 9), berlin());
  // Closed lists come sorted by start.
  const std::vector<Entry> closed = {
      entry(5, at(2026, 3, 9, 9), at(2026, 3, 9, 10)),
      entry(6, at(2026, 3, 9, 23), at(2026, 3, 10, 1)),
      entry(7, at(2026, 3, 10, 8), at(2026, 3, 10, 12, 34)),
      entry(8, 9000000000000000, 9000000000003600),
  };
  struct Case {
    std::vector<DayBounds> days;
    std::vector<int64_t> totals;
  } cases[] = {
      {{epoch, today, yesterday}, {0, 5 * 3600 + 34 * 60, 2 * 3600}},
      {{today, yesterday, epoch}, {5 * 3600 + 34 * 60, 2 * 3600, 0}},
      {{epoch, today, yesterday, epoch}, {0, 5 * 3600 + 34 * 60, 2 * 3600, 0}},
      {{today, epoch, yesterday}, {5 * 3600 + 34 * 60, 0, 2 * 3600}},
  };
  for (const Case& c : cases) {
    // Each case uses the same closed list; only the order of the days changes, and each total must
    // follow its own day, including a day listed twice.
    const DayOverlaps o = day_overlaps(c.days, closed, now);
    EXPECT_EQ(o.totals, c.totals);
    // positions[i] lists indices into closed for the entries counted on day i; summing
    // seconds_within over them must give totals[i], so the two results of day_overlaps agree with
    // each other.
    for (size_t i = 0; i < c.days.size(); ++i) {
      int64_t sum = 0;
      for (size_t k : o.positions[i]) sum += seconds_within(closed[k], c.days[i], now);
      EXPECT_EQ(sum, c.totals[i]) << i;
    }
  }
  // The groups of such a list, and what their totals are.
  const std::vector<Entry> list = {closed[3], closed[2], closed[1], closed[0]};
  const std::vector<ShownDay> groups = shown_days(list, closed, now);
  // Three groups: the epoch for entry 8, today for entry 7, and yesterday for entries 6 and 5,
  // since entry 6 starts on 9 March.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].date, day(1970, 1, 1));
  EXPECT_EQ(groups[0].total, 0);
  EXPECT_EQ(groups[1].date, day(2026, 3, 10));
  // Today's total still includes the hour of entry 6 after midnight, although entry 6 is grouped
  // under yesterday.
  EXPECT_EQ(groups[1].total, 5 * 3600 + 34 * 60);
}

// Two days back and more give the weekday, day and month; 1999 differs from today's year, so the
// year is added.
TEST_F(TodayModel, DayLabelsNameTodayYesterdayAndOtherDates) {
  LocalDate today = day(2024, 3, 7);
  EXPECT_EQ(day_label(day(2024, 3, 7), today), "Today");
  EXPECT_EQ(day_label(day(2024, 3, 6), today), "Yesterday");
  EXPECT_EQ(day_label(day(2024, 3, 5), today), "Tue 5 Mar");
  EXPECT_EQ(day_label(day(1999, 12, 31), today), "Fri 31 Dec 1999");
  apply_language(Language::De);
  // German texts are checked against the translation keys rather than hard-coded words, and the
  // second check proves the English text is no longer used.
  EXPECT_EQ(day_label(day(2024, 3, 6), today), translate_key("date.yesterday"));
  EXPECT_NE(day_label(day(2024, 3, 6), today), "Yesterday");
  // 5 March 2024 is a Tuesday and weekday_name is given 1 for it; the day is passed as the plain
  // number "5".
  EXPECT_EQ(day_label(day(2024, 3, 5), today),
            translate_key("date.day", {{"weekday", weekday_name(1)},
                                       {"day", "5"},
                                       {"month", month_name(day(2024, 3, 5))}}));
}

// Work from 07:30 to 19:10 widens the 8 to 18 window to whole hours, 7 to 20; work inside it
// leaves it alone, as does no work; an entry from the day before pulls the start to 0, one running
// past midnight pushes the end to 24.
TEST_F(TodayModel, BarCoversTheSettingsHoursWidenedToWholeHoursAroundTheWork) {
  LocalDate d = day(2024, 3, 5);
  DayBounds b = day_bounds(d, berlin());
  struct Case {
    std::vector<Entry> entries;
    uint32_t from, to;
  } cases[] = {
      {{entry(1, at(2024, 3, 5, 7, 30), at(2024, 3, 5, 19, 10))}, 7, 20},
      {{entry(1, at(2024, 3, 5, 10), at(2024, 3, 5, 11))}, 8, 18},
      {{}, 8, 18},
      {{entry(1, at(2024, 3, 4, 22), at(2024, 3, 5, 1))}, 0, 18},
      {{entry(1, at(2024, 3, 5, 17), at(2024, 3, 6, 2))}, 8, 24},
  };
  for (const Case& c : cases) {
    // The fourth argument is now, set two days after the day, so every case here is finished work.
    auto segs = day_segments(c.entries, d, at(2024, 3, 7), berlin());
    BarWindow w = bar_window(segs, b, 8, 18);
    EXPECT_EQ(w.from_hour, c.from);
    EXPECT_EQ(w.to_hour, c.to);
    EXPECT_EQ(w.start, b.start + c.from * 3600);
    // The end is capped at the day's end, which only matters when to_hour is 24 on a day shorter
    // than 24 hours.
    EXPECT_EQ(w.end, std::min<int64_t>(b.start + c.to * 3600, b.end));
  }
}

// With the window 8 to 18, the bar spans 10 hours: the 10:00 to 11:00 entry sits at (10 - 8) / 10
// = 0.2 with width 0.1, and the untracked 11:00 to 11:30 between the entries becomes a gap piece
// at 0.3 with width 0.05.
TEST_F(TodayModel, PiecesSitAtTheirFractionOfTheBar) {
  LocalDate d = day(2024, 3, 5);
  std::vector<Entry> entries = {entry(1, at(2024, 3, 5, 10), at(2024, 3, 5, 11), 7),
                                entry(2, at(2024, 3, 5, 11, 30), at(2024, 3, 5, 12))};
  auto segs = day_segments(entries, d, at(2024, 3, 7), berlin());
  BarWindow w = bar_window(segs, day_bounds(d, berlin()), 8, 18);
  auto pieces = bar_pieces(segs, w);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_FLOAT_EQ(pieces[0].left, 0.2f);
  EXPECT_FLOAT_EQ(pieces[0].width, 0.1f);
  EXPECT_EQ(pieces[0].task_id, 7);
  EXPECT_TRUE(pieces[1].gap);
  EXPECT_FLOAT_EQ(pieces[1].left, 0.3f);
  EXPECT_FLOAT_EQ(pieces[1].width, 0.05f);
  // The second entry was made without a task, so its piece carries no task id.
  EXPECT_FALSE(pieces[2].task_id.has_value());
  // breaks_of sums only the gap segments: the half hour between the two entries.
  EXPECT_EQ(breaks_of(segs), 1800);
}

TEST_F(TodayModel, BarEndsAtTheDaysEndOnDaylightSavingDays) {
  // Clocks go back on 2024-10-27: the day has 25 hours, the bar at most 24.
  DayBounds back = day_bounds(day(2024, 10, 27), berlin());
  // Clocks going back make the day 25 hours long in Berlin.
  EXPECT_EQ(back.end - back.start, 25 * 3600);
  std::vector<Entry> late = {entry(1, at(2024, 10, 27, 20), at(2024, 10, 28, 0, 30))};
  auto segs = day_segments(late, day(2024, 10, 27), at(2024, 11, 1), berlin());
  BarWindow w = bar_window(segs, back, 8, 18);
  // Work ending at 00:30 the next day pushes to_hour to 24, which is one hour before this long
  // day's end, so the bar stops at start plus 24h rather than at the day's end.
  EXPECT_EQ(w.end, back.start + 24 * 3600);
  // Clocks go forward on 2024-03-31: the bar ends at the next day's start.
  DayBounds fwd = day_bounds(day(2024, 3, 31), berlin());
  std::vector<Entry> lateSpring = {entry(1, at(2024, 3, 31, 20), at(2024, 4, 1, 0, 30))};
  segs = day_segments(lateSpring, day(2024, 3, 31), at(2024, 4, 2), berlin());
  w = bar_window(segs, fwd, 8, 18);
  // On the 23-hour day, start plus 24h would pass the next midnight, so the cap at the day's end
  // takes over.
  EXPECT_EQ(w.end, fwd.end);
  // The span is the window's length in seconds: from 08:00 to the day's end, 23h - 8h = 15h.
  EXPECT_EQ(w.span, static_cast<float>(23 * 3600 - 8 * 3600));
}

TEST_F(TodayModel, BarWithoutLengthHasPiecesWithoutWidth) {
  // A default BarWindow has span 0, which the pieces must turn into zero position and width.
  BarWindow w;  // span 0
  // The segment's start and end of 10 and 20 lie outside any real window; only the result for a
  // zero span is checked.
  std::vector<DaySegment> segs = {DaySegment{DaySegment::Kind::Worked, std::nullopt, 10, 20}};
  auto pieces = bar_pieces(segs, w);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].left, 0.0f);
  EXPECT_EQ(pieces[0].width, 0.0f);
}

TEST_F(TodayModel, SegmentIdsAndTips) {
  // Day numbers count from 1 for 1 January of year 1, so 1970-01-01 is day 719163; the view uses
  // them in object names such as "day-<number>".
  EXPECT_EQ(day_number(day(1, 1, 1)), 1);
  EXPECT_EQ(day_number(day(1, 1, 2)), 2);
  EXPECT_EQ(day_number(day(1970, 1, 1)), 719163);
  // A worked piece of task 3 from 09:00 to 10:05; the trailing zeros are the position and width,
  // which the tip does not use.
  BarPiece worked{false, 3, at(2024, 3, 5, 9), at(2024, 3, 5, 10, 5), 0, 0};
  auto label = [](std::optional<int64_t> id) -> std::optional<std::string> {
    if (id == 3) return "Writing \u203a Book";
    return std::nullopt;
  };
  // The tip joins the task label, the duration (1h 05) and the 24-hour range, since the
  // twelve-hour flag is false here.
  EXPECT_EQ(segment_tip(worked, label, false, berlin()),
            "Writing \u203a Book: 1h 05 (09:00\u201310:05)");
  BarPiece gap{true, std::nullopt, at(2024, 3, 5, 12), at(2024, 3, 5, 12, 30), 0, 0};
  // A gap piece is labelled as an untracked break whatever its task, and the true flag switches
  // the range to the twelve-hour form.
  EXPECT_EQ(segment_tip(gap, label, true, berlin()),
            "Break (untracked): 30m (12:00 PM\u201312:30 PM)");
  BarPiece unknown{false, 99, at(2024, 3, 5, 9), at(2024, 3, 5, 9, 1), 0, 0};
  // Task 99 has no label from the callback, so the tip falls back to "No task".
  EXPECT_EQ(segment_tip(unknown, label, false, berlin()), "No task: 1m (09:00\u201309:01)");
}

// Past midnight the range gains "+1d" or "+2d" for the days crossed; durations stay in hours and
// minutes even beyond a day (27h 00); below an hour only minutes show (59m).
TEST_F(TodayModel, EntryTimesShowRangesDurationsAndTransitions) {
  int64_t now = at(2024, 3, 10, 12);
  struct Case {
    Entry e;
    int64_t shown_start;
    bool twelve;
    std::string range, duration, tip;
  } cases[] = {
      {entry(1, at(2024, 3, 5, 22), at(2024, 3, 6, 1, 30)), at(2024, 3, 5, 22), false,
       "22:00\u201301:30 +1d", "3h 30", ""},
      {entry(1, at(2024, 3, 5, 22), at(2024, 3, 7, 1)), at(2024, 3, 5, 22), false,
       "22:00\u201301:00 +2d", "27h 00", ""},
      {entry(1, at(2024, 3, 5, 23), at(2024, 3, 6, 0)), at(2024, 3, 5, 23), false,
       "23:00\u201300:00 +1d", "1h 00", ""},
      {entry(1, at(2024, 3, 10, 9), std::nullopt), at(2024, 3, 10, 9), false, "09:00\u2013now",
       "3h 00", ""},
      {entry(1, at(2024, 3, 5, 10, 0, 45), at(2024, 3, 5, 11)), at(2024, 3, 5, 10), false,
       "10:00\u201311:00", "1h 00", "Includes 45 s of transition time before this entry."},
      {entry(1, at(2024, 3, 5, 9, 5), at(2024, 3, 5, 17, 30)), at(2024, 3, 5, 9, 5), true,
       "9:05 AM\u20135:30 PM", "8h 25", ""},
      {entry(1, at(2024, 3, 5, 9), at(2024, 3, 5, 9, 59)), at(2024, 3, 5, 9), false,
       "09:00\u201309:59", "59m", ""},
      {entry(1, at(2024, 3, 5, 9), at(2024, 3, 5, 10, 1)), at(2024, 3, 5, 9), false,
       "09:00\u201310:01", "1h 01", ""},
      // The clock was set back: the entry starts after now and counts as 0.
      {entry(1, at(2024, 3, 11, 9), std::nullopt), at(2024, 3, 11, 9), false, "09:00\u2013now",
       "0m", ""},
  };
  for (const Case& c : cases) {
    // shown_start is passed apart from the entry, so the range and duration follow it while the
    // tip reports how far it lies before the entry's own start.
    EntryTimes t = entry_times(c.e, c.shown_start, now, c.twelve, berlin());
    EXPECT_EQ(t.range, c.range);
    EXPECT_EQ(t.duration, c.duration) << c.range;
    EXPECT_EQ(t.tip, c.tip) << c.range;
  }
  EntryTimes moved = entry_times(entry(1, at(2024, 3, 5, 10, 0, 45), at(2024, 3, 5, 11)),
                                 at(2024, 3, 5, 10), now, false, berlin());
  // seconds is 11:00 minus the shown start, 3600, and transition the entry's start minus the shown
  // start, 45.
  EXPECT_EQ(moved.seconds, 3600);
  EXPECT_EQ(moved.transition, 45);
}

// The parts are joined with commas in the order description, task, range, duration; an empty task
// is left out rather than leaving an empty part, and a running row adds the running word and turns
// the duration into time so far.
TEST_F(TodayModel, RowNamesSayWhatTheRowShowsAndThatItRuns) {
  struct Case {
    std::string description, task, range, duration;
    bool running;
    Language language;
    std::string name;
  } cases[] = {
      {"Email", "Internal \u203a Admin", "11:46\u201313:32", "1h 46", false, Language::En,
       "Email, Internal \u203a Admin, 11:46\u201313:32, 1h 46"},
      {"No description", "", "22:00\u201300:30 +1d", "2h 30", false, Language::En,
       "No description, 22:00\u201300:30 +1d, 2h 30"},
      {"Call", "", "9:05 AM\u2013now", "5m", true, Language::En,
       "Call, 9:05 AM\u2013now, Running, 5m so far"},
      {"Anruf", "Kunde \u203a Support", "09:05\u2013jetzt", "5 min", true, Language::De,
       "Anruf, Kunde \u203a Support, 09:05\u2013jetzt, L\u00e4uft, bisher 5 min"},
  };
  for (const Case& c : cases) {
    apply_language(c.language);
    EXPECT_EQ(entry_row_name(c.description, c.task, c.range, c.duration, c.running), c.name);
  }
}

TEST_F(TodayModel, RunningTimeIncludesTheClosedGapBeforeIt) {
  int64_t now = at(2024, 3, 5, 11);
  std::vector<Entry> recent = {entry(2, at(2024, 3, 5, 10, 0, 40), std::nullopt),
                               entry(1, at(2024, 3, 5, 9), at(2024, 3, 5, 10))};
  auto closed = close_short_gaps(recent, now, 60);
  // The 40 s between the finished entry's end at 10:00 and the running entry's start lie under the
  // 60 s passed to close_short_gaps, so they are added to the running time.
  EXPECT_EQ(running_elapsed(recent[0], closed, now), now - recent[0].start_ts + 40);
  // With no running entry there is nothing elapsed.
  EXPECT_EQ(running_elapsed(std::nullopt, closed, now), 0);
}

// With three rows, moving up from no highlight lands on the last row and moving down lands on the
// first; moving past either end returns to no highlight rather than wrapping.
TEST_F(TodayModel, HighlightMovesAndFallsOffTheEnds) {
  struct Case {
    std::optional<size_t> from;
    int dir;
    std::optional<size_t> to;
  } cases[] = {
      {std::nullopt, -1, 2}, {0, -1, std::nullopt}, {2, -1, 1},
      {std::nullopt, 1, 0},  {2, 1, std::nullopt},  {0, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(move_highlight(c.from, 3, c.dir), c.to);
  // With no rows there is nothing to highlight in either direction.
  EXPECT_EQ(move_highlight(std::nullopt, 0, 1), std::nullopt);
}

TEST_F(TodayModel, OnlyActiveTasksOfActiveProjectsAreUsable) {
  // Project 2's flag is set, which is what makes its task 12 unusable below.
  std::vector<Project> projects = {{1, "Writing", false}, {2, "Old", true}};
  std::vector<Task> tasks = {{10, 1, "Book", 0x112233, false},
                             {11, 1, "Gone", 0x112233, true},
                             {12, 2, "Inside old", 0x112233, false},
                             {13, 99, "Orphan", 0x112233, false}};
  // Only task 10 passes: task 11 has its own flag set, task 12 sits in project 2, task 13 names a
  // project not in the list, task 14 is unknown, and no task at all is never usable.
  EXPECT_TRUE(task_usable(10, tasks, projects));
  EXPECT_FALSE(task_usable(11, tasks, projects));
  EXPECT_FALSE(task_usable(12, tasks, projects));
  EXPECT_FALSE(task_usable(13, tasks, projects));
  EXPECT_FALSE(task_usable(14, tasks, projects));
  EXPECT_FALSE(task_usable(std::nullopt, tasks, projects));
  // task_color ignores the flags and answers for any known task, here the flagged task 11, but has
  // nothing for an unknown id.
  EXPECT_EQ(task_color(11, tasks), 0x112233u);
  EXPECT_EQ(task_color(14, tasks), std::nullopt);
}

struct DashboardCase {
  // Seconds worked today, from one entry starting at 08:00.
  int64_t worked;
  // Daily target in minutes; 480 is 8 hours.
  uint32_t target_minutes;
  // Percent of the target, capped at 100.
  float progress;
  std::string balance;
};

// 5h of an 8h target is 62.5% with 3h to go; 8h 10 caps at 100% and reports 10m over; exactly the
// target reads "0m over the target"; with a zero target any work is over it.
TEST_F(TodayModel, DashboardComparesWorkedTimeWithTheTarget) {
  LocalDate today = day(2024, 3, 6);
  DashboardCase cases[] = {
      {5 * 3600, 480, 62.5f, "3h 00 to go"},
      {8 * 3600 + 600, 480, 100.0f, "10m over the target"},
      {8 * 3600, 480, 100.0f, "0m over the target"},
      {0, 480, 0.0f, "8h 00 to go"},
      {3600, 0, 100.0f, "1h 00 over the target"},
  };
  for (const DashboardCase& c : cases) {
    std::vector<Entry> closed;
    // A zero worked case adds no entry at all, so the dashboard is also checked with an empty
    // closed list.
    if (c.worked > 0) closed.push_back(entry(1, at(2024, 3, 6, 8), at(2024, 3, 6, 8) + c.worked));
    // now is 23:00, after every entry in these cases ends, so no running time adds to the worked
    // seconds.
    DashboardInput in{today,   at(2024, 3, 6, 23), c.target_minutes, 31, &closed, nullptr, {},
                      berlin()};
    Dashboard d = dashboard(in);
    EXPECT_FLOAT_EQ(d.progress, c.progress) << c.balance;
    EXPECT_EQ(d.balance_text, c.balance);
    // reached is true from the target on, including exactly at it and for any work against a zero
    // target.
    EXPECT_EQ(d.reached, c.worked >= int64_t{c.target_minutes} * 60);
  }
  std::vector<Entry> none;
  DashboardInput in{today, at(2024, 3, 6, 23), 480, 31, &none, nullptr, {}, berlin()};
  Dashboard d = dashboard(in);
  // With nothing tracked the texts still show zero and the target; breaks and the where list stay
  // empty, and the chart still ends with today at 0 hours.
  EXPECT_EQ(d.worked_text, "0m");
  EXPECT_EQ(d.of_target_text, "of 8h 00");
  EXPECT_TRUE(d.breaks_text.empty());
  EXPECT_TRUE(d.where.empty());
  ASSERT_FALSE(d.chart.empty());
  EXPECT_EQ(d.chart.back(), (ChartDay{"Today", 0.0}));
}

// Gaps are 30 minutes (10:00 to 10:30) and 50 s (11:00 to 11:00:50); with a 60 s limit only the
// second is closed, so it counts as work and the half hour is reported as a break.
TEST_F(TodayModel, DashboardCountsBreaksAfterClosingShortGaps) {
  LocalDate today = day(2024, 3, 6);
  int64_t now = at(2024, 3, 6, 23);
  std::vector<Entry> recent = {entry(3, at(2024, 3, 6, 11, 0, 50), at(2024, 3, 6, 12)),
                               entry(2, at(2024, 3, 6, 10, 30), at(2024, 3, 6, 11)),
                               entry(1, at(2024, 3, 6, 9), at(2024, 3, 6, 10))};
  auto closed = close_short_gaps(recent, now, 60);
  DashboardInput in{today, now, 480, 31, &closed, nullptr, {}, berlin()};
  Dashboard d = dashboard(in);
  // The third entry counts as a full hour from 11:00 because its 50 s transition was closed into
  // it.
  EXPECT_EQ(d.worked, 3600 + 1800 + 3600);  // the 50 s transition counts as work
  EXPECT_EQ(d.breaks, 1800);
  EXPECT_EQ(d.breaks_text, "Breaks (untracked): 30m");
}

// The unknown task 77 and the entry without a task become two separate items, both labelled "No
// task"; the item with most time comes first, and at equal time the no-task item leads the tasks.
TEST_F(TodayModel, WhereItemsSortByTimeWithNoTaskFirstOnTies) {
  LocalDate today = day(2024, 3, 6);
  std::vector<Task> tasks = {{5, 1, "B", 0x00ff00, false}, {4, 1, "A", 0x0000ff, true}};
  auto label = [](std::optional<int64_t> id) -> std::optional<std::string> {
    if (id == 4) return "P \u203a A";
    if (id == 5) return "P \u203a B";
    return std::nullopt;
  };
  std::vector<Entry> closed = {
      entry(1, at(2024, 3, 5, 23), at(2024, 3, 6, 1), 5),  // one hour today
      entry(2, at(2024, 3, 6, 8), at(2024, 3, 6, 9), 4),
      entry(3, at(2024, 3, 6, 10), at(2024, 3, 6, 11)),
      entry(4, at(2024, 3, 6, 12), at(2024, 3, 6, 14), 77),
  };
  auto items = where_items(closed, day_bounds(today, berlin()), at(2024, 3, 6, 20), tasks, label);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].label, "No task");  // task 77 is unknown
  // The unknown task's two hours (12:00 to 14:00) make the biggest item.
  EXPECT_EQ(items[0].seconds, 7200);
  EXPECT_EQ(items[1].label, "No task");
  EXPECT_EQ(items[1].task_id, std::nullopt);
  EXPECT_EQ(items[1].color, std::nullopt);
  EXPECT_EQ(items[2].label, "P \u203a A");
  EXPECT_EQ(items[2].color, 0x0000ffu);  // archived tasks keep their colour
  EXPECT_EQ(items[3].label, "P \u203a B");
  EXPECT_EQ(items[3].seconds, 3600);
}

// The chart covers Thursday 29 February to today; Saturday has neither time nor a bar, Sunday
// shows only because 1.5h was tracked on it, and the entry across midnight splits into one hour on
// Tuesday and one today.
TEST_F(TodayModel, ChartKeepsWorkingDaysTodayAndDaysWithTime) {
  // 2024-03-06 is a Wednesday.
  LocalDate today = day(2024, 3, 6);
  int64_t now = at(2024, 3, 6, 12);
  std::vector<Entry> closed = {entry(1, at(2024, 3, 3, 10), at(2024, 3, 3, 11, 30)),  // Sun
                               entry(2, at(2024, 3, 5, 23), at(2024, 3, 6, 1))};
  auto days = week_chart_days(today, closed, now, 31, berlin());
  std::vector<ChartDay> want = {{"Thu", 0}, {"Fri", 0}, {"Sun", 1.5},
                                {"Mon", 0}, {"Tue", 1}, {"Today", 1}};
  EXPECT_EQ(days, want);
  // Weekends as working days, nothing tracked: seven bars.
  EXPECT_EQ(week_chart_days(today, {}, now, 127, berlin()).size(), 7u);
  // No working days at all: only today.
  EXPECT_EQ(week_chart_days(today, {}, now, 0, berlin()).size(), 1u);
}

// Values close to a whole number (8.0004, 0.9995) print bare, while 7.96, rounded to one decimal,
// keeps "8.0"; 1.25 prints one decimal, "1.2"; German swaps the point for a comma.
TEST_F(TodayModel, HourLabelsAndTipsUseTheLanguagesDecimalSeparator) {
  struct Case {
    double hours;
    std::string en;
    std::string de;
  } cases[] = {
      {8.0004, "8", "8"},   {7.5, "7.5", "7,5"},  {0, "0", "0"},
      {7.96, "8.0", "8,0"}, {1.25, "1.2", "1,2"}, {0.9995, "1", "1"},
  };
  for (const Case& c : cases) {
    apply_language(Language::En);
    EXPECT_EQ(format_hours_label(c.hours), c.en) << c.hours;
    apply_language(Language::De);
    EXPECT_EQ(format_hours_label(c.hours), c.de) << c.hours;
  }
  apply_language(Language::En);
  // The tip always gives one decimal for both figures, so the target of 8 reads "8.0".
  EXPECT_EQ(chart_tip_text(8, 7.5), "7.5 h (target 8.0 h)");
  apply_language(Language::Fr);
  std::string fr = chart_tip_text(8, 7.5);
  // Only the decimal commas are checked for French, not the surrounding words.
  EXPECT_NE(fr.find("7,5"), std::string::npos) << fr;
  EXPECT_NE(fr.find("8,0"), std::string::npos) << fr;
}

}  // namespace
}  // namespace tolva::today

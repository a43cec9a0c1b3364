// The Reports page's computations: range, ISO week, summary, the day rule,
// the width rule, the cells, the whole table and the notes outline.
#include "ui/reports/reports_model.h"

#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "support/local_time.h"

namespace tolva::reports {
namespace {

using namespace date;

using test::berlin;

LocalDate day(int y, unsigned m, unsigned d) { return test::ymd(y, m, d); }
// The timestamp of a local hour and minute on `date` in the Berlin zone, which every test here
// uses. With no hour given, it is that day's local midnight.
int64_t at(LocalDate date, int h = 0, int mi = 0) { return test::local_ts(berlin(), date, h, mi); }

// The parameters come in a different order from the Entry aggregate. The description is the last
// argument here, but it is the second field built below.
Entry entry(int64_t id, int64_t start, std::optional<int64_t> end,
            std::optional<int64_t> task = std::nullopt, std::string description = "") {
  return Entry{id, std::move(description), task, start, end};
}

WeekReport report_of(const std::vector<Entry>& entries, const std::vector<Task>& tasks,
                     LocalDate week_start, int64_t now = 0) {
  // A `now` of 0 means none was given. It becomes local midnight of 1 January 2030, which is later
  // than every week these tests build.
  if (now == 0) now = at(day(2030, 1, 1));
  return build_week_report(entries, tasks, week_start, now, berlin());
}

class ReportsModel : public ::testing::Test {
 protected:
  // apply_language sets a global language, so the fixture sets English both before and after each
  // test. Tests that switch language then cannot leak it into later tests.
  void SetUp() override { apply_language(Language::En); }
  void TearDown() override { apply_language(Language::En); }
};

// The year is written once, after the last day, and it is that day's year. For example, a range
// starting 26 Dec 2025 ends 1 Jan and reads 2026, while one starting 25 Dec ends 31 Dec and keeps
// 2025.
TEST_F(ReportsModel, RangeTextEndsInTheYearOfTheLastDay) {
  struct Case {
    Language language;
    LocalDate week_start;
    const char* text;
  } cases[] = {
      {Language::En, day(2025, 3, 3), "3 Mar – 9 Mar 2025"},
      {Language::En, day(2025, 12, 29), "29 Dec – 4 Jan 2026"},
      {Language::En, day(2025, 12, 26), "26 Dec – 1 Jan 2026"},
      {Language::En, day(2025, 12, 25), "25 Dec – 31 Dec 2025"},
      {Language::De, day(2025, 3, 3), "3. März – 9. März 2025"},
      {Language::De, day(2025, 12, 29), "29. Dez. – 4. Jan. 2026"},
  };
  for (const Case& c : cases) {
    apply_language(c.language);
    // The week's first day is streamed as the failure message, so a failing case names itself.
    EXPECT_EQ(range_text(c.week_start), c.text) << format_iso_date(c.week_start);
  }
}

// The week number is the ISO week of the week's fourth day, start plus three. For example, a week
// starting Sunday 2 Mar 2025 has Wednesday 5 Mar as its middle, which falls in ISO week 10, the
// same as Monday 3 Mar.
TEST_F(ReportsModel, IsoWeekIsThatOfTheWeeksMiddle) {
  struct Case {
    LocalDate week_start;
    unsigned week;
  } cases[] = {
      {day(2025, 12, 29), 1},   // Monday; Thursday 1 Jan 2026
      {day(2025, 3, 3), 10},    // Monday
      {day(2025, 3, 2), 10},    // Sunday start: its Wednesday is in week 10
      {day(2021, 1, 3), 1},     // Sunday start: Wednesday 6 Jan 2021
      {day(2022, 1, 1), 1},     // Saturday start: Tuesday 4 Jan 2022
      {day(2026, 12, 28), 53},  // 2026 has 53 ISO weeks
      {day(2026, 12, 26), 53},  // Saturday start: Tuesday 29 Dec 2026
      {day(2027, 1, 2), 1},     // Saturday start: Tuesday 5 Jan 2027
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iso_week_number(c.week_start), c.week) << format_iso_date(c.week_start);
  }
}

// The target is the daily minutes times the number of set bits in the work-day mask. For example,
// 31 has five bits, so 480 × 5 = 2400 min, which is 40h 00. In the same way, 0x7F with 450 gives
// 3150 min, which is 52h 30. The average divides the week's time by the number of days that have
// any time: 9 h over two days is 4h 30.
TEST_F(ReportsModel, SummaryCountsTargetFromWorkingDaysAndAveragesDaysWithTime) {
  struct Case {
    Language language;
    LocalDate week_start;
    std::vector<std::pair<size_t, int64_t>> days;  // (day index, seconds)
    uint32_t target_minutes;
    uint8_t work_days;
    bool decimal;
    const char* text;
  } cases[] = {
      {Language::En, day(2025, 12, 29), {}, 480, 31, false, "Week 1 · 0m of 40h 00"},
      {Language::En,
       day(2025, 3, 3),
       {{0, 5 * 3600}, {2, 4 * 3600}},
       480,
       31,
       false,
       "Week 10 · 9h 00 of 40h 00 · 4h 30 a day on average"},
      {Language::En,
       day(2025, 3, 3),
       {{0, 13500}, {3, 13500}},
       480,
       31,
       true,
       "Week 10 · 7.5 h of 40 h · 3.75 h a day on average"},
      {Language::De,
       day(2025, 3, 3),
       {{0, 13500}, {3, 13500}},
       480,
       31,
       true,
       "KW 10 · 7,5 h von 40 h · im Schnitt 3,75 h pro Tag"},
      {Language::De,
       day(2025, 3, 3),
       {{1, 1800}},
       450,
       0x7F,
       false,
       "KW 10 · 30 min von 52h 30 · im Schnitt 30 min pro Tag"},
      // The remainder of the average is dropped: 10001 s / 3 = 3333 s.
      {Language::En,
       day(2025, 3, 3),
       {{0, 3600}, {1, 3600}, {6, 2801}},
       60,
       1,
       false,
       "Week 10 · 2h 46 of 1h 00 · 55m a day on average"},
  };
  for (const Case& c : cases) {
    apply_language(c.language);
    std::vector<Entry> entries;
    // Each (index, seconds) pair becomes an entry starting at 08:00 local on the week's start plus
    // that index, with ids 1, 2, … in order.
    for (auto [i, seconds] : c.days) {
      LocalDate d = *add_days(c.week_start, static_cast<int64_t>(i));
      entries.push_back(
          entry(static_cast<int64_t>(entries.size() + 1), at(d, 8), at(d, 8) + seconds));
    }
    WeekReport r = report_of(entries, {}, c.week_start);
    EXPECT_EQ(summary_text(r, c.target_minutes, c.work_days, c.decimal), c.text);
  }
  // week_target returns seconds. For example, 480 min × 5 days × 60 = 144000, and an empty mask
  // gives 0.
  EXPECT_EQ(week_target(480, 31), 144000);
  EXPECT_EQ(week_target(1440, 0x7F), 7 * 86400);
  EXPECT_EQ(week_target(480, 0), 0);
}

// A day is shown when its weekday's bit is set in the mask or when it holds time. Bit 0 is Monday,
// as the Sunday-started week shows: mask 31 yields indexes 1 to 5 there.
TEST_F(ReportsModel, WeekendsAndOtherDaysOffAreShownOnlyWithTime) {
  const LocalDate monday = day(2025, 3, 3);
  WeekReport empty = report_of({}, {}, monday);
  EXPECT_EQ(shown_days(monday, 31, empty), (std::vector<size_t>{0, 1, 2, 3, 4}));

  WeekReport saturday =
      report_of({entry(1, at(day(2025, 3, 8), 10), at(day(2025, 3, 8), 11))}, {}, monday);
  EXPECT_EQ(shown_days(monday, 31, saturday), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));

  // Working days follow the weekday, not the position in the week.
  const LocalDate sunday = day(2025, 3, 2);
  EXPECT_EQ(shown_days(sunday, 31, report_of({}, {}, sunday)),
            (std::vector<size_t>{1, 2, 3, 4, 5}));
  // Tuesday and Thursday only, with time on Sunday.
  WeekReport sunday_time =
      report_of({entry(1, at(day(2025, 3, 9), 10), at(day(2025, 3, 9), 11))}, {}, monday);
  // 0b1010 sets bits 1 and 3, which are Tuesday and Thursday. Sunday, index 6, is added only
  // because it holds the hour.
  EXPECT_EQ(shown_days(monday, 0b1010, sunday_time), (std::vector<size_t>{1, 3, 6}));
}

// The cases put the bound at 774 px of room beside the sidebar for seven days and 646 px for five,
// which is 64 px per day column. For example, 974 − 200 and 822 − 48 both just reach 774. The
// total column is 112 px wide and 76 px narrow.
TEST_F(ReportsModel, WideLayoutNeedsRoomForTheBarsBesideTheColumns) {
  struct Case {
    float width;
    int sidebar;
    size_t days;
    bool wide;
  } cases[] = {
      {974, 200, 7, true},  {973, 200, 7, false}, {990, 216, 7, true},
      {989, 216, 7, false}, {822, 48, 7, true},   {821.9f, 48, 7, false},
      {846, 200, 5, true},  {845, 200, 5, false}, {0, 200, 0, false},
  };
  for (const Case& c : cases) {
    Layout layout = width_rule(c.width, c.sidebar, c.days);
    EXPECT_EQ(layout.wide, c.wide) << c.width << " " << c.sidebar << " " << c.days;
    EXPECT_EQ(layout.total_column_width, c.wide ? 112 : 76);
  }
}

// Zero seconds always gives a faded dash, whatever `strong` is. Any other value is Strong or Muted
// as asked. Decimal hours drop a zero fraction: 7200 s reads "2", not "2.0". They also take the
// language's separator, as in German "1,5".
TEST_F(ReportsModel, CellsShowADashForNoTimeAndFollowTheTimeFormat) {
  struct Case {
    Language language;
    bool decimal;
    int64_t seconds;
    bool strong;
    CellText cell;
  } cases[] = {
      {Language::En, false, 0, true, {"–", Tone::Faded}},
      {Language::En, false, 0, false, {"–", Tone::Faded}},
      {Language::En, false, 1800, false, {"30m", Tone::Muted}},
      {Language::En, false, 7200, true, {"2h 00", Tone::Strong}},
      {Language::En, false, 27000, false, {"7h 30", Tone::Muted}},
      {Language::En, true, 1800, false, {"0.5", Tone::Muted}},
      {Language::En, true, 7200, true, {"2", Tone::Strong}},
      {Language::De, true, 5400, true, {"1,5", Tone::Strong}},
      {Language::De, false, 2700, false, {"45 min", Tone::Muted}},
      {Language::En, true, 0, true, {"–", Tone::Faded}},
  };
  for (const Case& c : cases) {
    apply_language(c.language);
    EXPECT_EQ(duration_cell(c.seconds, {.decimal = c.decimal, .strong = c.strong}), c.cell)
        << c.seconds << " decimal=" << c.decimal;
  }
}

// fill is the seconds' share of the week's total, capped at 1: 9000 s of a 7200 s week fills the
// whole bar. The context's flags read as wide layout, then decimal format.
TEST_F(ReportsModel, BarsShowTheShareOfTheWholeWeekInTheWideLayoutOnly) {
  WeekReport week;
  week.total = 7200;
  ReportCellContext wide{&week, true, false};
  EXPECT_EQ(bar_cell(wide, 7200, false).fill, 1.0f);
  EXPECT_EQ(bar_cell(wide, 3600, false).fill, 0.5f);  // 16 of 32 px
  EXPECT_EQ(bar_cell(wide, 0, false).fill, 0.0f);
  EXPECT_EQ(bar_cell(wide, 9000, false).fill, 1.0f);
  EXPECT_EQ(bar_cell(wide, 3600, true).label, (CellText{"1h 00", Tone::Strong}));

  ReportCellContext narrow{&week, false, true};
  BarCell cell = bar_cell(narrow, 1800, false);
  // The narrow layout gives no fill at all, only the label, here in decimal hours.
  EXPECT_FALSE(cell.fill.has_value());
  EXPECT_EQ(cell.label, (CellText{"0.5", Tone::Muted}));

  WeekReport none;
  ReportCellContext empty{&none, true, false};
  // A week with no time gives an empty bar instead of dividing by zero. A negative part also gives
  // 0.
  EXPECT_EQ(bar_cell(empty, 0, true).fill, 0.0f);
  EXPECT_EQ(bar_fraction(100, 0), 0.0f);
  EXPECT_EQ(bar_fraction(-5, 100), 0.0f);
}

// fill is the day's seconds over the target minutes × 60, capped at 1, and reached needs the full
// target. For example, 28799 of 28800 s is about 0.99997 and not reached. A zero target gives an
// empty bar that is never reached.
TEST_F(ReportsModel, TotalsRowMeasuresEachDayAgainstTheDailyTarget) {
  EXPECT_EQ(target_bar(480 * 60, 480), (TargetBar{1.0f, true}));
  TargetBar almost = target_bar(480 * 60 - 1, 480);
  EXPECT_FALSE(almost.reached);
  EXPECT_GT(almost.fill, 0.99f);
  EXPECT_LT(almost.fill, 1.0f);
  EXPECT_EQ(target_bar(600 * 60, 480), (TargetBar{1.0f, true}));
  EXPECT_EQ(target_bar(0, 480), (TargetBar{0.0f, false}));
  EXPECT_EQ(target_bar(3600, 0), (TargetBar{0.0f, false}));

  EXPECT_EQ(day_total_cell(0, false), (CellText{"–", Tone::Faded}));
  EXPECT_EQ(day_total_cell(1800, false), (CellText{"30m", Tone::Strong}));
  EXPECT_EQ(day_total_cell(27000, true), (CellText{"7.5", Tone::Strong}));
  // Unlike a day, an empty week shows a faded zero rather than a dash.
  EXPECT_EQ(week_total_cell(0, false), (CellText{"0m", Tone::Faded}));
  EXPECT_EQ(week_total_cell(0, true), (CellText{"0", Tone::Faded}));
  EXPECT_EQ(week_total_cell(9000, false), (CellText{"2h 30", Tone::Strong}));
}

// An empty string is returned when the daily target is 0 minutes.
TEST_F(ReportsModel, TheTargetOfTheBarsReadsInEachLanguageAndTimeFormat) {
  struct Case {
    Language language;
    uint32_t minutes;
    bool decimal;
    const char* text;
  } cases[] = {
      {Language::En, 480, false, "of 8h 00"}, {Language::En, 450, true, "of 7.5 h"},
      {Language::De, 450, true, "von 7,5 h"}, {Language::Fr, 480, false, "sur 8h 00"},
      {Language::Es, 90, false, "de 1h 30"},  {Language::En, 0, false, ""},
  };
  for (const Case& c : cases) {
    apply_language(c.language);
    EXPECT_EQ(day_target_text(c.minutes, c.decimal), c.text);
  }
}

TEST_F(ReportsModel, TableListsProjectsWithTheirTasksAndTheTaskless) {
  const LocalDate monday = day(2025, 3, 3);
  std::vector<Project> projects = {{1, "Acme", false}, {2, "Old", true}};
  std::vector<Task> tasks = {{10, 1, "Design", 0x336699, false},
                             {11, 2, "Archive", 0xaa0000, true}};
  // The task ids refer to the `tasks` list defined above, so the description `entry` would take is
  // left empty.
  std::vector<Entry> entries = {
      entry(1, at(monday, 9), at(monday, 11), 10),                       // 2h Monday
      entry(2, at(day(2025, 3, 4), 9), at(day(2025, 3, 4), 10), 11),     // 1h Tuesday
      entry(3, at(day(2025, 3, 9), 9), at(day(2025, 3, 9), 9, 30)),      // 30m Sunday
      entry(4, at(day(2025, 3, 5), 9), at(day(2025, 3, 5), 9, 45), 99),  // unknown task
  };
  WeekReport r = report_of(entries, tasks, monday);
  TableInputs in;
  in.week_start = monday;
  // Today is Tuesday 4 March, inside the week, so only the second column is marked today.
  in.today = day(2025, 3, 4);
  in.layout = {true, 112};
  in.projects = projects;
  in.tasks = tasks;
  WeekTable t = week_table(r, in);

  ASSERT_EQ(t.columns.size(), 6u);  // Monday to Friday and Sunday
  EXPECT_EQ(t.columns[0], (DayColumn{0, "Mon 3", false}));
  EXPECT_EQ(t.columns[1], (DayColumn{1, "Tue 4", true}));
  EXPECT_EQ(t.columns[5], (DayColumn{6, "Sun 9", false}));

  ASSERT_EQ(t.totals.days.size(), 6u);
  EXPECT_EQ(t.totals.days[0], (CellText{"2h 00", Tone::Strong}));
  EXPECT_EQ(t.totals.days[3], (CellText{"–", Tone::Faded}));
  // 0.25 is 7200 s over 28800 s, so the inputs left unset give an 8 h daily target. The week's
  // total is 2h + 1h + 30m + 45m.
  EXPECT_EQ(t.totals.bars[0], (TargetBar{0.25f, false}));
  EXPECT_EQ(t.totals.total, (CellText{"4h 15", Tone::Strong}));

  // Acme 2h, the group without a project (30m + 45m of the unknown task) as
  // one row without task rows, then Old 1h.
  ASSERT_EQ(t.rows.size(), 5u);
  EXPECT_EQ(t.rows[0].kind, TableRow::Kind::Project);
  EXPECT_EQ(t.rows[0].name, "Acme");
  EXPECT_EQ(t.rows[0].days[0], (CellText{"2h 00", Tone::Strong}));
  EXPECT_EQ(t.rows[0].days[1], (CellText{"–", Tone::Faded}));
  EXPECT_EQ(t.rows[1].kind, TableRow::Kind::Task);
  EXPECT_EQ(t.rows[1].name, "Design");
  EXPECT_EQ(t.rows[1].color, 0x336699u);
  // Project rows show their figures Strong and task rows Muted.
  EXPECT_EQ(t.rows[1].days[0], (CellText{"2h 00", Tone::Muted}));
  // A task's bar is its share of the week's 4.25 h, here 2 of 4.25.
  EXPECT_NEAR(*t.rows[1].total.fill, 2.0f / 4.25f, 1e-6);
  EXPECT_EQ(t.rows[2].kind, TableRow::Kind::Project);
  EXPECT_EQ(t.rows[2].name, "No project");
  // The projectless group has no id, unlike a project that is missing from the list.
  EXPECT_FALSE(t.rows[2].id.has_value());
  EXPECT_EQ(t.rows[2].total.label, (CellText{"1h 15", Tone::Strong}));
  EXPECT_EQ(t.rows[2].days[2], (CellText{"45m", Tone::Strong}));
  EXPECT_EQ(t.rows[3].name, "Old");
  EXPECT_EQ(t.rows[4].name, "Archive");
  EXPECT_EQ(t.rows[4].color, 0xaa0000u);

  // A project no longer loaded keeps its row under "No project"; a task row
  // of an unknown task is drawn muted.
  std::vector<Project> only_old = {{2, "Old", true}};
  in.projects = only_old;
  // With Acme gone from the projects, its row is named "No project" but still carries id 1.
  EXPECT_EQ(week_table(r, in).rows[0].name, "No project");
  EXPECT_EQ(week_table(r, in).rows[0].id, 1);
  EXPECT_EQ(task_name(tasks, 12), "No task");
  EXPECT_EQ(find_task(tasks, std::nullopt), nullptr);

  // The narrow layout draws no bars.
  in.layout = {false, 76};
  // In the narrow layout no row draws a bar.
  for (const TableRow& row : week_table(r, in).rows) EXPECT_FALSE(row.total.fill.has_value());
}

TEST_F(ReportsModel, EmptyWeekHasTheTotalsRowOnly) {
  const LocalDate monday = day(2025, 12, 29);
  TableInputs in;
  in.week_start = monday;
  in.today = day(2025, 3, 4);
  // With inputs left at their defaults, the week shows Monday to Friday. Today, in March, lies
  // outside this week, so no column is marked today.
  WeekTable t = week_table(report_of({}, {}, monday), in);
  EXPECT_TRUE(t.rows.empty());
  ASSERT_EQ(t.columns.size(), 5u);
  for (const CellText& c : t.totals.days) EXPECT_EQ(c, (CellText{"–", Tone::Faded}));
  for (const TargetBar& b : t.totals.bars) EXPECT_EQ(b.fill, 0.0f);
  EXPECT_EQ(t.totals.total, (CellText{"0m", Tone::Faded}));
  for (const DayColumn& c : t.columns) EXPECT_FALSE(c.today);
}

// Berlin changes to summer time on Sunday 30 March 2025 and back on Sunday
// 26 October 2025: those weeks have 167 and 169 hours.
TEST_F(ReportsModel, WeekAcrossDaylightSavingCountsLocalDays) {
  // The local week starting 24 March is one hour short because the clock skips an hour. The
  // difference is measured between two local midnights, not as 7 × 24 h.
  const LocalDate spring = day(2025, 3, 24);
  EXPECT_EQ(
      day_start_timestamp(*add_days(spring, 7), berlin()) - day_start_timestamp(spring, berlin()),
      167 * 3600);
  const LocalDate autumn = day(2025, 10, 20);
  EXPECT_EQ(
      day_start_timestamp(*add_days(autumn, 7), berlin()) - day_start_timestamp(autumn, berlin()),
      169 * 3600);

  // The whole of Sunday 26 October is 25 hours; an entry from Saturday 22:00
  // into the next Monday 02:00 is cut at both local midnights.
  const LocalDate sunday = day(2025, 10, 26);
  // The entry runs from Saturday 22:00 to Monday 27 October 02:00. Saturday gets 2 h and Sunday
  // all 25 h. The Monday hours fall in the next week, so the total is 27 h.
  std::vector<Entry> entries = {
      entry(1, at(day(2025, 10, 25), 22), day_start_timestamp(day(2025, 10, 27), berlin()) + 7200)};
  WeekReport r = report_of(entries, {}, autumn);
  EXPECT_EQ(r.day_totals[5], 2 * 3600);
  EXPECT_EQ(r.day_totals[6], 25 * 3600);
  EXPECT_EQ(r.total, 27 * 3600);
  TableInputs in;
  in.week_start = autumn;
  in.today = sunday;
  WeekTable t = week_table(r, in);
  ASSERT_EQ(t.columns.size(), 7u);
  EXPECT_TRUE(t.columns[6].today);
  EXPECT_EQ(t.totals.days[6], (CellText{"25h 00", Tone::Strong}));
  EXPECT_EQ(t.rows[0].days[6], (CellText{"25h 00", Tone::Strong}));
  EXPECT_EQ(t.rows[0].days[5], (CellText{"2h 00", Tone::Strong}));

  // In spring the Sunday has 23 hours.
  std::vector<Entry> spring_entries = {entry(1, day_start_timestamp(day(2025, 3, 30), berlin()),
                                             day_start_timestamp(day(2025, 3, 31), berlin()))};
  // A whole local Sunday in spring is 23 h. As the only day with time, it is also the average.
  // Week 13 is that of Thursday 27 March.
  EXPECT_EQ(report_of(spring_entries, {}, spring).day_totals[6], 23 * 3600);
  EXPECT_EQ(summary_text(report_of(spring_entries, {}, spring), 480, 31, false),
            "Week 13 · 23h 00 of 40h 00 · 23h 00 a day on average");
}

// The outline nests each project, its tasks and their descriptions, with the larger times first.
// Design's 3.5 h comes before Build's 3 h, and Mockups' 2 h before Review's 1.5 h. Descriptions
// are trimmed. An entry without a task puts its description at the top level.
TEST_F(ReportsModel, OutlineListsProjectsTasksAndDescriptionsByTime) {
  const LocalDate monday = day(2025, 3, 3);
  std::vector<Project> projects = {{1, "Acme", false}};
  std::vector<Task> tasks = {{10, 1, "Design", 0x336699, false},
                             {11, 1, "Build", 0x339966, false},
                             {12, 1, "Idle", 0x999999, false}};
  const int64_t m = at(monday, 8);
  std::vector<Entry> entries = {
      entry(1, m, m + 7200, 10, "Mockups"),
      entry(2, m + 3 * 3600, m + 3 * 3600 + 5400, 10, " Review "),
      entry(3, m + 6 * 3600, m + 9 * 3600, 11, "API"),
      entry(4, m + 24 * 3600, m + 24 * 3600 + 1800, std::nullopt, "Email"),
  };
  WeekReport r = report_of(entries, tasks, monday);
  EXPECT_EQ(notes_outline(r, projects, tasks),
            "- Acme\n"
            "  - Design\n"
            "    - Mockups\n"
            "    - Review\n"
            "  - Build\n"
            "    - API\n"
            "- Email\n");

  // Equal descriptions add up; a task of blank descriptions keeps its line;
  // a project that is gone is named "No project".
  std::vector<Entry> more = {
      entry(1, m, m + 600, 10, "Call"),
      entry(2, m + 700, m + 1300, 10, "Mail"),
      entry(3, m + 1400, m + 2000, 10, "Call"),
      entry(4, m + 3000, m + 3100, 12, "  "),
  };
  // The two "Call" entries add up to 1200 s and stay ahead of "Mail". Idle's blank description
  // gives its task line with no children. With no projects passed, project 1 is named "No
  // project".
  EXPECT_EQ(notes_outline(report_of(more, tasks, monday), {}, tasks),
            "- No project\n"
            "  - Design\n"
            "    - Call\n"
            "    - Mail\n"
            "  - Idle\n");

  // A week without entries gives an empty outline, not a heading.
  EXPECT_EQ(notes_outline(report_of({}, tasks, monday), projects, tasks), "");
}

}  // namespace
}  // namespace tolva::reports

// The Today list's steps from the entries to its widgets: which entries,
// which days, which days are built and which widgets they take over, which
// row texts still hold, and how tall the spacers are.
#include <gtest/gtest.h>

#include "support/local_time.h"
#include "ui/today/today_model.h"

namespace tolva::today {
namespace {

// Turns a Berlin wall-clock time into a timestamp, so the day bounds checked below fall on Berlin
// midnights.
int64_t at(int y, unsigned m, unsigned d, int h = 0, int mi = 0) {
  return test::berlin_ts(y, m, d, h, mi);
}

// Entries differ only in id, start and end; the text is always "work".
Entry entry(int64_t id, int64_t start, std::optional<int64_t> end) {
  return Entry{id, "work", std::nullopt, start, end};
}

// Days of `rows` entries each, numbered from 1.
std::vector<DayShape> days_of(std::initializer_list<size_t> rows) {
  std::vector<DayShape> out;
  size_t pos = 0;
  for (size_t n : rows) {
    DayShape& d = out.emplace_back();
    // Day numbers are 1, 2, 3 … by position, read from the size after the day is added.
    d.day_number = static_cast<int64_t>(out.size());
    // Row indices run on across days, so {2, 1, 3} gives rows {0, 1}, {2} and {3, 4, 5}, each an
    // index into one flat list.
    for (size_t i = 0; i < n; ++i) d.rows.push_back(pos++);
  }
  return out;
}

// A day head of 30 px and 36 px per row, as the comments below count them: a day of 2 rows is 30 +
// 2·36 = 102.
constexpr DayHeights kHeights{30, 36};

TEST(ListModel, TheRowAfterAnEntryIsTheNextListedWithItsDay) {
  // Ids 10 … 14 in list order, in days of 2, 1 and 2 rows.
  std::vector<Entry> list;
  // Times play no part in these cases, so every start and end is zero.
  for (int64_t id = 10; id < 15; ++id) list.push_back(entry(id, 0, 0));
  const std::vector<DayShape> days = days_of({2, 1, 2});
  struct Case {
    int64_t after;
    std::optional<RowPlace> row;
  } cases[] = {
      {10, RowPlace{0, 11}}, {11, RowPlace{1, 12}}, {12, RowPlace{2, 13}},
      {13, RowPlace{2, 14}}, {14, std::nullopt},    {99, std::nullopt},
  };
  // The day index is the day holding the next row. After 12 (row 2, alone in day 1) comes 13 at
  // row 3, the first of day 2. After the last id, or an unknown one, there is no row.
  for (const Case& c : cases) EXPECT_EQ(row_after(list, days, c.after), c.row) << c.after;
  // An empty list with no days gives no row for any id.
  EXPECT_EQ(row_after({}, {}, 10), std::nullopt);
}

TEST(ListModel, TheListShowsTheResultsTheWindowOrTheRecentEntries) {
  struct Case {
    bool searching;
    bool later_held;
    ListSource source;
  } cases[] = {
      {true, true, ListSource::Search},
      {true, false, ListSource::Search},
      {false, false, ListSource::Window},
      {false, true, ListSource::Recent},
  };
  // A search wins whatever the second flag says; without one, that flag picks the recent entries
  // over the window.
  for (const Case& c : cases)
    EXPECT_EQ(list_source(c.searching, c.later_held), c.source)
        << c.searching << " " << c.later_held;
}

TEST(ListModel, WhileWindowedTheClosedListIsTheWindowsThenTheTrackersOwn) {
  const std::vector<Entry> context = {entry(7, at(2035, 8, 1, 9), at(2035, 8, 1, 10)),
                                      entry(8, at(2035, 8, 1, 10, 5), at(2035, 8, 1, 11))};
  const std::vector<Entry> recent = {entry(8, at(2035, 8, 1, 10, 5), at(2035, 8, 1, 11)),
                                     entry(2, at(2026, 3, 10, 8), at(2026, 3, 10, 9))};
  // The window's context entries come first, then the recent ones; entry 8 is in both and appears
  // once.
  const std::vector<Entry> closed = window_closed(context, recent, at(2026, 3, 10, 10), 600);
  std::vector<int64_t> ids;
  for (const Entry& e : closed) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{7, 8, 2}));
  // Entry 8 starts 5 minutes (300 s) after entry 7 ends, under the 600 passed in, so its start is
  // pulled back to 10:00.
  EXPECT_EQ(closed[1].start_ts, at(2035, 8, 1, 10)) << "the short gap is closed";
  // With no context, the recent entries come back as they are.
  EXPECT_EQ(window_closed({}, recent, 0, 600), recent);
}

TEST(ListModel, DaysComeInListOrderWithTheirBoundsAndNumbers) {
  const date::time_zone* zone = test::berlin();
  const std::vector<Entry> list = {entry(3, at(2026, 3, 10, 9), at(2026, 3, 10, 10)),
                                   entry(2, at(2026, 3, 10, 8), at(2026, 3, 10, 9)),
                                   entry(1, at(2026, 3, 8, 23), at(2026, 3, 9, 1))};
  // Entries come newest first, and each day takes the rows of the entries that start on it.
  const std::vector<DayShape> days = day_shapes(list, zone);
  ASSERT_EQ(days.size(), 2u);
  const LocalDate tuesday = test::ymd(2026, 3, 10);
  EXPECT_EQ(days[0].date, tuesday);
  EXPECT_EQ(days[0].day_number, day_number(tuesday));
  // The bounds run from local midnight to the next one.
  EXPECT_EQ(days[0].bounds.start, at(2026, 3, 10));
  EXPECT_EQ(days[0].bounds.end, at(2026, 3, 11));
  EXPECT_EQ(days[0].rows, (std::vector<size_t>{0, 1}));
  // Entry 1 runs past midnight into 9 March yet counts for 8 March, the day it starts on, so no
  // day is made for 9 March.
  EXPECT_EQ(days[1].date, test::ymd(2026, 3, 8));
  EXPECT_EQ(days[1].rows, (std::vector<size_t>{2}));
  EXPECT_TRUE(day_shapes({}, zone).empty());
}

TEST(ListModel, DaysAreBuiltAsFarAsTheScreenAndThoseBuiltBeforeReach) {
  // Each day: a head of 30 and 36 a row: 102, 66, 138, 66, 102.
  const std::vector<DayShape> days = days_of({2, 1, 3, 1, 2});
  struct Filling {
    size_t from;
    int budget;
    size_t days;
  } fillings[] = {
      {0, 0, 0},   {0, 1, 1},   {0, 102, 1},  {0, 103, 2},  {0, 168, 2},
      {0, 169, 3}, {2, 139, 2}, {4, 1000, 1}, {5, 1000, 0}, {9, 1000, 0},
  };
  // Days are counted until the budget runs out, and a day counts as soon as any pixel of it is
  // reached. 102 px fills day 0 exactly, while 103 needs day 1. From day 2, 139 px covers its 138
  // and 1 px of day 3. A zero budget, or a start at or past the end, gives no days.
  for (const Filling& f : fillings)
    EXPECT_EQ(days_filling(days, f.from, f.budget, kHeights), f.days)
        << "from " << f.from << ", " << f.budget << " px";
  struct Plan {
    size_t built;
    int screen;
    int ahead;
    BuildPlan plan;
  } plans[] = {
      {0, 100, 0, {1, 1}},   {0, 100, 100, {1, 3}}, {4, 100, 100, {4, 3}},
      {9, 100, 100, {5, 3}}, {0, 900, 360, {5, 5}}, {0, 0, 0, {0, 0}},
  };
  // The cases read as follows. The first number is the days that fill the screen, never fewer than
  // those already built, capped at the five there are. The second is the days for the screen plus
  // the distance ahead. A 100 px screen needs day 0 (102 px). Adding 100 ahead gives 200, which
  // reaches day 2 (102 + 66 = 168 < 200), so 3. 900 + 360 exceeds the 474 of all days, so 5 and 5.
  for (const Plan& p : plans)
    EXPECT_EQ(days_to_build(days, p.built, p.screen, p.ahead, kHeights), p.plan)
        << "built " << p.built << ", screen " << p.screen << ", ahead " << p.ahead;
}

TEST(ListModel, OnlyADayWithARunningEntryInItOrOverItChangesWithTheTime) {
  const std::vector<Entry> list = {entry(2, at(2026, 3, 10, 9), std::nullopt),
                                   entry(1, at(2026, 3, 9, 9), at(2026, 3, 9, 10))};
  const std::vector<Entry> closed = {entry(1, at(2026, 3, 9, 9), at(2026, 3, 9, 10)),
                                     entry(5, at(2026, 3, 8, 22), std::nullopt)};
  DayShape today;
  today.rows = {0};
  DayShape yesterday;
  yesterday.rows = {1};
  // Today holds entry 2, which has no end, so the day runs.
  EXPECT_TRUE(day_runs(today, list, {}, closed));
  // Yesterday's own entry has ended, and with {0} nothing running is brought in.
  EXPECT_FALSE(day_runs(yesterday, list, {0}, closed));
  // The only change from the case above is the 1 in the third argument. `closed` holds an entry
  // with no end that started on 8 March, and the day now counts as running.
  EXPECT_TRUE(day_runs(yesterday, list, {0, 1}, closed)) << "overlapped by a running entry";
  // A day with no rows never runs.
  EXPECT_FALSE(day_runs(DayShape{}, list, {}, closed));
}

TEST(ListModel, ShownDaysTakeOverTheWidgetsOfTheirDayInOrder) {
  using Kept = std::vector<std::optional<size_t>>;
  const auto none = std::nullopt;
  struct Case {
    std::vector<int64_t> before;
    std::vector<int64_t> now;
    Kept kept;
  } cases[] = {
      {{}, {5, 4}, {none, none}},
      {{5, 4}, {5, 4}, {0, 1}},
      {{5, 4}, {6, 5, 4, 3}, {none, 0, 1, none}},
      {{6, 5, 4}, {4}, {2}},
      // A date may head two groups: each takes its own widget.
      {{9, 1, 1}, {1, 9, 1, 1}, {1, 0, 2, none}},
      {{1, 1}, {1}, {0}},
  };
  // Each day now takes the widget of the earliest unused day before it with the same number. In
  // {9,1,1} → {1,9,1,1}, the first 1 takes widget 1, the 9 takes 0, the next 1 takes 2, and the
  // fourth finds none left.
  for (const Case& c : cases) EXPECT_EQ(kept_days(c.before, c.now), c.kept);
}

TEST(ListModel, AnEndedRowsTextsHoldForTheSameShownStartAndListOrEntry) {
  const Entry e = entry(4, at(2026, 3, 10, 9), at(2026, 3, 10, 10));
  Entry renamed = e;
  renamed.description = "other";
  // The row was made at this shown start from the source {7, 0}; the cases vary the start, the
  // source and the entry.
  const RowSource made{at(2026, 3, 10, 9), 7, 0};
  struct Case {
    const char* what;
    RowSource now;
    const Entry& entry;
    bool holds;
  } cases[] = {
      {"unchanged", made, e, true},
      {"same list, the list's entry", made, renamed, true},
      {"another revision, same entry", {made.shown_start, 8, 0}, e, true},
      {"another revision, changed entry", {made.shown_start, 8, 0}, renamed, false},
      {"other search results, changed entry", {made.shown_start, 7, 3}, renamed, false},
      {"moved start", {made.shown_start - 60, 7, 0}, e, false},
  };
  // With the start unchanged, the texts hold if the source is the same as when the row was made,
  // or if the entry is unchanged. A changed entry under any other source undoes them, and so does
  // a start moved by 60 s.
  for (const Case& c : cases) EXPECT_EQ(row_texts_hold(made, e, c.now, c.entry), c.holds) << c.what;
}

TEST(ListModel, SpacersStandForTheDaysNotBuiltAndTheEntriesOutsideTheWindow) {
  const std::vector<DayShape> days = days_of({2, 1, 3, 1, 2});  // 102, 66, 138, 66, 102
  struct Case {
    const char* what;
    SpacerInput in;
    Spacers spacers;
  } cases[] = {
      {"all built", {kHeights, &days, 5}, {0, 0, std::nullopt}},
      {"three not built", {kHeights, &days, 2}, {0, 306, std::nullopt}},
      {"none built", {kHeights, &days, 0}, {0, 474, std::nullopt}},
      {"no days", {kHeights, nullptr, 0}, {0, 0, std::nullopt}},
      // 9 rows and 5 heads of 30: 36 + 150 / 9 per entry outside.
      {"windowed, at the end",
       {kHeights, &days, 5, true, 9, 20, 1, 11, 9, true},
       {579, 0, 36 + 150.0 / 9}},
      {"windowed, in the middle",
       {kHeights, &days, 5, true, 9, 20, 1, 4, 9, false},
       {210, 421, 36 + 150.0 / 9}},
      {"windowed, the days below not built",
       {kHeights, &days, 2, true, 9, 20, 1, 0, 9, false},
       {0, 306 + 632, 36 + 150.0 / 9}},
      // So many outside that the spacers are scaled down to stay in bounds.
      {"windowed, a million",
       {kHeights, &days, 5, true, 9, 1'000'000, 0, 500'000, 9, false},
       {2'000'000, 1'999'964, 4.0}},
  };
  for (const Case& c : cases) {
    // The spacer for days not built sums the days from the built count on: with 2 built, 138 + 66
    // + 102 = 306; with none, all 474. When windowed, each entry outside costs the mean of the
    // window's rows and heads, (9·36 + 5·30) / 9 ≈ 52.67. So 11 entries above give 579, truncated,
    // and 4 give 210. With a million outside, the cost drops to 4.0, and 500,000 above make
    // 2,000,000.
    const Spacers s = spacer_heights(c.in);
    EXPECT_EQ(s.above, c.spacers.above) << c.what;
    EXPECT_EQ(s.below, c.spacers.below) << c.what;
    // ASSERT ends the case before the dereference below when only one side has a value.
    ASSERT_EQ(s.per_entry.has_value(), c.spacers.per_entry.has_value()) << c.what;
    if (s.per_entry) {
      // The per-entry height is a fraction, so it is compared within a few units in the last
      // place.
      EXPECT_DOUBLE_EQ(*s.per_entry, *c.spacers.per_entry) << c.what;
    }
  }
}

}  // namespace
}  // namespace tolva::today

/*
 * Checks that week_report takes the short-gap setting, the task list and the time zone from the
 * Tracker it is given. Entries are summed per local day of the week that starts at the given
 * Monday, and they are grouped by project, with entries that have no task forming a group of their
 * own.
 */
#include "ui/reports/week_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "store/database.h"
#include "support/local_time.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

using test::local_ts;

Entry entry(int64_t id, int64_t start, int64_t end, std::optional<int64_t> task) {
  Entry e;
  e.id = id;
  e.start_ts = start;
  e.end_ts = end;
  e.task_id = task;
  return e;
}

TEST(WeekReportOfTracker, UsesTheTrackersGapSettingTasksAndZone) {
  test::TempDir dir;
  auto db = open_database(dir / "tolva.db");
  ASSERT_TRUE(db.ok());
  const date::time_zone* santiago = date::locate_zone("America/Santiago");
  const int64_t now = local_ts(santiago, 2024, 9, 9, 12);
  TrackerClock clock{[now] { return now; }, [santiago] { return santiago; }};
  Tracker tracker(std::move(db).value(), SettingsValues{}, clock);
  tracker.tasks = {Task{1, 10, "a", 0, false}};

  // Monday 2024-09-02; Sunday 2024-09-08 begins at 01:00 in Santiago.
  const LocalDate monday = date::year{2024} / 9 / 2;
  const std::vector<Entry> entries = {
      entry(1, local_ts(santiago, 2024, 9, 2, 9), local_ts(santiago, 2024, 9, 2, 10), 1),
      entry(2, local_ts(santiago, 2024, 9, 2, 10, 0, 30), local_ts(santiago, 2024, 9, 2, 11), 1),
      entry(3, local_ts(santiago, 2024, 9, 7, 23), local_ts(santiago, 2024, 9, 8, 2), std::nullopt),
  };

  // Entry 2 starts 30 seconds after entry 1 ends. With a 60-second setting that gap is counted, so
  // Monday holds 3600 + 3600 = 7200.
  tracker.settings.transition_seconds = 60;
  WeekReport report = week_report(tracker, entries, monday, now);
  EXPECT_EQ(report.week_start, monday);
  // Entry 3 runs from Saturday 23:00 to Sunday 02:00. Sunday starts at 01:00 local, so the two
  // elapsed hours split one to Saturday, index 5, and one to Sunday, index 6.
  EXPECT_EQ(report.day_totals, (std::array<int64_t, 7>{7200, 0, 0, 0, 0, 3600, 3600}));
  ASSERT_EQ(report.groups.size(), 2u);
  // Equal totals: the entries without a task first.
  EXPECT_EQ(report.groups[0].project_id, std::nullopt);
  EXPECT_EQ(report.groups[1].project_id, 10);

  tracker.settings.transition_seconds = 0;
  report = week_report(tracker, entries, monday, now);
  EXPECT_EQ(report.day_totals[0], 7200 - 30);
}

}  // namespace
}  // namespace tolva

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tracker_fixture.h"

namespace tolva {
namespace {

using testing::local_ts;
using testing::TrackerFixture;

std::vector<int64_t> ids(const std::vector<Entry>& entries) {
  std::vector<int64_t> out;
  for (const auto& e : entries) out.push_back(e.id);
  return out;
}

using ReloadTest = TrackerFixture;

TEST_F(ReloadTest, NewDatabaseLoadsEmptyWithRevisionOne) {
  EXPECT_EQ(t().revision, 0u);
  EXPECT_EQ(t().shown_days, 14u);
  EXPECT_EQ(t().today, date::year{2024} / 3 / 20);
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(t().revision, 1u);
  EXPECT_TRUE(t().projects.empty());
  EXPECT_TRUE(t().tasks.empty());
  EXPECT_TRUE(t().recent_entries.empty());
  EXPECT_FALSE(t().running.has_value());
  EXPECT_EQ(notifications_, 0);  // a reload never notifies
}

TEST_F(ReloadTest, RecentEntriesStartAtTheLocalMidnightFifteenDaysBack) {
  const int64_t from = local_ts(zone_, 2024, 3, 6);
  int64_t across =
      add_entry("across", local_ts(zone_, 2024, 3, 5, 23, 30), local_ts(zone_, 2024, 3, 6, 0, 30));
  add_entry("ends at midnight", local_ts(zone_, 2024, 3, 5, 23, 0), from);
  int64_t zero_at = add_entry("zero at from", from, from);
  add_entry("zero before", from - 1, from - 1);
  int64_t old_running = add_entry("running", now_ - 20 * 86400, std::nullopt);
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(ids(t().recent_entries), (std::vector<int64_t>{zero_at, across, old_running}));
  ASSERT_TRUE(t().running.has_value());
  EXPECT_EQ(t().running->id, old_running);
}

TEST_F(ReloadTest, EqualStartsPutTheHigherIdFirst) {
  int64_t a = add_entry("a", now_ - 100, now_ - 50);
  int64_t b = add_entry("b", now_ - 100, now_ - 60);
  int64_t c = add_entry("c", now_ - 10, now_ - 5);
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(ids(t().recent_entries), (std::vector<int64_t>{c, b, a}));
}

TEST_F(ReloadTest, ProjectsActiveFirstThenByNameIgnoringCase) {
  exec("INSERT INTO project (name, archived) VALUES ('beta', 0), ('Alpha', 1), ('alpha2', 0)");
  exec(
      "INSERT INTO task (id, project_id, name, position) VALUES (1, 1, 'x', 2), (2, 1, 'y', 0), "
      "(3, 2, 'z', 0)");
  ASSERT_TRUE(t().reload().ok());
  std::vector<std::string> names;
  for (const auto& p : t().projects) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha2", "beta", "Alpha"}));
  std::vector<int64_t> task_ids;
  for (const auto& k : t().tasks) task_ids.push_back(k.id);
  EXPECT_EQ(task_ids, (std::vector<int64_t>{2, 3, 1}));
}

TEST_F(ReloadTest, FailingTaskQueryKeepsEarlierStepsAndOldLaterFields) {
  exec("INSERT INTO project (id, name) VALUES (1, 'P')");
  exec("INSERT INTO task (id, project_id, name, color) VALUES (1, 1, 'ok', 5)");
  int64_t e = add_entry("old", now_ - 100, std::nullopt);
  ASSERT_TRUE(t().reload().ok());
  const auto old_tasks = t().tasks;
  const auto old_recent = t().recent_entries;

  exec("INSERT INTO project (id, name) VALUES (2, 'Q')");
  exec("INSERT INTO task (id, project_id, name, color) VALUES (2, 1, 'bad', -1)");
  exec("UPDATE entry SET end_ts = start_ts + 10 WHERE id = " + std::to_string(e));
  now_ += 86400;
  auto r = t().reload();
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().is_database());
  EXPECT_EQ(t().revision, 2u);
  EXPECT_EQ(t().today, date::year{2024} / 3 / 21);
  EXPECT_EQ(t().projects.size(), 2u);
  EXPECT_EQ(t().tasks, old_tasks);
  ASSERT_TRUE(t().running.has_value());
  EXPECT_EQ(t().running->id, e);
  EXPECT_EQ(t().recent_entries, old_recent);
}

TEST_F(ReloadTest, FailingStepKeepsItsOwnAndLaterFieldsOld) {
  // Which query fails, and how many of the four steps replaced their field
  // before it (projects, tasks, running entry, recent entries).
  struct Case {
    const char* step;
    const char* bad_row;
    int replaced;
  };
  for (const Case& c : {
           Case{"projects", "INSERT INTO project (id, name) VALUES (9, X'5A')", 0},
           Case{"tasks", "INSERT INTO task (project_id, name, color) VALUES (1, 'z', -1)", 1},
           Case{"running", "UPDATE entry SET description = X'41' WHERE end_ts IS NULL", 2},
           Case{"recent",
                "INSERT INTO entry (description, start_ts, end_ts) SELECT X'41', start_ts - 50, "
                "start_ts - 40 FROM entry WHERE description = 'second'",
                3},
       }) {
    SCOPED_TRACE(c.step);
    exec("DELETE FROM entry; DELETE FROM task; DELETE FROM project");
    exec("INSERT INTO project (id, name) VALUES (1, 'P')");
    exec("INSERT INTO task (id, project_id, name) VALUES (1, 1, 'a')");
    int64_t first = add_entry("first", now_ - 100, std::nullopt);
    ASSERT_TRUE(t().reload().ok());
    const auto old_projects = t().projects;
    const auto old_tasks = t().tasks;
    const auto old_running = t().running;
    const auto old_recent = t().recent_entries;
    const uint64_t old_revision = t().revision;

    // Every field would change on a full reload.
    exec("INSERT INTO project (id, name) VALUES (2, 'Q')");
    exec("INSERT INTO task (id, project_id, name) VALUES (2, 2, 'b')");
    exec("UPDATE entry SET end_ts = start_ts + 10 WHERE id = " + std::to_string(first));
    add_entry("second", now_ - 5, std::nullopt);
    exec(c.bad_row);

    auto r = t().reload();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().is_database());
    EXPECT_EQ(t().revision, old_revision + 1);
    EXPECT_EQ(t().projects != old_projects, c.replaced > 0);
    EXPECT_EQ(t().tasks != old_tasks, c.replaced > 1);
    EXPECT_EQ(t().running != old_running, c.replaced > 2);
    EXPECT_EQ(t().recent_entries, old_recent);
  }
}

TEST_F(ReloadTest, HugeShownDaysStartsAtToday) {
  int64_t yesterday = add_entry("y", now_ - 86400, now_ - 86000);
  int64_t today = add_entry("t", now_ - 60, now_ - 30);
  t().shown_days = 2147483648ull;
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(ids(t().recent_entries), (std::vector<int64_t>{today}));
  t().shown_days = 2147483647ull;  // representable count, but far outside the calendar
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(ids(t().recent_entries), (std::vector<int64_t>{today}));
  t().shown_days = 1;
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(ids(t().recent_entries), (std::vector<int64_t>{today, yesterday}));
}

TEST_F(ReloadTest, ShowOlderEntriesReachesFourteenDaysFurtherEachTime) {
  int64_t d30 =
      add_entry("30 days", local_ts(zone_, 2024, 2, 19, 12), local_ts(zone_, 2024, 2, 19, 13));
  int64_t d40 =
      add_entry("40 days", local_ts(zone_, 2024, 2, 9, 12), local_ts(zone_, 2024, 2, 9, 13));
  add_entry("43 days", local_ts(zone_, 2024, 2, 6, 23), local_ts(zone_, 2024, 2, 7, 0));
  ASSERT_TRUE(t().reload().ok());
  EXPECT_TRUE(t().recent_entries.empty());
  t().show_older_entries();
  EXPECT_EQ(t().shown_days, 28u);
  EXPECT_EQ(notifications_, 1);
  EXPECT_TRUE(t().recent_entries.empty());
  t().show_older_entries();
  EXPECT_EQ(t().shown_days, 42u);
  EXPECT_EQ(t().revision, 3u);
  EXPECT_EQ(notifications_, 2);
  EXPECT_EQ(ids(t().recent_entries), (std::vector<int64_t>{d30, d40}));
}

TEST_F(ReloadTest, ShowOlderEntriesNotifiesEvenWhenTheReloadFails) {
  exec("INSERT INTO project (id, name) VALUES (1, 'P')");
  exec("INSERT INTO task (project_id, name, color) VALUES (1, 'bad', 4294967296)");
  t().show_older_entries();
  EXPECT_EQ(t().shown_days, 28u);
  EXPECT_EQ(t().revision, 1u);
  EXPECT_EQ(notifications_, 1);
}

TEST_F(ReloadTest, TaskLabelJoinsProjectAndTask) {
  exec("INSERT INTO project (id, name, archived) VALUES (1, 'Client', 1)");
  exec("INSERT INTO task (id, project_id, name, archived) VALUES (1, 1, 'Design', 1)");
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(t().task_label(1), "Client \u203A Design");
  EXPECT_EQ(t().task_label(99), std::nullopt);
  EXPECT_EQ(t().task_label(std::nullopt), std::nullopt);
  t().projects.clear();  // a task whose project is not loaded
  EXPECT_EQ(t().task_label(1), "Design");
}

TEST_F(ReloadTest, EntriesOverlappingBoundsBothEnds) {
  int64_t inside = add_entry("inside", 1000, 1500);
  add_entry("starts at to", 2000, 2100);
  int64_t zero_end = add_entry("zero at from", 1000, 1000);
  int64_t running = add_entry("running", 500, std::nullopt);
  add_entry("ends at from", 900, 1000);
  auto r = entries_overlapping(db(), 1000, 2000);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ids(*r), (std::vector<int64_t>{zero_end, inside, running}));
}

// ---- observers ----

TEST_F(ReloadTest, ObserversAreToldOncePerNotify) {
  int a = 0;
  auto sub = t().observe([&] { ++a; });
  t().notify();
  t().notify();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(notifications_, 2);
  sub.reset();
  EXPECT_FALSE(sub.active());
  t().notify();
  EXPECT_EQ(a, 2);
}

TEST_F(ReloadTest, DroppingSubscriptionsDuringANotification) {
  int first = 0, second = 0, added = 0;
  Tracker::Subscription sub_second;
  Tracker::Subscription sub_added;
  Tracker::Subscription sub_first = t().observe([&] {
    ++first;
    sub_second.reset();  // not called any more in this round
    sub_first.reset();   // dropping itself while running
    sub_added = t().observe([&] { ++added; });
  });
  sub_second = t().observe([&] { ++second; });
  t().notify();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);  // added during the round: from the next one on
  t().notify();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(added, 1);
}

TEST_F(ReloadTest, SubscriptionMayOutliveTheTracker) {
  auto sub = t().observe([] {});
  EXPECT_TRUE(sub.active());
  tracker_.reset();
  EXPECT_FALSE(sub.active());
  sub.reset();  // harmless
  Tracker::Subscription moved = std::move(sub);
  EXPECT_FALSE(moved.active());
}

// ---- a day whose midnight falls into a daylight-saving gap ----

class SantiagoReloadTest : public TrackerFixture {
 protected:
  const char* zone_name() const override { return "America/Santiago"; }
};

TEST_F(SantiagoReloadTest, RangeStartsAtTheFirstExistingHour) {
  // 2024-09-08 00:00 does not exist in Santiago: the day begins at 01:00 (-03).
  now_ = local_ts(zone_, 2024, 9, 22, 12);
  const int64_t from = 1725768000;  // 2024-09-08T04:00:00Z
  ASSERT_EQ(day_start_timestamp(date::year{2024} / 9 / 8, zone_), from);
  add_entry("before", from - 3600, from);
  int64_t inside = add_entry("inside", from - 60, from + 1);
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(t().today, date::year{2024} / 9 / 22);
  EXPECT_EQ(ids(t().recent_entries), (std::vector<int64_t>{inside}));
}

}  // namespace
}  // namespace tolva

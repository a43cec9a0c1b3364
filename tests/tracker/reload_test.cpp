/*
 * Checks how the Tracker loads from the file, starting unloaded at revision 0: which entries fall
 * in the shown range and in what order, how projects and tasks sort, and what a reload that fails
 * partway keeps. Reload reads four fields in turn (projects, tasks, running entry, recent
 * entries); a failing step leaves its own field and the later ones as they were, while the
 * revision and today still move. It also covers show_older_entries, task labels,
 * entries_overlapping, observer subscriptions and a zone whose midnight falls into a
 * daylight-saving gap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tracker_fixture.h"

namespace tolva {
namespace {

using test::local_ts;
using TrackerFixture = test::UnloadedTrackerFixture;

// Ids in the order given, so expectations check the order as well as the members.
std::vector<int64_t> ids(const std::vector<Entry>& entries) {
  std::vector<int64_t> out;
  for (const auto& e : entries) out.push_back(e.id);
  return out;
}

using ReloadTest = TrackerFixture;

TEST_F(ReloadTest, NewDatabaseLoadsEmptyWithRevisionOne) {
  // Before the first reload the Tracker holds start-up state: revision 0, 14 shown days, and today
  // taken from the fixture clock.
  EXPECT_EQ(tracker->revision, 0u);
  EXPECT_EQ(tracker->shown_days, 14u);
  EXPECT_EQ(tracker->today, date::year{2026} / 3 / 10);
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(tracker->revision, 1u);
  EXPECT_TRUE(tracker->projects.empty());
  EXPECT_TRUE(tracker->tasks.empty());
  EXPECT_TRUE(tracker->recent_entries.empty());
  EXPECT_FALSE(tracker->running.has_value());
  EXPECT_EQ(notified, 0);  // a reload never notifies
}

// From is today minus the 14 shown days: 2026-03-10 back to 2026-02-24 00:00 local, fifteen
// calendar days counting today.
TEST_F(ReloadTest, RecentEntriesStartAtTheLocalMidnightFifteenDaysBack) {
  const int64_t from = local_ts(zone, 2026, 2, 24);
  int64_t across = insert_entry("across", local_ts(zone, 2026, 2, 23, 23, 30),
                                local_ts(zone, 2026, 2, 24, 0, 30));
  // Ends exactly at from, so it stays out: an entry must end after from.
  insert_entry("ends at midnight", local_ts(zone, 2026, 2, 23, 23, 0), from);
  // A zero-length entry at from counts; the one a second before it does not.
  int64_t zero_at = insert_entry("zero at from", from, from);
  insert_entry("zero before", from - 1, from - 1);
  // Twenty days old but still running: a NULL end keeps it in range however old its start is.
  int64_t old_running = insert_entry("running", now - 20 * 86400, std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  // Newest start first: zero_at starts at from, across 30 minutes before it, old_running twenty
  // days back.
  EXPECT_EQ(ids(tracker->recent_entries), (std::vector<int64_t>{zero_at, across, old_running}));
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->id, old_running);
}

// Ties on start fall back to id, descending: a and b both start at now - 100, so b, the higher id,
// comes before a.
TEST_F(ReloadTest, EqualStartsPutTheHigherIdFirst) {
  int64_t a = insert_entry("a", now - 100, now - 50);
  int64_t b = insert_entry("b", now - 100, now - 60);
  int64_t c = insert_entry("c", now - 10, now - 5);
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(ids(tracker->recent_entries), (std::vector<int64_t>{c, b, a}));
}

// Archived projects go last: Alpha is archived, so the active alpha2 and beta come first, sorted
// without regard to case.
TEST_F(ReloadTest, ProjectsActiveFirstThenByNameIgnoringCase) {
  sql("INSERT INTO project (name, archived) VALUES ('beta', 0), ('Alpha', 1), ('alpha2', 0)");
  sql("INSERT INTO task (id, project_id, name, position) VALUES (1, 1, 'x', 2), (2, 1, 'y', 0), "
      "(3, 2, 'z', 0)");
  ASSERT_TRUE(tracker->reload().ok());
  std::vector<std::string> names;
  for (const auto& p : tracker->projects) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha2", "beta", "Alpha"}));
  std::vector<int64_t> task_ids;
  // Tasks sort by position across projects rather than by project: tasks 2 and 3 sit at position
  // 0, task 1 at position 2.
  for (const auto& k : tracker->tasks) task_ids.push_back(k.id);
  EXPECT_EQ(task_ids, (std::vector<int64_t>{2, 3, 1}));
}

TEST_F(ReloadTest, FailingTaskQueryKeepsEarlierStepsAndOldLaterFields) {
  sql("INSERT INTO project (id, name) VALUES (1, 'P')");
  sql("INSERT INTO task (id, project_id, name, color) VALUES (1, 1, 'ok', 5)");
  int64_t e = insert_entry("old", now - 100, std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  const auto old_tasks = tracker->tasks;
  const auto old_recent = tracker->recent_entries;

  sql("INSERT INTO project (id, name) VALUES (2, 'Q')");
  // A color of -1 makes the task step fail, after the projects step has already replaced its
  // field.
  sql("INSERT INTO task (id, project_id, name, color) VALUES (2, 1, 'bad', -1)");
  // Ending the running entry would clear running on a full reload; it stays because running is
  // read after tasks.
  sql("UPDATE entry SET end_ts = start_ts + 10 WHERE id = " + std::to_string(e));
  // A day later, so the test shows that today moves even though the reload fails.
  now += 86400;
  auto r = tracker->reload();
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().is_database());
  // The revision counts every reload attempt, failed ones included.
  EXPECT_EQ(tracker->revision, 2u);
  EXPECT_EQ(tracker->today, date::year{2026} / 3 / 11);
  EXPECT_EQ(tracker->projects.size(), 2u);
  EXPECT_EQ(tracker->tasks, old_tasks);
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->id, e);
  EXPECT_EQ(tracker->recent_entries, old_recent);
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
           // A blob name breaks the projects step, a color of -1 the tasks step, a blob
           // description on the running entry the running step, and a blob description on a closed
           // entry only the recent step.
           Case{"projects", "INSERT INTO project (id, name) VALUES (9, X'5A')", 0},
           Case{"tasks", "INSERT INTO task (project_id, name, color) VALUES (1, 'z', -1)", 1},
           Case{"running", "UPDATE entry SET description = X'41' WHERE end_ts IS NULL", 2},
           Case{"recent",
                "INSERT INTO entry (description, start_ts, end_ts) SELECT X'41', start_ts - 50, "
                "start_ts - 40 FROM entry WHERE description = 'second'",
                3},
       }) {
    SCOPED_TRACE(c.step);
    sql("DELETE FROM entry; DELETE FROM task; DELETE FROM project");
    sql("INSERT INTO project (id, name) VALUES (1, 'P')");
    sql("INSERT INTO task (id, project_id, name) VALUES (1, 1, 'a')");
    int64_t first = insert_entry("first", now - 100, std::nullopt);
    ASSERT_TRUE(tracker->reload().ok());
    const auto old_projects = tracker->projects;
    const auto old_tasks = tracker->tasks;
    const auto old_running = tracker->running;
    const auto old_recent = tracker->recent_entries;
    const uint64_t old_revision = tracker->revision;

    // Every field would change on a full reload.
    sql("INSERT INTO project (id, name) VALUES (2, 'Q')");
    sql("INSERT INTO task (id, project_id, name) VALUES (2, 2, 'b')");
    // Ending first and starting second change both the running entry and the recent list.
    sql("UPDATE entry SET end_ts = start_ts + 10 WHERE id = " + std::to_string(first));
    insert_entry("second", now - 5, std::nullopt);
    sql(c.bad_row);

    auto r = tracker->reload();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().is_database());
    EXPECT_EQ(tracker->revision, old_revision + 1);
    // A field differs from its old copy exactly when its step ran before the failing one.
    EXPECT_EQ(tracker->projects != old_projects, c.replaced > 0);
    EXPECT_EQ(tracker->tasks != old_tasks, c.replaced > 1);
    EXPECT_EQ(tracker->running != old_running, c.replaced > 2);
    // Recent entries are read last, so they stay old in every case, including the one where their
    // own query fails.
    EXPECT_EQ(tracker->recent_entries, old_recent);
  }
}

// Day counts too large to count back from today, 2^31 and 2^31 - 1, start the range at today's
// midnight and still load.
TEST_F(ReloadTest, HugeShownDaysStartsAtToday) {
  int64_t yesterday = insert_entry("y", now - 86400, now - 86000);
  int64_t today = insert_entry("t", now - 60, now - 30);
  tracker->shown_days = 2147483648ull;
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(ids(tracker->recent_entries), (std::vector<int64_t>{today}));
  tracker->shown_days = 2147483647ull;  // representable count, but far outside the calendar
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(ids(tracker->recent_entries), (std::vector<int64_t>{today}));
  // One shown day reaches back to yesterday's midnight, bringing in the entry at 2026-03-09 10:00.
  tracker->shown_days = 1;
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(ids(tracker->recent_entries), (std::vector<int64_t>{today, yesterday}));
}

// Each call adds 14 days and reloads: 28 days reach 2026-02-10, missing the entry on 02-08; 42
// days reach 2026-01-27 00:00, taking 02-08 and 01-29, while the entry ending exactly at that
// midnight stays out.
TEST_F(ReloadTest, ShowOlderEntriesReachesFourteenDaysFurtherEachTime) {
  int64_t d30 =
      insert_entry("30 days", local_ts(zone, 2026, 2, 8, 12), local_ts(zone, 2026, 2, 8, 13));
  int64_t d40 =
      insert_entry("40 days", local_ts(zone, 2026, 1, 29, 12), local_ts(zone, 2026, 1, 29, 13));
  insert_entry("43 days", local_ts(zone, 2026, 1, 26, 23), local_ts(zone, 2026, 1, 27, 0));
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_TRUE(tracker->recent_entries.empty());
  tracker->show_older_entries();
  EXPECT_EQ(tracker->shown_days, 28u);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(tracker->recent_entries.empty());
  tracker->show_older_entries();
  EXPECT_EQ(tracker->shown_days, 42u);
  // One reload by the test and one for each show_older_entries call.
  EXPECT_EQ(tracker->revision, 3u);
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(ids(tracker->recent_entries), (std::vector<int64_t>{d30, d40}));
}

// A color one past the 32-bit range makes the reload inside show_older_entries fail; the days
// still widen, the revision still counts and observers are still told.
TEST_F(ReloadTest, ShowOlderEntriesNotifiesEvenWhenTheReloadFails) {
  sql("INSERT INTO project (id, name) VALUES (1, 'P')");
  sql("INSERT INTO task (project_id, name, color) VALUES (1, 'bad', 4294967296)");
  tracker->show_older_entries();
  EXPECT_EQ(tracker->shown_days, 28u);
  EXPECT_EQ(tracker->revision, 1u);
  EXPECT_EQ(notified, 1);
}

// An archived project and task still give a label, project first.
TEST_F(ReloadTest, TaskLabelJoinsProjectAndTask) {
  sql("INSERT INTO project (id, name, archived) VALUES (1, 'Client', 1)");
  sql("INSERT INTO task (id, project_id, name, archived) VALUES (1, 1, 'Design', 1)");
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(tracker->task_label(1), "Client \u203A Design");
  EXPECT_EQ(tracker->task_label(99), std::nullopt);
  EXPECT_EQ(tracker->task_label(std::nullopt), std::nullopt);
  tracker->projects.clear();  // a task whose project is not loaded
  EXPECT_EQ(tracker->task_label(1), "Design");
}

// The range is 1000 to 2000: an entry counts when it starts before to and ends after from, or is
// zero-length at from; the order is start then id, descending, so zero_end comes before inside.
TEST_F(ReloadTest, EntriesOverlappingBoundsBothEnds) {
  int64_t inside = insert_entry("inside", 1000, 1500);
  insert_entry("starts at to", 2000, 2100);
  int64_t zero_end = insert_entry("zero at from", 1000, 1000);
  int64_t running = insert_entry("running", 500, std::nullopt);
  insert_entry("ends at from", 900, 1000);
  auto r = entries_overlapping(db(), 1000, 2000);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ids(*r), (std::vector<int64_t>{zero_end, inside, running}));
}

// ---- observers ----

TEST_F(ReloadTest, ObserversAreToldOncePerNotify) {
  // The fixture's own subscription counts too, so notified follows every notify.
  int a = 0;
  auto sub = tracker->observe([&] { ++a; });
  tracker->notify();
  tracker->notify();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(notified, 2);
  sub.reset();
  EXPECT_FALSE(sub.active());
  tracker->notify();
  EXPECT_EQ(a, 2);
}

// Observers run in subscription order: first resets second before second's turn, so second is
// skipped in this round.
TEST_F(ReloadTest, DroppingSubscriptionsDuringANotification) {
  int first = 0, second = 0, added = 0;
  Tracker::Subscription sub_second;
  Tracker::Subscription sub_added;
  Tracker::Subscription sub_first = tracker->observe([&] {
    ++first;
    sub_second.reset();  // not called any more in this round
    sub_first.reset();   // dropping itself while running
    sub_added = tracker->observe([&] { ++added; });
  });
  sub_second = tracker->observe([&] { ++second; });
  tracker->notify();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);  // added during the round: from the next one on
  tracker->notify();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(added, 1);
}

// A subscription left behind reports inactive once its Tracker is gone.
TEST_F(ReloadTest, SubscriptionMayOutliveTheTracker) {
  auto sub = tracker->observe([] {});
  EXPECT_TRUE(sub.active());
  tracker.reset();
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
  now = local_ts(zone, 2024, 9, 22, 12);
  const int64_t from = 1725768000;  // 2024-09-08T04:00:00Z
  ASSERT_EQ(day_start_timestamp(date::year{2024} / 9 / 8, zone), from);
  // Ending exactly at the day's first instant keeps an entry out; ending one second after it
  // brings the entry in.
  insert_entry("before", from - 3600, from);
  int64_t inside = insert_entry("inside", from - 60, from + 1);
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(tracker->today, date::year{2024} / 9 / 22);
  EXPECT_EQ(ids(tracker->recent_entries), (std::vector<int64_t>{inside}));
}

}  // namespace
}  // namespace tolva

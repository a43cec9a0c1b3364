/*
 * Exercises the Tracker's timer operations (start_entry, stop_entry and tick) against a real
 * SQLite file. Each test sets up rows with raw SQL or insert helpers, moves the controlled clock,
 * calls one operation, and then checks four things: the stored rows, the cached running and recent
 * entries, the revision counter and the observer count. The revision rises once per reload, so an
 * unchanged revision shows that a failed write skipped the reload. Failure tests also check
 * sqlite3_get_autocommit, which proves no transaction was left open.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "support/tracker_fixture.h"

namespace tolva {
namespace {

using test::local_ts;
using TrackerFixture = test::UnloadedTrackerFixture;

// Reloads once in SetUp so every test starts with the cached state loaded; a failed reload is a
// fatal failure there, so the test body is skipped.
class TimerTest : public TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    ASSERT_TRUE(tracker->reload().ok());
  }
};

TEST_F(TimerTest, StartWithNothingRunningInsertsARunningEntry) {
  ASSERT_TRUE(tracker->start_entry("Write report", std::nullopt).ok());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{1, "Write report", std::nullopt, now, std::nullopt}}));
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->id, 1);
  EXPECT_EQ(tracker->recent_entries.size(), 1u);
  // Two reloads have happened: one from SetUp and one from the start.
  EXPECT_EQ(tracker->revision, 2u);
  EXPECT_EQ(notified, 1);
}

// The old entry is closed at the same instant the new one starts, so the two share the value now,
// and the new row takes the next id.
TEST_F(TimerTest, StartClosesTheRunningEntryAtTheSameNow) {
  sql("INSERT INTO project (id, name) VALUES (1, 'P')");
  sql("INSERT INTO task (id, project_id, name) VALUES (3, 1, 'T')");
  int64_t old = insert_entry("old", now - 600, std::nullopt);
  ASSERT_TRUE(tracker->start_entry("new", 3).ok());
  auto entries = all_entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (Entry{old, "old", std::nullopt, now - 600, now}));
  EXPECT_EQ(entries[1], (Entry{old + 1, "new", 3, now, std::nullopt}));
  EXPECT_EQ(tracker->running->task_id, 3);
}

// Closing at now would end this entry an hour before its start, so it is closed at its own start
// instead: start and end are both now + 3600, a zero-length entry.
TEST_F(TimerTest, RunningEntryStartingInTheFutureEndsAtItsStart) {
  int64_t future = insert_entry("future", now + 3600, std::nullopt);
  ASSERT_TRUE(tracker->start_entry("now", std::nullopt).ok());
  EXPECT_EQ(all_entries()[0], (Entry{future, "future", std::nullopt, now + 3600, now + 3600}));
}

TEST_F(TimerTest, DescriptionIsTrimmedOfUnicodeWhiteSpace) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Only leading and trailing white space is trimmed, including ideographic space, tab, no-break
  // space and newline; the double space inside "a  b" stays. Each start also closes the previous
  // iteration's entry.
  for (const Case& c : {Case{"   ", ""}, Case{"  a  b  ", "a  b"},
                        Case{"\u3000\tplan\u00a0\n", "plan"}, Case{"", ""}}) {
    ASSERT_TRUE(tracker->start_entry(c.typed, std::nullopt).ok());
    EXPECT_EQ(tracker->running->description, c.stored) << c.typed;
  }
}

// The bytes after "bad " are not valid UTF-8. The start is refused, the old entry keeps running,
// and the observer still hears once. The final reload succeeding shows nothing unreadable reached
// the file.
TEST_F(TimerTest, InvalidUtf8DescriptionIsRefusedBeforeItPoisonsTheFile) {
  int64_t old = insert_entry("old", now - 60, std::nullopt);
  notified = 0;
  auto r = tracker->start_entry("bad \xC3\x28", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("UTF-8"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now - 60, std::nullopt}}));
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(tracker->reload().ok());
}

// Task 999 does not exist, so the insert fails its foreign key; the old entry is not closed, and
// the revision is unchanged because a failed start does not reload.
TEST_F(TimerTest, UnknownTaskFailsAndKeepsTheOldEntryRunning) {
  int64_t old = insert_entry("old", now - 60, std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  const uint64_t revision = tracker->revision;
  notified = 0;
  auto r = tracker->start_entry("x", 999);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("FOREIGN KEY"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now - 60, std::nullopt}}));
  EXPECT_EQ(tracker->revision, revision);  // no reload
  EXPECT_EQ(notified, 1);
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

// The temporary trigger aborts every insert into entry. The close of the old entry has already run
// inside the same transaction, and it must be undone with it.
TEST_F(TimerTest, FailingInsertRollsBackTheClose) {
  int64_t old = insert_entry("old", now - 60, std::nullopt);
  sql("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.entry BEGIN "
      "SELECT RAISE(ABORT, 'refused'); END");
  auto r = tracker->start_entry("x", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("refused"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now - 60, std::nullopt}}));
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

// With deferred foreign keys, the insert itself succeeds and the failure only appears at COMMIT;
// the test checks that a failed commit still rolls back both the close and the insert.
TEST_F(TimerTest, FailingCommitRollsBack) {
  int64_t old = insert_entry("old", now - 60, std::nullopt);
  sql("PRAGMA defer_foreign_keys = ON");  // the unknown task is only seen at COMMIT
  auto r = tracker->start_entry("x", 999);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("FOREIGN KEY"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now - 60, std::nullopt}}));
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

// A task with a color of -1 makes the reload after the start fail with an error naming color. One
// entry still exists, so the start's write committed before the reload ran.
TEST_F(TimerTest, ReloadFailureAfterStartKeepsTheWrite) {
  sql("INSERT INTO project (id, name) VALUES (1, 'P')");
  sql("INSERT INTO task (project_id, name, color) VALUES (1, 'bad', -1)");
  notified = 0;
  auto r = tracker->start_entry("kept", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("color"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries().size(), 1u);
  EXPECT_EQ(notified, 1);
}

// The second stop with nothing running still succeeds: it leaves the first end (now - 30 after the
// clock moved) alone, but it still reloads once and notifies once.
TEST_F(TimerTest, StopEndsTheRunningEntryAndToleratesNothingRunning) {
  int64_t e = insert_entry("run", now - 60, std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  notified = 0;
  ASSERT_TRUE(tracker->stop_entry().ok());
  EXPECT_EQ(all_entries(), (std::vector<Entry>{{e, "run", std::nullopt, now - 60, now}}));
  EXPECT_FALSE(tracker->running.has_value());
  const uint64_t revision = tracker->revision;
  now += 30;
  ASSERT_TRUE(tracker->stop_entry().ok());
  EXPECT_EQ(all_entries()[0].end_ts, now - 30);
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(notified, 2);
}

// query_only makes the UPDATE fail with a readonly error; no reload follows, so the revision is
// unchanged and the cached running entry stays set.
TEST_F(TimerTest, StopOnAReadOnlyConnectionFailsWithoutReload) {
  insert_entry("run", now - 60, std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  const uint64_t revision = tracker->revision;
  sql("PRAGMA query_only = 1");
  notified = 0;
  auto r = tracker->stop_entry();
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("readonly"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(tracker->running.has_value());
}

// The other connection holds a write lock, and the 20 ms busy timeout makes the start give up
// quickly with a locked error. The lock is released before the rows are read back.
TEST_F(TimerTest, StartOnALockedDatabaseChangesNothing) {
  int64_t old = insert_entry("old", now - 60, std::nullopt);
  Connection other(db_path.string(), SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  db().setBusyTimeout(20);
  auto r = tracker->start_entry("x", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("locked"), std::string::npos)
      << fmt_store_error(r.error());
  other.exec("ROLLBACK");
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now - 60, std::nullopt}}));
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

// A tick on an unchanged day with nothing running does nothing; once an entry runs, a tick
// notifies without reloading, so the revision rises only by the start's reload.
TEST_F(TimerTest, TickOnTheSameDayOnlyNotifiesWhileRunning) {
  const uint64_t revision = tracker->revision;
  tracker->tick();
  EXPECT_EQ(notified, 0);
  ASSERT_TRUE(tracker->start_entry("run", std::nullopt).ok());
  notified = 0;
  now += 1;
  tracker->tick();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(tracker->revision, revision + 1);  // only the start reloaded
}

// The first tick is still on 10 March, so nothing happens. One second later the date becomes 11
// March, which brings one reload and one notification. A further tick on that day does neither.
TEST_F(TimerTest, TickAfterMidnightReloadsOnce) {
  now = local_ts(zone, 2026, 3, 10, 23, 59, 59);
  tracker->tick();
  EXPECT_EQ(notified, 0);
  const uint64_t revision = tracker->revision;
  now += 1;
  tracker->tick();
  EXPECT_EQ(tracker->today, date::year{2026} / 3 / 11);
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(notified, 1);
  now += 1;
  tracker->tick();
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(notified, 1);
}

// The task color 'red' makes the reload fail. The tick still moves today to 11 March and counts
// one reload and one notification, and the next tick on that day does not retry.
TEST_F(TimerTest, FailedReloadAtTheDayChangeIsNotRepeated) {
  sql("INSERT INTO project (id, name) VALUES (1, 'P')");
  sql("INSERT INTO task (project_id, name, color) VALUES (1, 'bad', 'red')");
  const uint64_t revision = tracker->revision;
  now += 86400;
  tracker->tick();
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(tracker->today, date::year{2026} / 3 / 11);
  EXPECT_EQ(notified, 1);
  tracker->tick();
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(notified, 1);
}

// A day change is any change of date, backwards included: a clock moved back one day moves today
// to 9 March and notifies.
TEST_F(TimerTest, TickFollowsAClockSetBack) {
  now -= 86400;
  tracker->tick();
  EXPECT_EQ(tracker->today, date::year{2026} / 3 / 9);
  EXPECT_EQ(notified, 1);
}

// Runs the timer tests in a zone where a clock change skips local midnight.
class SantiagoTimerTest : public TrackerFixture {
 protected:
  const char* zone_name() const override { return "America/Santiago"; }
};

// One tick across the gap must move today to 8 September and notify once, even though no local
// 00:00 exists on that day.
TEST_F(SantiagoTimerTest, DayChangeIntoAMissingMidnight) {
  // 2024-09-07 23:59:59 (-04) is followed by 2024-09-08 01:00:00 (-03).
  now = 1725767999;
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_EQ(tracker->today, date::year{2024} / 9 / 7);
  now += 1;
  tracker->tick();
  EXPECT_EQ(tracker->today, date::year{2024} / 9 / 8);
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace tolva

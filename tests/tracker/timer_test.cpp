#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tracker_fixture.h"

namespace tolva {
namespace {

using testing::local_ts;
using testing::TrackerFixture;

class TimerTest : public TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    ASSERT_TRUE(t().reload().ok());
  }
};

TEST_F(TimerTest, StartWithNothingRunningInsertsARunningEntry) {
  ASSERT_TRUE(t().start_entry("Write report", std::nullopt).ok());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{1, "Write report", std::nullopt, now_, std::nullopt}}));
  ASSERT_TRUE(t().running.has_value());
  EXPECT_EQ(t().running->id, 1);
  EXPECT_EQ(t().recent_entries.size(), 1u);
  EXPECT_EQ(t().revision, 2u);
  EXPECT_EQ(notifications_, 1);
}

TEST_F(TimerTest, StartClosesTheRunningEntryAtTheSameNow) {
  exec("INSERT INTO project (id, name) VALUES (1, 'P')");
  exec("INSERT INTO task (id, project_id, name) VALUES (3, 1, 'T')");
  int64_t old = add_entry("old", now_ - 600, std::nullopt);
  ASSERT_TRUE(t().start_entry("new", 3).ok());
  auto entries = all_entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (Entry{old, "old", std::nullopt, now_ - 600, now_}));
  EXPECT_EQ(entries[1], (Entry{old + 1, "new", 3, now_, std::nullopt}));
  EXPECT_EQ(t().running->task_id, 3);
}

TEST_F(TimerTest, RunningEntryStartingInTheFutureEndsAtItsStart) {
  int64_t future = add_entry("future", now_ + 3600, std::nullopt);
  ASSERT_TRUE(t().start_entry("now", std::nullopt).ok());
  EXPECT_EQ(all_entries()[0], (Entry{future, "future", std::nullopt, now_ + 3600, now_ + 3600}));
}

TEST_F(TimerTest, DescriptionIsTrimmedOfUnicodeWhiteSpace) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {Case{"   ", ""}, Case{"  a  b  ", "a  b"},
                        Case{"\u3000\tplan\u00a0\n", "plan"}, Case{"", ""}}) {
    ASSERT_TRUE(t().start_entry(c.typed, std::nullopt).ok());
    EXPECT_EQ(t().running->description, c.stored) << c.typed;
  }
}

TEST_F(TimerTest, InvalidUtf8DescriptionIsRefusedBeforeItPoisonsTheFile) {
  int64_t old = add_entry("old", now_ - 60, std::nullopt);
  notifications_ = 0;
  auto r = t().start_entry("bad \xC3\x28", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("UTF-8"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now_ - 60, std::nullopt}}));
  EXPECT_EQ(notifications_, 1);
  EXPECT_TRUE(t().reload().ok());
}

TEST_F(TimerTest, UnknownTaskFailsAndKeepsTheOldEntryRunning) {
  int64_t old = add_entry("old", now_ - 60, std::nullopt);
  ASSERT_TRUE(t().reload().ok());
  const uint64_t revision = t().revision;
  notifications_ = 0;
  auto r = t().start_entry("x", 999);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("FOREIGN KEY"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now_ - 60, std::nullopt}}));
  EXPECT_EQ(t().revision, revision);  // no reload
  EXPECT_EQ(notifications_, 1);
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

TEST_F(TimerTest, FailingInsertRollsBackTheClose) {
  int64_t old = add_entry("old", now_ - 60, std::nullopt);
  exec(
      "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.entry BEGIN "
      "SELECT RAISE(ABORT, 'refused'); END");
  auto r = t().start_entry("x", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("refused"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now_ - 60, std::nullopt}}));
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

TEST_F(TimerTest, FailingCommitRollsBack) {
  int64_t old = add_entry("old", now_ - 60, std::nullopt);
  exec("PRAGMA defer_foreign_keys = ON");  // the unknown task is only seen at COMMIT
  auto r = t().start_entry("x", 999);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("FOREIGN KEY"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now_ - 60, std::nullopt}}));
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

TEST_F(TimerTest, ReloadFailureAfterStartKeepsTheWrite) {
  exec("INSERT INTO project (id, name) VALUES (1, 'P')");
  exec("INSERT INTO task (project_id, name, color) VALUES (1, 'bad', -1)");
  notifications_ = 0;
  auto r = t().start_entry("kept", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("color"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(all_entries().size(), 1u);
  EXPECT_EQ(notifications_, 1);
}

TEST_F(TimerTest, StopEndsTheRunningEntryAndToleratesNothingRunning) {
  int64_t e = add_entry("run", now_ - 60, std::nullopt);
  ASSERT_TRUE(t().reload().ok());
  notifications_ = 0;
  ASSERT_TRUE(t().stop_entry().ok());
  EXPECT_EQ(all_entries(), (std::vector<Entry>{{e, "run", std::nullopt, now_ - 60, now_}}));
  EXPECT_FALSE(t().running.has_value());
  const uint64_t revision = t().revision;
  now_ += 30;
  ASSERT_TRUE(t().stop_entry().ok());
  EXPECT_EQ(all_entries()[0].end_ts, now_ - 30);
  EXPECT_EQ(t().revision, revision + 1);
  EXPECT_EQ(notifications_, 2);
}

TEST_F(TimerTest, StopOnAReadOnlyConnectionFailsWithoutReload) {
  add_entry("run", now_ - 60, std::nullopt);
  ASSERT_TRUE(t().reload().ok());
  const uint64_t revision = t().revision;
  exec("PRAGMA query_only = 1");
  notifications_ = 0;
  auto r = t().stop_entry();
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("readonly"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(t().revision, revision);
  EXPECT_EQ(notifications_, 1);
  EXPECT_TRUE(t().running.has_value());
}

TEST_F(TimerTest, StartOnALockedDatabaseChangesNothing) {
  int64_t old = add_entry("old", now_ - 60, std::nullopt);
  Connection other((dir_ / "tolva.db").string(), SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  db().setBusyTimeout(20);
  auto r = t().start_entry("x", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("locked"), std::string::npos)
      << fmt_store_error(r.error());
  other.exec("ROLLBACK");
  EXPECT_EQ(all_entries(),
            (std::vector<Entry>{{old, "old", std::nullopt, now_ - 60, std::nullopt}}));
  EXPECT_NE(sqlite3_get_autocommit(db().getHandle()), 0);
}

TEST_F(TimerTest, TickOnTheSameDayOnlyNotifiesWhileRunning) {
  const uint64_t revision = t().revision;
  t().tick();
  EXPECT_EQ(notifications_, 0);
  ASSERT_TRUE(t().start_entry("run", std::nullopt).ok());
  notifications_ = 0;
  now_ += 1;
  t().tick();
  EXPECT_EQ(notifications_, 1);
  EXPECT_EQ(t().revision, revision + 1);  // only the start reloaded
}

TEST_F(TimerTest, TickAfterMidnightReloadsOnce) {
  now_ = local_ts(zone_, 2024, 3, 20, 23, 59, 59);
  t().tick();
  EXPECT_EQ(notifications_, 0);
  const uint64_t revision = t().revision;
  now_ += 1;
  t().tick();
  EXPECT_EQ(t().today, date::year{2024} / 3 / 21);
  EXPECT_EQ(t().revision, revision + 1);
  EXPECT_EQ(notifications_, 1);
  now_ += 1;
  t().tick();
  EXPECT_EQ(t().revision, revision + 1);
  EXPECT_EQ(notifications_, 1);
}

TEST_F(TimerTest, FailedReloadAtTheDayChangeIsNotRepeated) {
  exec("INSERT INTO project (id, name) VALUES (1, 'P')");
  exec("INSERT INTO task (project_id, name, color) VALUES (1, 'bad', 'red')");
  const uint64_t revision = t().revision;
  now_ += 86400;
  t().tick();
  EXPECT_EQ(t().revision, revision + 1);
  EXPECT_EQ(t().today, date::year{2024} / 3 / 21);
  EXPECT_EQ(notifications_, 1);
  t().tick();
  EXPECT_EQ(t().revision, revision + 1);
  EXPECT_EQ(notifications_, 1);
}

TEST_F(TimerTest, TickFollowsAClockSetBack) {
  now_ -= 86400;
  t().tick();
  EXPECT_EQ(t().today, date::year{2024} / 3 / 19);
  EXPECT_EQ(notifications_, 1);
}

class SantiagoTimerTest : public TrackerFixture {
 protected:
  const char* zone_name() const override { return "America/Santiago"; }
};

TEST_F(SantiagoTimerTest, DayChangeIntoAMissingMidnight) {
  // 2024-09-07 23:59:59 (-04) is followed by 2024-09-08 01:00:00 (-03).
  now_ = 1725767999;
  ASSERT_TRUE(t().reload().ok());
  EXPECT_EQ(t().today, date::year{2024} / 9 / 7);
  now_ += 1;
  t().tick();
  EXPECT_EQ(t().today, date::year{2024} / 9 / 8);
  EXPECT_EQ(notifications_, 1);
}

}  // namespace
}  // namespace tolva

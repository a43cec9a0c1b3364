// The named queries of the pages, on real database files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "store/database.h"
#include "support/tracker_fixture.h"
#include "tracker/queries.h"
#include "tracker/reports_queries.h"

namespace tolva::test {
namespace {

using date::year;

int64_t berlin_at(LocalDate day, int h, int mi = 0) { return local_ts(berlin(), day, h, mi); }

class QueriesTest : public TrackerFixture {
 protected:
  static std::vector<int64_t> ids(const std::vector<Entry>& entries) {
    std::vector<int64_t> out;
    for (const Entry& e : entries) out.push_back(e.id);
    return out;
  }
};

TEST(FirstShownDay, ReachesBackTheShownDaysOrStaysOnToday) {
  const LocalDate today = year{2026} / 12 / 15;
  EXPECT_EQ(first_shown_day(today, 14), year{2026} / 12 / 1);
  EXPECT_EQ(first_shown_day(ymd(2026, 3, 10), 14), ymd(2026, 2, 24));
  EXPECT_EQ(first_shown_day(today, 0), today);
  EXPECT_EQ(first_shown_day(today, 2147483647ull), today);  // before the calendar's start
  EXPECT_EQ(first_shown_day(today, 2147483648ull), today);  // more than a day count holds
}

TEST_F(QueriesTest, OlderEntriesAreThoseStartingBeforeTheFirstLoadedDay) {
  // now: Tuesday 2026-03-10; with 14 days shown the list starts on 24 February.
  const LocalDate first = year{2026} / 2 / 24;
  EXPECT_FALSE(has_older_entries(*tracker));
  insert_entry("on the first day", day_start_timestamp(first, berlin()), std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_FALSE(has_older_entries(*tracker));
  const int64_t older = insert_entry("a second before", day_start_timestamp(first, berlin()) - 1,
                                     day_start_timestamp(first, berlin()));
  EXPECT_TRUE(has_older_entries(*tracker));
  auto before = has_entries_before(db(), day_start_timestamp(first, berlin()) - 1);
  ASSERT_TRUE(before.ok());
  EXPECT_FALSE(*before);
  // Shown further back, that entry is in the list and nothing is older.
  tracker->show_older_entries();
  EXPECT_FALSE(has_older_entries(*tracker));
  EXPECT_NE(
      std::find(ids(tracker->recent_entries).begin(), ids(tracker->recent_entries).end(), older),
      ids(tracker->recent_entries).end());
  // A failed query offers nothing.
  sql("DROP TABLE entry");
  EXPECT_FALSE(has_entries_before(db(), kNow).ok());
  EXPECT_FALSE(has_older_entries(*tracker));
}

TEST_F(QueriesTest, TaskTotalsSumEachTaskAndTheEntriesWithoutOne) {
  const int64_t p = project("Work");
  const int64_t mail = task(p, "Mail");
  const int64_t calls = task(p, "Calls");
  task(p, "Idle");  // no entries: no row
  insert_entry("a", kNow - 7200, kNow - 3600, mail);
  insert_entry("b", kNow - 3000, kNow - 1200, mail);
  insert_entry("c", kNow - 600, kNow - 300);
  // The schema refuses such an entry; should one exist all the same, it adds nothing.
  sql("PRAGMA ignore_check_constraints = ON");
  insert_entry("backwards", kNow - 100, kNow - 200, mail);
  sql("PRAGMA ignore_check_constraints = OFF");
  insert_entry("running", kNow - 900, std::nullopt, calls);
  const int notified_before = notified;
  const uint64_t revision = tracker->revision;
  auto totals = task_totals(db(), kNow);
  ASSERT_TRUE(totals.ok()) << totals.error().text;
  std::vector<TaskTotal> rows = *totals;
  std::sort(rows.begin(), rows.end(),
            [](const TaskTotal& a, const TaskTotal& b) { return a.task_id < b.task_id; });
  EXPECT_EQ(rows, (std::vector<TaskTotal>{{std::nullopt, 300}, {mail, 3600 + 1800}, {calls, 900}}));
  // The running entry counts up to the `now` given.
  totals = task_totals(db(), kNow + 100);
  ASSERT_TRUE(totals.ok());
  for (const TaskTotal& t : *totals) {
    if (t.task_id == calls) {
      EXPECT_EQ(t.seconds, 1000);
    }
  }
  // Nothing reloaded, nothing told.
  EXPECT_EQ(notified, notified_before);
  EXPECT_EQ(tracker->revision, revision);
}

TEST_F(QueriesTest, ATaskTotalThatCannotBeReadFailsTheQuery) {
  insert_entry("whole", kNow - 600, kNow);
  // A fractional end makes the sum a real number, which is no count of seconds.
  sql("INSERT INTO entry (description, start_ts, end_ts) VALUES ('half', 0, 0.5)");
  auto totals = task_totals(db(), kNow);
  ASSERT_FALSE(totals.ok());
  EXPECT_TRUE(totals.error().is_database());
  // So does a sum past 64 bits.
  sql("DELETE FROM entry");
  sql("INSERT INTO entry (description, start_ts, end_ts) VALUES "
      "('x', 0, 9223372036854775807), ('y', 0, 9223372036854775807)");
  totals = task_totals(db(), kNow);
  ASSERT_FALSE(totals.ok());
  EXPECT_TRUE(totals.error().is_database());
}

TEST_F(QueriesTest, CheckpointMovesTheJournalIntoTheFile) {
  const auto wal = std::filesystem::path(db_path.string() + "-wal");
  project("Written through the journal");
  ASSERT_TRUE(std::filesystem::exists(wal));
  ASSERT_GT(std::filesystem::file_size(wal), 0u);
  const auto whole = checkpoint_database(db());
  ASSERT_TRUE(whole.ok());
  EXPECT_TRUE(*whole);
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  // The file alone holds the project now.
  {
    SQLite::Database copy_reader(db_path.string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(copy_reader.execAndGet("SELECT COUNT(*) FROM project").getInt64(), 1);
  }
  // Another connection reading keeps the checkpoint from finishing: no
  // failure, but the journal is not all in the file, and that is said,
  // without waiting the connection's busy time-out for the reader, which
  // stays as it was.
  project("Another");
  ASSERT_EQ(db().execAndGet("PRAGMA busy_timeout").getInt(), kBusyTimeoutMs);
  SQLite::Database reader(db_path.string(), SQLite::OPEN_READONLY);
  reader.exec("BEGIN");
  EXPECT_EQ(reader.execAndGet("SELECT COUNT(*) FROM project").getInt64(), 2);
  const auto asked = std::chrono::steady_clock::now();
  const auto kept = checkpoint_database(db());
  EXPECT_LT(std::chrono::steady_clock::now() - asked,
            std::chrono::milliseconds(kBusyTimeoutMs / 2));
  ASSERT_TRUE(kept.ok());
  EXPECT_FALSE(*kept);
  EXPECT_GT(std::filesystem::file_size(wal), 0u);
  EXPECT_EQ(db().execAndGet("PRAGMA busy_timeout").getInt(), kBusyTimeoutMs);
  reader.exec("COMMIT");
}

TEST_F(QueriesTest, AWeekIsSevenLocalDaysAlsoWhenTheClocksChange) {
  struct Case {
    const char* what;
    LocalDate monday;
    int64_t hours;
  } cases[] = {
      {"ordinary", year{2026} / 12 / 7, 168},
      {"clocks forward on Sunday 29 March", year{2026} / 3 / 23, 167},
      {"clocks back on Sunday 25 October", year{2026} / 10 / 19, 169},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql("DELETE FROM entry");
    const LocalDate next_monday = *add_days(c.monday, 7);
    const int64_t from = day_start_timestamp(c.monday, berlin());
    const int64_t to = day_start_timestamp(next_monday, berlin());
    ASSERT_EQ(to - from, c.hours * 3600);
    const int64_t first = insert_entry("first minute", from, from + 60);
    const int64_t late_sunday =
        insert_entry("Sunday 23:30", berlin_at(*add_days(c.monday, 6), 23, 30),
                     berlin_at(*add_days(c.monday, 6), 23, 45));
    const int64_t across = insert_entry("across the end", to - 60, to + 60);
    insert_entry("ends at the start", from - 60, from);
    insert_entry("next Monday", to, to + 60);
    insert_entry("next Monday 00:30", to + 1800, to + 2400);
    auto week = week_entries(*tracker, c.monday);
    ASSERT_TRUE(week.ok());
    EXPECT_EQ(ids(*week), (std::vector<int64_t>{across, late_sunday, first}));
  }
}

}  // namespace
}  // namespace tolva::test

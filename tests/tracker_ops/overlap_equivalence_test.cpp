// The Tracker's overlap query against the plain statement, on a generated
// history with the cases that break a bounded walk: a running entry of
// weeks, closed entries of months, zero-length entries at and just before
// range starts, entries that end at a range start or cross it, equal starts,
// and the weeks of both daylight-saving changes, before and after every kind
// of write.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "equivalence_support.h"
#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/import.h"

namespace tolva::test {
namespace {

// Late in 2026, after both of its daylight-saving changes, so the year of
// entries before now holds them.
constexpr int64_t kLateNow = 1797325200;  // Tuesday 2026-12-15 10:00 in Berlin

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kDay = 86400;

// The statement the query must agree with, row for row and in order.
constexpr const char* kReference =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry WHERE start_ts < ?2 AND "
    "(end_ts IS NULL OR end_ts > ?1 OR (end_ts = start_ts AND start_ts >= ?1)) ORDER BY "
    "start_ts DESC, id DESC";

class OverlapEquivalence : public TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    now = kLateNow;
    ASSERT_TRUE(tracker->reload().ok());
  }
  const date::time_zone* zone() { return date::locate_zone("Europe/Berlin"); }
  int64_t day_start(LocalDate d) { return day_start_timestamp(d, zone()); }
  int64_t day_start(int y, unsigned m, unsigned d) {
    return day_start(date::year{y} / date::month{m} / date::day{d});
  }

  void insert(int64_t start, std::optional<int64_t> end, const std::string& text = "e") {
    SQLite::Statement s(db(),
                        "INSERT INTO entry (description, start_ts, end_ts) VALUES (?1, ?2, ?3)");
    s.bind(1, text);
    s.bind(2, start);
    if (end)
      s.bind(3, *end);
    else
      s.bind(3);
    s.exec();
  }

  // The days whose starts are the boundaries of interest: a week on each side
  // of both daylight-saving changes of 2026 and the weeks before now.
  std::vector<LocalDate> boundary_days() {
    std::vector<LocalDate> days;
    for (auto [y, m, d, n] : {std::tuple{2026, 3u, 20u, 18}, std::tuple{2026, 10u, 16u, 18},
                              std::tuple{2026, 11u, 23u, 24}}) {
      LocalDate first = date::year{y} / date::month{m} / date::day{d};
      for (int i = 0; i < n; ++i) days.push_back(*add_days(first, i));
    }
    return days;
  }

  // About a year of ordinary entries, some overlapping, and the hard cases.
  void generate() {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int64_t> len(0, 3 * 3600), gap(0, 2 * 3600), hour(6, 11);
    sql("BEGIN");
    for (LocalDate d = date::year{2025} / 12 / 1; d < date::year{2026} / 12 / 15;
         d = *add_days(d, 1)) {
      int64_t t = day_start(d) + hour(rng) * 3600;
      for (int i = 0; i < 3; ++i) {
        const int64_t l = len(rng);
        insert(t, t + l);
        t += l - 1800 + gap(rng);  // sometimes before the previous end
      }
    }
    for (LocalDate d : boundary_days()) {
      const int64_t b = day_start(d);
      insert(b, b);                // zero length at the start
      insert(b - 1, b - 1);        // zero length just before it
      insert(b - 1800, b);         // ends at the start
      insert(b - 600, b + 600);    // crosses it
      insert(b, b + 900);          // starts at it
      for (int i = 0; i < 3; ++i)  // equal starts
        insert(b + 3600, b + 3600 + i * 700);
    }
    // Closed entries of months and of weeks, one across the spring change.
    insert(kLateNow - 150 * kDay, kLateNow - 40 * kDay, "months");
    insert(day_start(2026, 3, 20), day_start(2026, 4, 3) + 5, "weeks over the change");
    insert(day_start(2026, 10, 24) + 7200, day_start(2026, 10, 26), "over the autumn change");
    // Running for three weeks.
    insert(kLateNow - 21 * kDay, std::nullopt, "running");
    sql("COMMIT");
  }

  std::vector<std::pair<int64_t, int64_t>> ranges() {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (LocalDate d : boundary_days()) {
      const int64_t b = day_start(d);
      out.emplace_back(b, day_start(*add_days(d, 1)));  // the day (23 or 25 h on a change)
      if (weekday_number(d) == 0) out.emplace_back(b, day_start(*add_days(d, 7)));
      out.emplace_back(b, b);
      out.emplace_back(b, b + 1);
      out.emplace_back(b - 1, b);
      out.emplace_back(b + 10, b);
    }
    const LocalDate today = today_local(kLateNow, zone());
    for (int back : {0, 14, 28, 42, 120, 400, 4000})
      out.emplace_back(day_start(*add_days(today, -back)), kMax);  // what reload asks
    out.insert(out.end(), {{kMin, kMax}, {kMin, kMin}, {kMax, kMax}, {0, kMax}, {kMin, 0}});
    return out;
  }

  // Every range: same rows, same order, same error, and the short way taken.
  void expect_same_everywhere(bool bound_expected = true) {
    for (auto [from, to] : ranges()) {
      auto fast = entries_overlapping(*tracker, from, to);
      const bool used = tracker->entry_spans().last_used_bound();
      auto reference = query<Entry>(db(), kReference, map_entry_row, from, to);
      ASSERT_EQ(fast.ok(), reference.ok()) << from << ".." << to;
      if (fast.ok())
        ASSERT_EQ(*fast, *reference) << from << ".." << to;
      else
        ASSERT_EQ(fast.error(), reference.error()) << from << ".." << to;
      if (fast.ok()) {
        ASSERT_EQ(used, bound_expected) << from << ".." << to;
      }
    }
    ASSERT_TRUE(tracker->reload().ok());
    const int64_t from = day_start(*add_days(tracker->today, -14));
    EXPECT_EQ(tracker->recent_entries, *query<Entry>(db(), kReference, map_entry_row, from, kMax));
  }

  int64_t id_where(const std::string& condition) {
    return scalar("SELECT id FROM entry WHERE " + condition + " ORDER BY id LIMIT 1");
  }
};

TEST_F(OverlapEquivalence, GeneratedHistoryWithTheHardCases) {
  generate();
  expect_same_everywhere();
  // The long closed entries are tracked by id; the bound stays at a day, so
  // the walk is short.
  EXPECT_LE(tracker->entry_spans().bound(), kDay);
}

TEST_F(OverlapEquivalence, EveryWriteOfTheTrackerKeepsItExact) {
  generate();
  expect_same_everywhere();
  const int64_t running = id_where("end_ts IS NULL");

  // An added entry of two years, long before the ranges.
  ASSERT_TRUE(
      tracker->add_entry("years", std::nullopt, kLateNow - 900 * kDay, kLateNow - 170 * kDay).ok());
  expect_same_everywhere();
  // An ordinary entry edited to three months.
  const int64_t edited =
      id_where("description = 'e' AND start_ts > " + std::to_string(kLateNow - 60 * kDay));
  Entry e{edited, "edited", std::nullopt, kLateNow - 100 * kDay, kLateNow - 10 * kDay};
  ASSERT_TRUE(tracker->update_entry(e).ok());
  expect_same_everywhere();
  // The running entry of three weeks stops, then two starts close in turn.
  ASSERT_TRUE(tracker->stop_entry().ok());
  EXPECT_EQ(scalar("SELECT end_ts FROM entry WHERE id = " + std::to_string(running)), kLateNow);
  expect_same_everywhere();
  ASSERT_TRUE(tracker->start_entry("again", std::nullopt).ok());
  now += 3 * kDay;
  ASSERT_TRUE(tracker->start_entry("and again", std::nullopt).ok());
  expect_same_everywhere();
  // A running entry edited to start months ago, then stopped.
  Entry r = *tracker->running;
  r.start_ts = kLateNow - 200 * kDay;
  ASSERT_TRUE(tracker->update_entry(r).ok());
  ASSERT_TRUE(tracker->stop_entry().ok());
  expect_same_everywhere();
  ASSERT_TRUE(tracker->delete_entry(edited).ok());
  expect_same_everywhere();
}

TEST_F(OverlapEquivalence, EntriesAtTheEdgeOfTheBound) {
  generate();
  expect_same_everywhere();
  const int64_t bound = tracker->entry_spans().bound();
  ASSERT_GT(bound, 0);
  // Around one week's start: as long as the bound and ending at the start,
  // as long and ending a second later, a second longer and crossing it by
  // one second, each added and then the last one also made by an edit.
  const int64_t b = day_start(2026, 11, 30);
  ASSERT_TRUE(tracker->add_entry("at bound, ends at b", std::nullopt, b - bound, b).ok());
  ASSERT_TRUE(tracker->add_entry("at bound, crosses", std::nullopt, b - bound + 1, b + 1).ok());
  ASSERT_TRUE(tracker->add_entry("longer, crosses", std::nullopt, b - bound - 1, b + 1).ok());
  expect_same_everywhere();
  const int64_t shortest = id_where("description = 'e' AND end_ts - start_ts BETWEEN 1 AND 3600");
  ASSERT_GT(shortest, 0);
  Entry e{shortest, "edited longer", std::nullopt, b - bound - 2, b + 1};
  ASSERT_TRUE(tracker->update_entry(e).ok());
  expect_same_everywhere();
}

TEST_F(OverlapEquivalence, MoreLongEntriesThanTrackedRaiseTheBound) {
  generate();
  expect_same_everywhere();
  // Forty long entries, each a little longer: most push shorter ones out of
  // the tracked list, and the bound grows to cover them.
  for (int i = 0; i < 40; ++i) {
    const int64_t start = kLateNow - (300 - i * 5) * kDay;
    ASSERT_TRUE(tracker->add_entry("long", std::nullopt, start, start + (2 + i) * kDay + i).ok());
  }
  expect_same_everywhere();
  EXPECT_GE(tracker->entry_spans().bound(), 2 * kDay);
  // Scanned again after another connection's commit: the longest are sorted out.
  {
    SQLite::Database other(db_path.string(), SQLite::OPEN_READWRITE);
    other.exec("UPDATE entry SET end_ts = end_ts + 1 WHERE description = 'long'");
  }
  expect_same_everywhere();
  EXPECT_GE(tracker->entry_spans().bound(), 2 * kDay);
}

TEST_F(OverlapEquivalence, StatementsOfOtherCodeOnTheSameConnection) {
  generate();
  expect_same_everywhere();
  sql("UPDATE entry SET end_ts = end_ts + 90 * 86400 WHERE id = " +
      std::to_string(id_where("start_ts > " + std::to_string(kLateNow - 200 * kDay))));
  expect_same_everywhere();
  sql("INSERT INTO entry (description, start_ts, end_ts) VALUES ('x', " +
      std::to_string(kLateNow - 500 * kDay) + ", " + std::to_string(kLateNow - 20 * kDay) + ")");
  expect_same_everywhere();
  // Many rows at once (more than are looked at one by one), one of them long.
  sql("UPDATE entry SET end_ts = end_ts + 1 WHERE end_ts IS NOT NULL");
  sql("UPDATE entry SET end_ts = end_ts + 40 * 86400 WHERE id = " +
      std::to_string(id_where("start_ts > " + std::to_string(kLateNow - 100 * kDay))));
  expect_same_everywhere();
}

TEST_F(OverlapEquivalence, AnotherConnectionsCommitIsSeen) {
  generate();
  expect_same_everywhere();
  {
    SQLite::Database other(db_path.string(), SQLite::OPEN_READWRITE);
    other.exec("UPDATE entry SET end_ts = end_ts + 365 * 86400 WHERE id = " +
               std::to_string(id_where("start_ts > " + std::to_string(kLateNow - 400 * kDay))));
    other.exec("INSERT INTO entry (description, start_ts, end_ts) VALUES ('other', " +
               std::to_string(kLateNow - 30 * kDay) + ", " + std::to_string(kLateNow - 2 * kDay) +
               ")");
  }
  expect_same_everywhere();
}

TEST_F(OverlapEquivalence, ARolledBackShorteningLeavesItExact) {
  generate();
  const int64_t months = id_where("description = 'months'");
  expect_same_everywhere();
  // Read inside the transaction once after a few rows and once after more
  // than are looked at one by one (the table is scanned again).
  for (int rounds : {1, 5}) {
    sql("BEGIN");
    sql("UPDATE entry SET end_ts = start_ts + 60 WHERE id = " + std::to_string(months));
    for (int i = 1; i < rounds; ++i)
      sql("UPDATE entry SET end_ts = end_ts WHERE end_ts IS NOT NULL");
    for (auto [from, to] : ranges()) {
      auto fast = entries_overlapping(*tracker, from, to);
      ASSERT_TRUE(fast.ok());
      EXPECT_EQ(*fast, *query<Entry>(db(), kReference, map_entry_row, from, to));
    }
    sql("ROLLBACK");
    expect_same_everywhere();
  }
}

TEST_F(OverlapEquivalence, ImportedLongEntries) {
  generate();
  expect_same_everywhere();
  const std::filesystem::path source = dir / "tracker.db";
  write_import_source(source, "('imported', " + std::to_string(kLateNow - 600 * kDay) + ", " +
                                  std::to_string(kLateNow - 7 * kDay) + "), ('short', 1000, 2000)");
  ASSERT_TRUE(tracker->import_tracker_database(source).ok());
  expect_same_everywhere();
}

TEST_F(OverlapEquivalence, ExtremeAndOddValues) {
  generate();
  expect_same_everywhere();
  // A span the engine cannot hold as an integer: the walk has no bound.
  insert(-9000000000000000000, 9000000000000000000, "everything");
  expect_same_everywhere();
  sql("DELETE FROM entry WHERE description = 'everything'");
  insert(kMin, kMin + 5);
  insert(kMax - 5, kMax);
  expect_same_everywhere();
  // An end stored as text sorts above every number: the statement includes
  // the row and fails to read it; so does the query.
  sql("INSERT INTO entry (description, start_ts, end_ts) VALUES ('text end', " +
      std::to_string(kLateNow - 700 * kDay) + ", 'later')");
  for (auto [from, to] : ranges()) {
    auto fast = entries_overlapping(*tracker, from, to);
    auto reference = query<Entry>(db(), kReference, map_entry_row, from, to);
    ASSERT_EQ(fast.ok(), reference.ok()) << from << ".." << to;
    if (!fast.ok()) {
      EXPECT_EQ(fast.error(), reference.error());
    }
  }
  sql("DELETE FROM entry WHERE description = 'text end'");
  expect_same_everywhere();
}

TEST_F(OverlapEquivalence, WithoutItsIndexesThePlainStatementAnswers) {
  generate();
  sql("DROP INDEX entry_one_running");
  expect_same_everywhere(false);
  sql("CREATE UNIQUE INDEX entry_one_running ON entry((1)) WHERE end_ts IS NULL");
  sql("DROP INDEX entry_start");
  expect_same_everywhere(false);
}

}  // namespace
}  // namespace tolva::test

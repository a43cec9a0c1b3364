// The Tracker's task totals against the grouped statement, row for row and
// in order, on a generated history with the cases that break running sums:
// zero-length entries, a task whose entries are all zero-length, a running
// entry, entries without a task, ends before starts, spans and sums past 64
// bits, values that are not integers, tasks and projects deleted, imports,
// statements of other code, other connections' commits and every kind of
// rollback, before and after every write.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "equivalence_support.h"
#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/import.h"
#include "tracker/moving.h"
#include "tracker/queries.h"

namespace tolva {
inline void PrintTo(const TaskTotal& t, std::ostream* os) {
  *os << (t.task_id ? std::to_string(*t.task_id) : "-") << ":" << t.seconds;
}
}  // namespace tolva

namespace tolva::test {
namespace {

constexpr int64_t kLateNow = 1797325200;  // Tuesday 2026-12-15 10:00 in Berlin
constexpr int64_t kDay = 86400;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The statement the totals must agree with.
constexpr const char* kReference =
    "SELECT task_id, SUM(MAX(COALESCE(end_ts, ?1) - start_ts, 0)) FROM entry GROUP BY task_id";

std::string n(int64_t v) { return std::to_string(v); }

class TotalsEquivalence : public TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    now = kLateNow;
    ASSERT_TRUE(tracker->reload().ok());
    for (const char* p : {"Alpha", "Beta", "Gamma", "Delta"}) {
      const int64_t id = project(p);
      projects.push_back(id);
      for (int t = 0; t < 5; ++t) tasks.push_back(task(id, std::string(p) + " " + n(t)));
    }
  }

  Result<std::vector<TaskTotal>, StoreError> reference(int64_t at) {
    return query<TaskTotal>(db(), kReference, map_task_total_row, at);
  }

  void insert(std::optional<int64_t> task, int64_t start, std::optional<int64_t> end) {
    SQLite::Statement s(db(), "INSERT INTO entry (task_id, start_ts, end_ts) VALUES (?1, ?2, ?3)");
    bind_all(s, task, start, end);
    s.exec();
  }

  // Entries over two years spread over every task but the last one of each
  // project, one in ten without a task, one in twenty of zero length; the
  // first task's entries all of zero length; an entry running for a week.
  void generate(int rows = 3000) {
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<size_t> pick(0, tasks.size() - 1);
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_int_distribution<int64_t> when(kLateNow - 730 * kDay, kLateNow - 8 * kDay),
        length(1, 4 * 3600);
    sql("BEGIN");
    for (int i = 0; i < rows; ++i) {
      size_t t = pick(rng);
      if (t % 5 == 4) t -= 1;  // the last task of each project has no entries
      const int k = kind(rng);
      const std::optional<int64_t> task = k < 2 ? std::nullopt : std::optional<int64_t>(tasks[t]);
      const int64_t start = when(rng);
      const bool zero = k == 2 || task == tasks[0];
      insert(task, start, zero ? start : start + length(rng));
    }
    insert(tasks[1], kLateNow - 7 * kDay, std::nullopt);
    sql("COMMIT");
  }

  // Instants the totals are asked for; at the first ones the cache answers
  // whenever it can, at the extreme ones sums may pass 64 bits.
  static std::vector<int64_t> ordinary_instants() {
    return {kLateNow, kLateNow + 3600, kLateNow - 30 * kDay, kLateNow - 3000 * kDay, 0};
  }
  static std::vector<int64_t> extreme_instants() { return {kMax, kMax - 1, kMin, kMin + 1}; }

  // Same rows in the same order, or the same error; at the ordinary instants
  // the cache answered (or, with `answered` false, left it to the statement).
  void expect_same(bool answered = true) {
    for (const bool ordinary : {true, false}) {
      for (const int64_t at : ordinary ? ordinary_instants() : extreme_instants()) {
        SCOPED_TRACE("at " + n(at));
        auto fast = task_totals(*tracker, at);
        const bool used = tracker->task_totals_cache().last_answered();
        auto expected = reference(at);
        ASSERT_EQ(fast.ok(), expected.ok());
        if (fast.ok())
          ASSERT_EQ(*fast, *expected);
        else
          ASSERT_EQ(fast.error(), expected.error());
        if (ordinary) {
          ASSERT_EQ(used, answered);
        }
        if (!expected.ok()) {
          ASSERT_FALSE(used);
        }
      }
    }
  }

  // More rows in one statement than the cache reads back one by one.
  void add_many() {
    const int64_t rows = EntryWatch::kMostChanges + 100;
    sql("WITH RECURSIVE i(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM i WHERE k < " + n(rows) +
        ") INSERT INTO entry (task_id, start_ts, end_ts) SELECT CASE k % 4 WHEN 0 THEN NULL ELSE " +
        n(tasks[7]) + " + k % 3 END, k * 100, k * 100 + k % 50 FROM i");
  }

  int64_t id_where(const std::string& condition) {
    return scalar("SELECT id FROM entry WHERE " + condition + " ORDER BY id LIMIT 1");
  }
  Entry entry(int64_t id) { return stored_entry(db(), id); }

  std::vector<int64_t> projects;
  std::vector<int64_t> tasks;
};

TEST_F(TotalsEquivalence, GeneratedHistoryWithTheHardCases) {
  generate();
  expect_same();
  EXPECT_TRUE(tracker->task_totals_cache().built());
  auto rows = *task_totals(*tracker, kLateNow);
  // The zero-length task has its row of 0, the tasks without entries none.
  EXPECT_NE(std::find(rows.begin(), rows.end(), TaskTotal{tasks[0], 0}), rows.end());
  for (size_t t = 4; t < tasks.size(); t += 5)
    for (const TaskTotal& row : rows) EXPECT_NE(row.task_id, tasks[t]);
  EXPECT_FALSE(rows.front().task_id);  // no task first
}

TEST_F(TotalsEquivalence, EveryWriteOfTheTrackerKeepsItExact) {
  generate();
  expect_same();

  // A first entry for a task without any, and a zero-length one for another.
  ASSERT_TRUE(tracker->add_entry("first", tasks[4], kLateNow - 5000, kLateNow - 4000).ok());
  expect_same();
  ASSERT_TRUE(tracker->add_entry("zero", tasks[9], kLateNow - 3000, kLateNow - 3000).ok());
  expect_same();
  // Edited to another task, to no task, longer, and to zero length.
  const int64_t some = id_where("task_id = " + n(tasks[2]));
  Entry e = entry(some);
  e.task_id = tasks[3];
  e.end_ts = *e.end_ts + 10 * kDay;
  ASSERT_TRUE(tracker->update_entry(e).ok());
  expect_same();
  e.task_id = std::nullopt;
  e.end_ts = e.start_ts;
  ASSERT_TRUE(tracker->update_entry(e).ok());
  expect_same();
  // The only entries of two tasks deleted: their rows go.
  ASSERT_TRUE(tracker->delete_entry(id_where("task_id = " + n(tasks[4]))).ok());
  ASSERT_TRUE(tracker->delete_entry(id_where("task_id = " + n(tasks[9]))).ok());
  expect_same();

  // The timer: the week-long entry stops, two start in turn, the running
  // one is moved to another task and back in time, then stopped.
  ASSERT_TRUE(tracker->stop_entry().ok());
  expect_same();
  ASSERT_TRUE(tracker->start_entry("one", tasks[14]).ok());
  now += 600;
  ASSERT_TRUE(tracker->start_entry("two", std::nullopt).ok());
  expect_same();
  Entry r = *tracker->running;
  r.task_id = tasks[19];
  r.start_ts = kLateNow - 40 * kDay;
  ASSERT_TRUE(tracker->update_entry(r).ok());
  expect_same();
  now += 600;
  ASSERT_TRUE(tracker->start_entry("three", tasks[5]).ok());
  expect_same();

  // Tasks and projects: renamed, moved, archived (no entry changes), then
  // a task deleted (its entries lose their task, the running one too) and a
  // project with all its tasks.
  Task t = tracker->tasks.front();
  t.name = "renamed";
  t.archived = true;
  ASSERT_TRUE(tracker->update_task(t).ok());
  ASSERT_TRUE(tracker->move_task(tasks[6], DropTarget{projects[0], std::nullopt}).ok());
  expect_same();
  ASSERT_TRUE(tracker->delete_task(tasks[5]).ok());
  expect_same();
  ASSERT_TRUE(tracker->delete_project(projects[1]).ok());
  expect_same();

  // Writes that fail: a task gone meanwhile. Starting the timer with it
  // closes the running entry first, then the whole transaction rolls back.
  EXPECT_FALSE(tracker->add_entry("gone", tasks[5], kLateNow - 100, kLateNow - 50).ok());
  expect_same();
  EXPECT_FALSE(tracker->start_entry("gone", tasks[5]).ok());
  ASSERT_TRUE(tracker->running);
  expect_same();

  // An import of entries into existing and new tasks.
  const std::filesystem::path source = dir / "tracker.db";
  write_import_source(source, "('imported', " + n(kLateNow - 900) + ", " + n(kLateNow - 200) +
                                  "), ('zero', 1000, 1000), ('running', " + n(kLateNow - 50) +
                                  ", NULL)");
  {
    SQLite::Database s(source.string(), SQLite::OPEN_READWRITE);
    s.exec(
        "INSERT INTO projects VALUES (1, 'Alpha', 0), (2, 'Imported', 0);"
        "INSERT INTO tasks VALUES (1, 1, 'Alpha 0', 0, 0), (2, 2, 'New', 0, 0);"
        "UPDATE entries SET task_id = id % 3");
  }
  ASSERT_TRUE(tracker->import_tracker_database(source).ok());
  expect_same();
}

TEST_F(TotalsEquivalence, StatementsOfOtherCodeOnTheSameConnection) {
  generate();
  expect_same();
  const int64_t a = id_where("task_id = " + n(tasks[2]));
  const int64_t b = id_where("task_id = " + n(tasks[3]));
  sql("UPDATE entry SET task_id = " + n(tasks[4]) + ", end_ts = end_ts + 7 WHERE id IN (" + n(a) +
      ", " + n(b) + ")");
  expect_same();
  // A row replaced in place, moved to another id, moved onto an existing id
  // (which goes), and an upsert.
  sql("INSERT OR REPLACE INTO entry (id, task_id, start_ts, end_ts) VALUES (" + n(a) + ", " +
      n(tasks[7]) + ", 100, 400)");
  expect_same();
  sql("UPDATE entry SET id = 900000 WHERE id = " + n(a));
  expect_same();
  sql("UPDATE OR REPLACE entry SET id = " + n(b) + " WHERE id = 900000");
  expect_same();
  sql("INSERT INTO entry (id, task_id, start_ts, end_ts) VALUES (" + n(b) + ", NULL, 5, 6) " +
      "ON CONFLICT (id) DO UPDATE SET task_id = " + n(tasks[8]) + ", end_ts = end_ts + 3600");
  expect_same();
  // A second running entry replaces the first through the index of running
  // entries.
  sql("INSERT OR REPLACE INTO entry (task_id, start_ts) VALUES (" + n(tasks[10]) + ", " +
      n(kLateNow - 2 * kDay) + ")");
  expect_same();
  // Many rows at once (more than are read back one by one), then a few.
  add_many();
  expect_same();
  sql("UPDATE entry SET end_ts = end_ts + 1 WHERE end_ts IS NOT NULL");
  expect_same();
  sql("DELETE FROM entry WHERE id % 7 = 0");
  expect_same();
  // A trigger's writes, reported like any other.
  sql("CREATE TRIGGER untask AFTER INSERT ON entry WHEN new.start_ts = 77 BEGIN "
      "UPDATE entry SET task_id = NULL, end_ts = 1000 WHERE id = new.id; END");
  insert(tasks[11], 77, 80);
  expect_same();
  sql("DROP TRIGGER untask");
  // The whole table, then new rows.
  sql("DELETE FROM entry");
  expect_same();
  EXPECT_TRUE(task_totals(*tracker, kLateNow)->empty());
  insert(tasks[12], 10, 10);
  insert(std::nullopt, 10, 20);
  expect_same();
}

TEST_F(TotalsEquivalence, StatementsThatFailHalfWay) {
  generate();
  expect_same();
  // A later row breaks the end check after earlier ones were changed.
  const int64_t a = id_where("task_id = " + n(tasks[2]) + " AND end_ts > start_ts");
  const int64_t b =
      id_where("task_id = " + n(tasks[3]) + " AND end_ts > start_ts AND id > " + n(a));
  EXPECT_THROW(sql("UPDATE entry SET end_ts = CASE WHEN id = " + n(b) +
                   " THEN start_ts - 1 ELSE end_ts + 5000 END WHERE id >= " + n(a)),
               SQLite::Exception);
  expect_same();
  // A later row names a task that does not exist.
  EXPECT_THROW(sql("INSERT INTO entry (task_id, start_ts, end_ts) VALUES (" + n(tasks[4]) +
                   ", 1, 100), (NULL, 1, 50), (999999, 1, 2)"),
               SQLite::Exception);
  expect_same();
  // The second of two rows made running collides with the first.
  ASSERT_TRUE(tracker->stop_entry().ok());
  expect_same();
  EXPECT_THROW(sql("UPDATE entry SET end_ts = NULL WHERE task_id = " + n(tasks[2])),
               SQLite::Exception);
  expect_same();
}

TEST_F(TotalsEquivalence, RolledBackTransactionsAndSavepoints) {
  generate();
  expect_same();
  const int64_t a = id_where("task_id = " + n(tasks[2]));
  const int64_t b = id_where("task_id = " + n(tasks[3]));

  sql("BEGIN");
  sql("UPDATE entry SET task_id = NULL WHERE id = " + n(a));
  sql("DELETE FROM entry WHERE id = " + n(b));
  insert(tasks[4], 1, 1000);
  expect_same(false);  // inside a transaction the statement answers
  sql("ROLLBACK");
  expect_same();

  // Rolled back to a savepoint, then the same row changed otherwise.
  sql("SAVEPOINT outer_one");
  sql("UPDATE entry SET end_ts = end_ts + 100000 WHERE id = " + n(a));
  insert(tasks[4], 1, 1000);
  sql("SAVEPOINT inner_one");
  sql("DELETE FROM entry WHERE task_id = " + n(tasks[6]));
  sql("ROLLBACK TO inner_one");
  sql("UPDATE entry SET task_id = " + n(tasks[7]) + " WHERE task_id = " + n(tasks[6]));
  sql("ROLLBACK TO outer_one");
  sql("UPDATE entry SET end_ts = end_ts + 5 WHERE id = " + n(a));
  sql("RELEASE outer_one");
  expect_same();

  // A row changed in a transaction that is rolled back, then changed again
  // outside one before the next answer.
  sql("BEGIN");
  sql("UPDATE entry SET task_id = " + n(tasks[8]) + " WHERE id = " + n(b));
  sql("ROLLBACK");
  sql("UPDATE entry SET end_ts = end_ts + 60 WHERE id = " + n(b));
  expect_same();

  // Tracker writes inside a transaction that is then rolled back.
  sql("BEGIN");
  ASSERT_TRUE(tracker->add_entry("inside", tasks[9], kLateNow - 100, kLateNow).ok());
  ASSERT_TRUE(tracker->delete_task(tasks[2]).ok());
  sql("ROLLBACK");
  expect_same();

  // More rows than are read back one by one, rolled back.
  sql("BEGIN");
  add_many();
  sql("UPDATE entry SET end_ts = end_ts + 1 WHERE end_ts IS NOT NULL");
  sql("ROLLBACK");
  expect_same();
}

TEST_F(TotalsEquivalence, AnotherConnectionsCommitIsSeen) {
  generate();
  expect_same();
  {
    SQLite::Database other(db_path.string(), SQLite::OPEN_READWRITE);
    other.exec("UPDATE entry SET task_id = NULL WHERE task_id = " + n(tasks[2]));
    other.exec("INSERT INTO entry (task_id, start_ts, end_ts) VALUES (" + n(tasks[4]) +
               ", 10, 500)");
    other.exec("DELETE FROM entry WHERE id % 5 = 0");
  }
  expect_same();
  ASSERT_TRUE(tracker->add_entry("after", tasks[14], kLateNow - 100, kLateNow).ok());
  expect_same();
}

TEST_F(TotalsEquivalence, EndsBeforeStartsAndSpansAtTheLimits) {
  generate();
  expect_same();
  // The end check keeps these out unless it is switched off.
  EXPECT_THROW(insert(tasks[2], 500, 400), SQLite::Exception);
  sql("PRAGMA ignore_check_constraints = 1");
  insert(tasks[2], 500, 400);
  insert(tasks[4], 500, 499);  // a task whose only entry ends before it starts
  expect_same();
  // Spans below the 64-bit range count 0; at its top they count in full.
  insert(tasks[9], kMax, kMin);
  insert(tasks[14], kMin + 1, 0);
  insert(task(projects[0], "top"), 0, kMax);
  expect_same();
  // Above it the engine computes a real number: the statement's answer.
  insert(tasks[19], kMin, kMax);
  expect_same(false);
  sql("DELETE FROM entry WHERE task_id = " + n(tasks[19]));
  expect_same();
  // A sum past 64 bits: the statement fails ("integer overflow"), and so do
  // the totals, until one of the two is gone.
  insert(tasks[19], 0, kMax / 2 + 1);
  insert(tasks[19], 0, kMax / 2 + 1);
  auto failed = task_totals(*tracker, kLateNow);
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().text.find("integer overflow"), std::string::npos) << failed.error().text;
  expect_same(false);
  sql("DELETE FROM entry WHERE id = (SELECT MAX(id) FROM entry)");
  expect_same();
  // A running entry whose share at now passes 64 bits.
  ASSERT_TRUE(tracker->stop_entry().ok());
  insert(tasks[18], kMin + 5, std::nullopt);
  expect_same(false);
  sql("UPDATE entry SET start_ts = -5 WHERE end_ts IS NULL");
  expect_same();
}

TEST_F(TotalsEquivalence, ValuesThatAreNotIntegers) {
  generate();
  expect_same();
  const int64_t a = id_where("task_id = " + n(tasks[2]));
  sql("PRAGMA foreign_keys = 0");
  sql("PRAGMA ignore_check_constraints = 1");
  for (const std::string odd :
       {"start_ts = 1.5", "end_ts = end_ts + 0.5", "end_ts = 'later'", "start_ts = 'soon'",
        "end_ts = X'00'", "task_id = 'x'", "task_id = 2.5"}) {
    SCOPED_TRACE(odd);
    sql("UPDATE entry SET " + odd + " WHERE id = " + n(a));
    expect_same(false);
    // Written back through the Tracker, the row counts again.
    Entry e{a, "whole again", tasks[2], kLateNow - 9000, kLateNow - 8000};
    ASSERT_TRUE(tracker->update_entry(e).ok());
    expect_same();
  }
  // Text and reals that the column's affinity turns into integers.
  sql("UPDATE entry SET start_ts = '100', end_ts = 250.0, task_id = '" + n(tasks[3]) +
      "' WHERE id = " + n(a));
  expect_same();
  // Task ids that do not name a task, below every real one too.
  insert(-5, 10, 20);
  insert(0, 10, 30);
  insert(999999, 10, 40);
  expect_same();
  // Odd rows inserted, then deleted by a statement.
  sql("INSERT INTO entry (task_id, start_ts, end_ts) VALUES (NULL, 1, 'x'), (1.5, 1, 2)");
  expect_same(false);
  sql("DELETE FROM entry WHERE typeof(end_ts) = 'text' OR typeof(task_id) = 'real'");
  expect_same();
}

TEST_F(TotalsEquivalence, IndexesAndSchemaChanges) {
  generate();
  expect_same();
  // An index that sorts task ids downwards turns the statement's rows
  // around; so the statement answers while one is there, or one that could
  // (another collation, an expression first).
  sql("CREATE INDEX backwards ON entry(task_id DESC)");
  expect_same(false);
  auto turned = *reference(kLateNow);
  EXPECT_GT(turned.front().task_id, turned.back().task_id);
  sql("DROP INDEX backwards");
  expect_same();
  for (const char* index : {"entry(task_id COLLATE NOCASE)", "entry(task_id + 0)"}) {
    sql(std::string("CREATE INDEX odd_one ON ") + index);
    expect_same(false);
    sql("DROP INDEX odd_one");
  }
  // Indexes that cannot order the groups change nothing.
  sql("CREATE INDEX by_text ON entry(description, task_id)");
  sql("CREATE INDEX some_tasks ON entry(task_id DESC) WHERE task_id > 3");
  sql("CREATE INDEX by_task ON entry((task_id), start_ts)");
  expect_same();
  sql("DROP INDEX by_text");
  sql("DROP INDEX some_tasks");
  sql("DROP INDEX by_task");
  // Without the index of tasks the engine sorts; a column added later.
  sql("DROP INDEX entry_task");
  expect_same();
  sql("CREATE INDEX entry_task ON entry(task_id)");
  sql("ALTER TABLE entry ADD COLUMN note TEXT");
  insert(tasks[3], 5, 10);
  expect_same();
  // A generated column: the statement answers while it is there.
  sql("ALTER TABLE entry ADD COLUMN twice INTEGER GENERATED ALWAYS AS (end_ts * 2) VIRTUAL");
  insert(tasks[3], 5, 20);
  expect_same(false);
  sql("ALTER TABLE entry DROP COLUMN twice");
  expect_same();
  // The table gone and back: the statement's error, then the totals.
  sql("ALTER TABLE entry RENAME TO entry_gone");
  expect_same(false);
  sql("ALTER TABLE entry_gone RENAME TO entry");
  expect_same();
}

}  // namespace
}  // namespace tolva::test

// The import's duplicate rule: a source entry equal to a stored one in start,
// end, description and task, compared exactly (no end equals no end, no task
// no task), is counted and not inserted; the stored ones include those the
// same import inserted before it. Held against the statement that states the
// rule, and against the engine's work for sources whose entries share one
// start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/import.h"

namespace tolva {
inline void PrintTo(const ImportSummary& s, std::ostream* os) {
  *os << "{" << s.projects << ", " << s.tasks << ", " << s.entries << ", " << s.duplicates << ", "
      << s.skipped << "}";
}
}  // namespace tolva

namespace tolva::test {
namespace {

using namespace std::string_literals;

// A source entry: description, source task id, start, end.
struct Row {
  std::string description;
  std::optional<int64_t> task;
  int64_t start = 0;
  std::optional<int64_t> end;
};

constexpr std::optional<int64_t> kNoTask;
constexpr std::optional<int64_t> kRunning;

// The rule as one statement, asked for each source row.
constexpr const char* kEqualStoredSql =
    "SELECT EXISTS(SELECT 1 FROM entry WHERE start_ts = ?1 AND end_ts IS ?2 AND description = ?3 "
    "AND task_id IS ?4)";

// Project P with tasks A and B, in the program's database and in every
// source; the source's task 3 names no task.
class ImportDuplicates : public TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    const int64_t p = project("P");
    task_a = task(p, "A");
    task_b = task(p, "B");
  }

  std::filesystem::path source(const std::string& name, const std::vector<Row>& rows) {
    const std::filesystem::path path = dir / name;
    SQLite::Database s(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    s.exec(
        "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
        "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT NOT "
        "NULL);"
        "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id "
        "INTEGER, start_ts INTEGER NOT NULL, end_ts INTEGER);"
        "INSERT INTO projects VALUES (1, 'P');"
        "INSERT INTO tasks VALUES (1, 1, 'A'), (2, 1, 'B');"
        "BEGIN");
    SQLite::Statement ins(
        s, "INSERT INTO entries (description, task_id, start_ts, end_ts) VALUES (?1, ?2, ?3, ?4)");
    for (const Row& r : rows) {
      ins.reset();
      bind_all(ins, r.description, r.task, r.start, r.end);
      ins.exec();
    }
    s.exec("COMMIT");
    return path;
  }

  // The program's task for a source task.
  std::optional<int64_t> mapped(std::optional<int64_t> source_task) const {
    if (source_task == 1) return task_a;
    if (source_task == 2) return task_b;
    return std::nullopt;
  }

  // Every entry of `db` as one line, by id; the values keep their types.
  static std::vector<std::string> entries_of(const Connection& db) {
    SQLite::Statement s(db,
                        "SELECT id || ' ' || quote(description) || ' ' || quote(task_id) || ' ' || "
                        "quote(start_ts) || ' ' || quote(end_ts) FROM entry ORDER BY id");
    std::vector<std::string> out;
    while (s.executeStep()) out.push_back(s.getColumn(0).getString());
    return out;
  }

  ImportSummary imported(const std::filesystem::path& path) {
    auto r = import_into(db(), path);
    EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : fmt_store_error(r.error()));
    return r.ok() ? *r : ImportSummary{};
  }

  int64_t task_a = 0;
  int64_t task_b = 0;
};

TEST_F(ImportDuplicates, OnlyAnEntryEqualInEveryFieldIsADuplicate) {
  const std::string a = "(SELECT id FROM task WHERE name = 'A')";
  struct Case {
    const char* what;
    std::string stored;  // statements that fill the program's entries first
    std::vector<Row> rows;
    ImportSummary summary;  // projects, tasks, entries, duplicates, skipped
  };
  const std::string x_ended = "INSERT INTO entry VALUES (NULL, 'x', NULL, 100, 200);";
  const Case cases[] = {
      {"equal to a stored entry", x_ended, {{"x", kNoTask, 100, 200}}, {0, 0, 0, 1, 0}},
      {"same start, another description", x_ended, {{"y", kNoTask, 100, 200}}, {0, 0, 1, 0, 0}},
      {"same start, another end", x_ended, {{"x", kNoTask, 100, 201}}, {0, 0, 1, 0, 0}},
      {"same end and description, another start",
       x_ended,
       {{"x", kNoTask, 101, 200}},
       {0, 0, 1, 0, 0}},
      {"running against ended", x_ended, {{"x", kNoTask, 100, kRunning}}, {0, 0, 1, 0, 0}},
      {"a task against none, then none against none",
       x_ended,
       {{"x", 1, 100, 200}, {"x", kNoTask, 100, 200}},
       {0, 0, 1, 1, 0}},
      {"a source task that names none is none", x_ended, {{"x", 3, 100, 200}}, {0, 0, 0, 1, 0}},
      {"the same task, then another",
       "INSERT INTO entry VALUES (NULL, 'x', " + a + ", 100, 200);",
       {{"x", 1, 100, 200}, {"x", 2, 100, 200}},
       {0, 0, 1, 1, 0}},
      {"the same key twice in the source",
       "",
       {{"x", 1, 100, 200}, {"x", 1, 100, 200}},
       {0, 0, 1, 1, 0}},
      {"the same key apart in the source",
       "",
       {{"x", kNoTask, 100, 200}, {"y", kNoTask, 100, 200}, {"x", kNoTask, 100, 200}},
       {0, 0, 2, 1, 0}},
      {"two equal running entries: the second is a duplicate, not skipped",
       "",
       {{"x", kNoTask, 100, kRunning}, {"x", kNoTask, 100, kRunning}},
       {0, 0, 1, 1, 0}},
      {"two other running entries: the second is skipped",
       "",
       {{"x", kNoTask, 100, kRunning}, {"y", kNoTask, 100, kRunning}},
       {0, 0, 1, 0, 1}},
      {"ending before it starts is skipped before it is compared",
       "",
       {{"x", kNoTask, 100, 99}, {"x", kNoTask, 100, 99}},
       {0, 0, 0, 0, 2}},
      {"case and surrounding spaces count",
       x_ended,
       {{"X", kNoTask, 100, 200}, {" x", kNoTask, 100, 200}, {"x ", kNoTask, 100, 200}},
       {0, 0, 3, 0, 0}},
      {"bytes after a NUL count",
       "INSERT INTO entry VALUES (NULL, CAST(x'610062' AS TEXT), NULL, 100, 200);",
       {{"a\0c"s, kNoTask, 100, 200}, {"a\0b"s, kNoTask, 100, 200}, {"a"s, kNoTask, 100, 200}},
       {0, 0, 2, 1, 0}},
      {"a stored end that is not an integer equals none",
       "INSERT INTO entry VALUES (NULL, 'x', NULL, 100, 200.5);",
       {{"x", kNoTask, 100, 200}},
       {0, 0, 1, 0, 0}},
      {"a stored end written as a whole real number is that integer",
       "INSERT INTO entry VALUES (NULL, 'x', NULL, 100, 200.0);",
       {{"x", kNoTask, 100, 200}},
       {0, 0, 0, 1, 0}},
      {"a stored description that is a blob equals no text",
       "INSERT INTO entry VALUES (NULL, x'78', NULL, 100, 200);",
       {{"x", kNoTask, 100, 200}},
       {0, 0, 1, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql("DELETE FROM entry;" + c.stored);
    const int64_t before = count("entry");
    auto path = source("case" + std::to_string(++n) + ".db", c.rows);
    EXPECT_EQ(imported(path), c.summary);
    EXPECT_EQ(count("entry"), before + static_cast<int64_t>(c.summary.entries));
  }
}

// The rule stated as a statement per row, on another database.
ImportSummary import_by_statement(Connection& db, const std::filesystem::path& path,
                                  const std::function<std::optional<int64_t>(int64_t)>& task_of) {
  SQLite::Database s(path.string(), SQLite::OPEN_READONLY);
  SQLite::Statement rows(s,
                         "SELECT description, task_id, start_ts, end_ts FROM entries ORDER BY "
                         "start_ts, id");
  ImportSummary summary;
  db.exec("BEGIN");
  while (rows.executeStep()) {
    const std::string description = rows.getColumn(0).getString();
    const std::optional<int64_t> task =
        rows.getColumn(1).isNull() ? std::nullopt : task_of(rows.getColumn(1).getInt64());
    const int64_t start = rows.getColumn(2).getInt64();
    std::optional<int64_t> end;
    if (!rows.getColumn(3).isNull()) end = rows.getColumn(3).getInt64();
    if (end && *end < start) {
      ++summary.skipped;
      continue;
    }
    SQLite::Statement equal(db, kEqualStoredSql);
    bind_all(equal, start, end, description, task);
    equal.executeStep();
    if (equal.getColumn(0).getInt64() != 0) {
      ++summary.duplicates;
      continue;
    }
    if (!end) {
      SQLite::Statement running(db, "SELECT EXISTS(SELECT 1 FROM entry WHERE end_ts IS NULL)");
      running.executeStep();
      if (running.getColumn(0).getInt64() != 0) {
        ++summary.skipped;
        continue;
      }
    }
    SQLite::Statement ins(
        db, "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, ?2, ?3, ?4)");
    bind_all(ins, description, task, start, end);
    ins.exec();
    ++summary.entries;
  }
  db.exec("COMMIT");
  return summary;
}

TEST_F(ImportDuplicates, AgreeWithTheStatementOnSourcesFullOfNearDuplicates) {
  auto opened = open_database(dir / "reference" / "tolva.db");
  ASSERT_TRUE(opened.ok()) << opened.error().text;
  Connection& reference = *opened;
  reference.exec(
      "INSERT INTO project (id, name) VALUES (1, 'P');"
      "INSERT INTO task (id, project_id, name) VALUES (" +
      std::to_string(task_a) + ", 1, 'A'), (" + std::to_string(task_b) + ", 1, 'B');");
  // Entries other programs wrote, some with values of other types.
  const std::string others =
      "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES "
      "('a', NULL, 100, 110), ('a', NULL, 100, 110.5), (x'61', NULL, 100, 110), "
      "('b', " +
      std::to_string(task_a) + ", 200, 200), ('a', NULL, 300, '300x');";
  sql(others);
  reference.exec(others);
  ASSERT_EQ(entries_of(db()), entries_of(reference));

  std::mt19937_64 rng(7);
  const std::vector<std::string> descriptions = {
      "a", "A", "a ", " a", "", "b", "a\0b"s, "a\0c"s, "\xc3\xa9", "e\xcc\x81", "a\0"s};
  auto pick = [&](int64_t n) { return std::uniform_int_distribution<int64_t>(0, n - 1)(rng); };
  auto task_of = [&](int64_t t) { return mapped(t); };
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<Row> rows;
    for (int i = 0; i < 300; ++i) {
      const int64_t start = 100 * (1 + pick(4));
      std::optional<int64_t> end;
      if (pick(10) != 0) end = start + pick(12) - 1;  // one in twelve ends before it starts
      const int64_t t = pick(5);
      rows.push_back(
          {descriptions[static_cast<size_t>(pick(static_cast<int64_t>(descriptions.size())))],
           t == 0 ? kNoTask : std::optional<int64_t>(t), start, end});
    }
    auto path = source("round" + std::to_string(round) + ".db", rows);
    // Each source twice: the second time everything it inserted is there.
    for (int time = 0; time < 2; ++time) {
      const ImportSummary expected = import_by_statement(reference, path, task_of);
      EXPECT_EQ(imported(path), expected);
      ASSERT_EQ(entries_of(db()), entries_of(reference));
    }
    // The running entry ends, so that the next round may start one.
    sql("UPDATE entry SET end_ts = start_ts + 50 WHERE end_ts IS NULL");
    reference.exec("UPDATE entry SET end_ts = start_ts + 50 WHERE end_ts IS NULL");
  }
}

// What the engine does for `run` on `db`, in steps of its virtual machine: a
// count of work that does not depend on the machine's speed.
uint64_t engine_steps(Connection& db, const std::function<void()>& run) {
  uint64_t hundreds = 0;
  sqlite3_progress_handler(
      db.getHandle(), 100,
      [](void* count) {
        ++*static_cast<uint64_t*>(count);
        return 0;
      },
      &hundreds);
  run();
  sqlite3_progress_handler(db.getHandle(), 0, nullptr, nullptr);
  return hundreds * 100;
}

TEST_F(ImportDuplicates, EntriesThatShareOneStartCostWorkInProportionToTheirNumber) {
  auto steps_for = [&](int n, int64_t start) {
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back({"Entry " + std::to_string(i), 1, start, start + 60});
    auto path = source("one-start-" + std::to_string(n) + ".db", rows);
    ImportSummary summary;
    const uint64_t steps = engine_steps(db(), [&] { summary = imported(path); });
    EXPECT_EQ(summary, (ImportSummary{0, 0, static_cast<uint64_t>(n), 0, 0}));
    return steps;
  };
  const uint64_t small = steps_for(1000, 1000);
  const uint64_t large = steps_for(4000, 2000);
  // Four times the entries: about four times the work; the square would be sixteen.
  EXPECT_LT(large, 6 * small) << small << " steps for 1000 entries, " << large << " for 4000";
}

}  // namespace
}  // namespace tolva::test

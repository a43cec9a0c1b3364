// Where imported tasks go: after every task of their project at that moment,
// those added earlier in the same import included, and which palette colour a
// task without one takes.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <map>
#include <string>
#include <utility>

#include "model/task_palette.h"
#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/import.h"

namespace tolva::test {
namespace {

class ImportPositions : public TrackerFixture {
 protected:
  std::filesystem::path source(const std::string& script) {
    std::filesystem::path path = dir / "tracker.db";
    SQLite::Database s(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    s.exec(
        "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
        "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT "
        "NOT NULL, color INTEGER NOT NULL);"
        "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id "
        "INTEGER, start_ts INTEGER NOT NULL, end_ts INTEGER);");
    s.exec(script);
    return path;
  }

  // project name › task name → (position, colour) of every task.
  std::map<std::string, std::pair<std::string, int64_t>> tasks() {
    SQLite::Statement s(db(),
                        "SELECT p.name || ' › ' || t.name, typeof(t.position) || ' ' || "
                        "t.position, t.color FROM task t JOIN project p ON p.id = t.project_id");
    std::map<std::string, std::pair<std::string, int64_t>> out;
    while (s.executeStep()) {
      out[s.getColumn(0).getString()] = {s.getColumn(1).getString(), s.getColumn(2).getInt64()};
    }
    return out;
  }
};

TEST_F(ImportPositions, NewTasksFollowTheLastOfTheirProjectAtThatMoment) {
  const int64_t work = project("Work");
  task(work, "Mail", 1);  // 0
  task(work, "Plan", 2);  // 1
  const int64_t old = task(work, "Old", 3);
  sql("UPDATE task SET position = 7, archived = 1 WHERE id = " + std::to_string(old));
  project("Home");  // no tasks yet
  const int64_t odd = project("Odd");
  const int64_t low = task(odd, "Low", 4);
  sql("UPDATE task SET position = -5 WHERE id = " + std::to_string(low));
  const int64_t top = project("Top");
  const int64_t last = task(top, "Last", 5);
  sql("UPDATE task SET position = 9223372036854775806 WHERE id = " + std::to_string(last));

  // The source's tasks alternate between projects; "work" and " Review " find
  // what is already there, or was added a moment before.
  auto path = source(
      "INSERT INTO projects VALUES (1, 'Work'), (2, 'Home'), (3, 'New'), (4, 'work'), "
      "(5, 'Odd'), (6, 'Top');"
      "INSERT INTO tasks VALUES (1, 1, 'Review', 10), (2, 3, 'A', 0), (3, 2, 'Garden', 11),"
      "  (4, 1, 'mail', 12), (5, 4, 'Deploy', 13), (6, 3, 'B', 14), (7, 1, ' Review ', 15),"
      "  (8, 2, 'Kitchen', 0), (9, 5, 'High', 0), (10, 6, 'Max', 16), (11, 6, 'Beyond', 17),"
      "  (12, 6, 'Further', 18);");
  auto r = tracker->import_tracker_database(path);
  ASSERT_TRUE(r.ok()) << fmt_store_error(r.error());
  EXPECT_EQ(r->tasks, 10u);

  using Row = std::pair<std::string, int64_t>;
  const std::map<std::string, Row> expected = {
      {"Work › Mail", {"integer 0", 1}},
      {"Work › Plan", {"integer 1", 2}},
      {"Work › Old", {"integer 7", 3}},
      {"Work › Review", {"integer 8", 10}},
      {"Work › Deploy", {"integer 9", 13}},
      {"Odd › Low", {"integer -5", 4}},
      {"Odd › High", {"integer -4", task_palette[11]}},  // the 11 tasks stored before it
      {"New › A", {"integer 0", task_palette[6]}},       // the 5 old ones and Review
      {"New › B", {"integer 1", 14}},
      {"Home › Garden", {"integer 0", 11}},
      {"Home › Kitchen", {"integer 1", task_palette[10]}},
      {"Top › Last", {"integer 9223372036854775806", 5}},
      {"Top › Max", {"integer 9223372036854775807", 16}},
      // Past the largest integer the engine's own arithmetic gives a real number.
      {"Top › Beyond", {"real 9.22337203685478e+18", 17}},
      {"Top › Further", {"real 9.22337203685478e+18", 18}},
  };
  EXPECT_EQ(tasks(), expected);
  EXPECT_EQ(tracker->tasks.size(), expected.size());
}

}  // namespace
}  // namespace tolva::test

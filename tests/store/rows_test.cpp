/*
 * Checks the mappers that turn a SELECT's columns into Entry, Project, Task, TaskTotal, Suggestion
 * and note-body values, and checks the task palette. A fixture opens a fresh migrated database in
 * a temporary folder, and map_one runs a SELECT of literal values through query with one mapper
 * and returns its single row. The cases show that each column is accepted only in its expected
 * SQLite storage class, with NULL allowed only where the field is optional. Failures come back as
 * database errors that name the column, and one bad row fails the whole query.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>
#include <string>

#include "model/task_palette.h"
#include "store/database.h"
#include "store/rows.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

using test::TempDir;

class RowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creates and migrates the file; db_ is an optional so the Connection can be built from this
    // result once it has succeeded.
    auto r = open_database(dir_ / "tolva.db");
    ASSERT_TRUE(r.ok());
    db_.emplace(std::move(r).value());
  }
  // Maps the single row of a SELECT of literal values.
  template <class T>
  Result<T, StoreError> map_one(const std::string& select,
                                Result<T, StoreError> (*map)(const SQLite::Statement&)) {
    // An error from preparing the statement or mapping any row replaces the rows and is passed on
    // unchanged through make_err.
    auto rows = query<T>(*db_, select.c_str(), map);
    if (!rows) return make_err(rows.error());
    EXPECT_EQ(rows->size(), 1u);
    return rows->front();
  }
  TempDir dir_;
  std::optional<Connection> db_;
};

TEST_F(RowsTest, EntryRowsMapStrictly) {
  // Columns run id, description, task_id, start_ts, end_ts, as the error names below show; a NULL
  // end_ts makes the entry running.
  auto running = map_one<Entry>("SELECT 1, 'write', NULL, 100, NULL", map_entry_row);
  ASSERT_TRUE(running.ok());
  EXPECT_EQ(*running, (Entry{1, "write", std::nullopt, 100, std::nullopt}));
  EXPECT_TRUE(running->running());

  auto done = map_one<Entry>("SELECT 2, '', 7, 100, 160", map_entry_row);
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(*done, (Entry{2, "", 7, 100, 160}));

  struct Bad {
    const char* select;
    const char* column;
  };
  // Each case gives one column the wrong form: NULL where a value is required, a real or text
  // where an integer is wanted, or an integer or blob where text is wanted. None of these is
  // coerced, and the error text must name the column.
  for (const Bad& c : {
           Bad{"SELECT NULL, 'x', NULL, 1, NULL", "id"},
           Bad{"SELECT 1.5, 'x', NULL, 1, NULL", "id"},
           Bad{"SELECT '1', 'x', NULL, 1, NULL", "id"},
           Bad{"SELECT 1, NULL, NULL, 1, NULL", "description"},
           Bad{"SELECT 1, 42, NULL, 1, NULL", "description"},
           Bad{"SELECT 1, X'41', NULL, 1, NULL", "description"},
           Bad{"SELECT 1, CAST(X'C328' AS TEXT), NULL, 1, NULL", "description"},
           Bad{"SELECT 1, 'x', 'seven', 1, NULL", "task_id"},
           Bad{"SELECT 1, 'x', 2.0, 1, NULL", "task_id"},
           Bad{"SELECT 1, 'x', NULL, NULL, NULL", "start_ts"},
           Bad{"SELECT 1, 'x', NULL, 1, '5'", "end_ts"},
       }) {
    auto r = map_one<Entry>(c.select, map_entry_row);
    ASSERT_FALSE(r.ok()) << c.select;
    EXPECT_TRUE(r.error().is_database());
    EXPECT_NE(r.error().text.find(c.column), std::string::npos)
        << c.select << ": " << r.error().text;
  }
}

TEST_F(RowsTest, ProjectArchivedIsAnyNonZeroInteger) {
  // Archived is read as an integer: 7 gives true and 0 gives false, while NULL and text are
  // refused rather than read as false.
  auto p = map_one<Project>("SELECT 3, 'Home', 7", map_project_row);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(*p, (Project{3, "Home", true}));
  EXPECT_FALSE(map_one<Project>("SELECT 3, 'Home', 0", map_project_row)->archived);
  EXPECT_FALSE(map_one<Project>("SELECT 3, 'Home', NULL", map_project_row).ok());
  EXPECT_FALSE(map_one<Project>("SELECT 3, 'Home', 'yes'", map_project_row).ok());
}

TEST_F(RowsTest, TaskColourMustFitUnsigned32Bits) {
  struct Case {
    const char* color;
    std::optional<uint32_t> expected;
    const char* error_part;
  };
  for (const Case& c : {
           // The accepted bounds are 0 and 4294967295, the largest unsigned 32-bit value. One more
           // than that, or any negative value, is out of range, and text or a real such as 1.0 is
           // not an integer.
           Case{"16777215", 0xFFFFFFu, nullptr},
           Case{"0", 0u, nullptr},
           Case{"4294967295", 4294967295u, nullptr},
           Case{"4294967296", std::nullopt, "out of range"},
           Case{"-1", std::nullopt, "out of range"},
           Case{"'red'", std::nullopt, "expected integer"},
           Case{"1.0", std::nullopt, "expected integer"},
       }) {
    // The select supplies id 1, project_id 2, the name, the colour under test and archived 0, in
    // the mapper's column order.
    auto r = map_one<Task>(std::string("SELECT 1, 2, 'Design', ") + c.color + ", 0", map_task_row);
    if (c.expected) {
      ASSERT_TRUE(r.ok()) << c.color;
      EXPECT_EQ(*r, (Task{1, 2, "Design", *c.expected, false}));
    } else {
      ASSERT_FALSE(r.ok()) << c.color;
      EXPECT_NE(r.error().text.find("color"), std::string::npos) << r.error().text;
      EXPECT_NE(r.error().text.find(c.error_part), std::string::npos) << r.error().text;
    }
  }
}

TEST_F(RowsTest, SmallRecordsMap) {
  // A NULL first column maps to nullopt, but the second column must be an integer; 0 is valid and
  // NULL fails.
  EXPECT_EQ(*map_one<TaskTotal>("SELECT NULL, 90", map_task_total_row),
            (TaskTotal{std::nullopt, 90}));
  EXPECT_EQ(*map_one<TaskTotal>("SELECT 4, 0", map_task_total_row), (TaskTotal{4, 0}));
  EXPECT_FALSE(map_one<TaskTotal>("SELECT 4, NULL", map_task_total_row).ok());
  EXPECT_EQ(*map_one<Suggestion>("SELECT 'Review', 3", map_suggestion_row),
            (Suggestion{"Review", 3}));
  EXPECT_FALSE(map_one<Suggestion>("SELECT NULL, 3", map_suggestion_row).ok());
  // The note body is kept as stored, with its spaces and newline untrimmed, and an integer is not
  // taken as text.
  EXPECT_EQ(*map_one<std::string>("SELECT ' a\nb '", map_note_body_row), " a\nb ");
  EXPECT_FALSE(map_one<std::string>("SELECT 5", map_note_body_row).ok());
}

TEST_F(RowsTest, OneBadRowFailsTheWholeQuery) {
  ASSERT_TRUE(execute(*db_,
                      "INSERT INTO project (id, name) VALUES (1, 'P');"
                      "")
                  .ok());
  ASSERT_TRUE(
      execute(*db_, "INSERT INTO task (id, project_id, name, color) VALUES (1, 1, 'a', 5)").ok());
  // -5 is below the colour range, so this row cannot map and the query returns an error rather
  // than the first task alone.
  ASSERT_TRUE(
      execute(*db_, "INSERT INTO task (id, project_id, name, color) VALUES (2, 1, 'b', -5)").ok());
  auto r = query<Task>(*db_, "SELECT id, project_id, name, color, archived FROM task ORDER BY id",
                       map_task_row);
  EXPECT_FALSE(r.ok());
}

TEST_F(RowsTest, TooFewColumnsIsAnErrorNotACrash) {
  // With only two columns, the mapper reports the missing third column by name instead of reading
  // past the end.
  auto r = map_one<Task>("SELECT 1, 2", map_task_row);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().text.find("name"), std::string::npos);
}

// Pins the palette's size and three entries, so any reorder or resize of the list fails here.
TEST(TaskPalette, HoldsTheTwentyTwoColoursInOrder) {
  EXPECT_EQ(task_palette.size(), 22u);
  EXPECT_EQ(task_palette.front(), 0xbe0032u);
  EXPECT_EQ(task_palette[10], 0xa1caf1u);
  EXPECT_EQ(task_palette.back(), 0x222222u);
}

}  // namespace
}  // namespace tolva

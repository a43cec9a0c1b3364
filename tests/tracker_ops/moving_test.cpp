/*
 * Checks how tasks move within a project or between projects, placed before a chosen task or at
 * the end. Each test builds projects and tasks through the fixture, calls move_task, and reads the
 * rows back. The checks cover the resulting order, gap-free renumbering of the target project, and
 * that revision and the notification counter each rise by one. The failure tests check that a
 * refused move leaves every row as it was and closes the transaction.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <vector>

#include "support/tracker_fixture.h"
#include "tracker/moving.h"

namespace tolva::test {
namespace {

// Both read-back helpers sort by position and then id, so tasks that share a position still come
// back in a stable order.
class MovingTest : public TrackerFixture {
 protected:
  // Task names of a project in their order, from the database.
  std::vector<std::string> order(int64_t project_id) {
    std::vector<std::string> names;
    SQLite::Statement s(db(), "SELECT name FROM task WHERE project_id = ?1 ORDER BY position, id");
    s.bind(1, project_id);
    while (s.executeStep()) names.push_back(s.getColumn(0).getString());
    return names;
  }
  // Returns the raw position values in the same order as order(), so index i in each result refers
  // to the same task.
  std::vector<int64_t> positions(int64_t project_id) {
    std::vector<int64_t> out;
    SQLite::Statement s(db(),
                        "SELECT position FROM task WHERE project_id = ?1 ORDER BY position, id");
    s.bind(1, project_id);
    while (s.executeStep()) out.push_back(s.getColumn(0).getInt64());
    return out;
  }
};

TEST_F(MovingTest, RenumbersTheTargetProject) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    const char* moved;   // task of project P (A, B, C) or Q (X)
    bool to_q;           // target project Q (X, Y, Z with positions 0, 1, 5)
    const char* before;  // name of a task, or nullptr for the end
    V p_order;           // order of P afterwards
    V q_order;           // order of Q afterwards
  };
  // Worked case "A before C": P starts as A=0, B=4, C=9, and A is placed before C to give B, A, C.
  // The "before a task of another project" case names A, which is in P, while the target is Q. It
  // is expected to behave like a drop at the end of Q.
  const Case cases[] = {
      {"C before A", "C", false, "A", V{"C", "A", "B"}, V{"X", "Y", "Z"}},
      {"A before C", "A", false, "C", V{"B", "A", "C"}, V{"X", "Y", "Z"}},
      {"B to the end", "B", false, nullptr, V{"A", "C", "B"}, V{"X", "Y", "Z"}},
      {"B before C, where it stands", "B", false, "C", V{"A", "B", "C"}, V{"X", "Y", "Z"}},
      {"B to the end of Q", "B", true, nullptr, V{"A", "C"}, V{"X", "Y", "Z", "B"}},
      {"B before Y of Q", "B", true, "Y", V{"A", "C"}, V{"X", "B", "Y", "Z"}},
      {"before a task of another project", "B", true, "A", V{"A", "C"}, V{"X", "Y", "Z", "B"}},
      {"X back to P before A", "X", false, "A", V{"X", "A", "B", "C"}, V{"Y", "Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rebuilds P and Q from scratch so that earlier moves do not affect later cases.
    sql("DELETE FROM project");
    int64_t p = project("P");
    int64_t q = project("Q");
    std::map<std::string, int64_t> id;
    for (const char* n : {"A", "B", "C"}) id[n] = task(p, n);
    for (const char* n : {"X", "Y", "Z"}) id[n] = task(q, n);
    // Gaps in P, and an archived task with a gap in Q.
    sql("UPDATE task SET position = 0 WHERE name = 'A'");
    sql("UPDATE task SET position = 4 WHERE name = 'B'");
    sql("UPDATE task SET position = 9 WHERE name = 'C'");
    // Z stays in every expected Q order because order() does not filter on archived.
    sql("UPDATE task SET position = 5, archived = 1 WHERE name = 'Z'");

    // An empty before_task means the task goes to the end of the target project.
    DropTarget target{c.to_q ? q : p, std::nullopt};
    if (c.before) target.before_task = id[c.before];
    // These snapshots let each move be checked to raise both counters by exactly one.
    const uint64_t revision = tracker->revision;
    const int before = notified;
    ASSERT_TRUE(tracker->move_task(id[c.moved], target).ok());
    EXPECT_EQ(notified, before + 1);
    EXPECT_EQ(tracker->revision, revision + 1);
    EXPECT_EQ(order(p), c.p_order);
    EXPECT_EQ(order(q), c.q_order);
    // The target project is numbered without gaps.
    std::vector<int64_t> expected;
    // Builds 0..n-1 for the target's task count. For example, "B to the end of Q" leaves four
    // tasks, including archived Z, so the expected positions are 0, 1, 2, 3.
    for (size_t i = 0; i < (c.to_q ? c.q_order : c.p_order).size(); ++i) expected.push_back(i);
    EXPECT_EQ(positions(target.project_id), expected);
  }
}

// Dropping B before itself must write no row at all, because total_changes stays the same. The
// revision and the notification counter still rise once.
TEST_F(MovingTest, DroppedBeforeItselfWritesNothing) {
  int64_t p = project("P");
  int64_t a = task(p, "A");
  int64_t b = task(p, "B");
  // Position 4 is off the gap-free numbering, so an unchanged 4 shows that no renumbering ran.
  sql("UPDATE task SET position = 4 WHERE id = " + std::to_string(b));
  const int64_t changes = scalar("SELECT total_changes()");
  const uint64_t revision = tracker->revision;
  const int notes = notified;
  ASSERT_TRUE(tracker->move_task(b, DropTarget{p, b}).ok());
  EXPECT_EQ(scalar("SELECT total_changes()"), changes);
  EXPECT_EQ(position(b), 4);
  EXPECT_EQ(position(a), 0);
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(notified, notes + 1);
}

// The empty target gets the moved task at position 0 and the new project_id.
TEST_F(MovingTest, ToAProjectWithoutTasksGetsPositionZero) {
  int64_t p = project("P");
  int64_t empty = project("Empty");
  task(p, "A");
  int64_t b = task(p, "B");
  ASSERT_TRUE(tracker->move_task(b, DropTarget{empty, std::nullopt}).ok());
  EXPECT_EQ(position(b), 0);
  EXPECT_EQ(scalar("SELECT project_id FROM task WHERE id = " + std::to_string(b)), empty);
}

// A move of an id with no row still succeeds and still renumbers the target: the missing id holds
// place 0, so A and B become 1 and 2.
TEST_F(MovingTest, UnknownTaskStillRenumbersTheTarget) {
  int64_t p = project("P");
  int64_t a = task(p, "A");
  int64_t b = task(p, "B");
  sql("UPDATE task SET position = 5 WHERE id = " + std::to_string(b));
  ASSERT_TRUE(tracker->move_task(b + 100, DropTarget{p, a}).ok());
  // The unknown id holds place 0 without touching a row.
  EXPECT_EQ(positions(p), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(order(p), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(count("task"), 2);
}

TEST_F(MovingTest, FailedMoveRollsEverythingBack) {
  int64_t p = project("P");
  int64_t q = project("Q");
  int64_t a = task(p, "A");
  task(q, "first");
  task(q, "a");  // same name as A in other case
  // Shifting Q's positions by 10 means any renumbering that survived the rollback would change
  // their sum.
  sql("UPDATE task SET position = position + 10 WHERE project_id = " + std::to_string(q));
  const int64_t q_positions =
      scalar("SELECT SUM(position) FROM task WHERE project_id = " + std::to_string(q));

  const int notes = notified;
  const uint64_t revision = tracker->revision;
  auto clash = tracker->move_task(a, DropTarget{q, std::nullopt});
  ASSERT_FALSE(clash.ok());
  // The error is checked both as a value and as the formatted text a user would see.
  EXPECT_EQ(clash.error(), StoreError::message("error.name_used"));
  EXPECT_EQ(fmt_store_error(clash.error()), error_key_text("error.name_used"));
  EXPECT_EQ(scalar("SELECT project_id FROM task WHERE id = " + std::to_string(a)), p);
  EXPECT_EQ(position(a), 0);
  EXPECT_EQ(scalar("SELECT SUM(position) FROM task WHERE project_id = " + std::to_string(q)),
            q_positions);
  // A failed move still notifies once, even though the revision stays the same.
  EXPECT_EQ(notified, notes + 1);
  EXPECT_EQ(tracker->revision, revision);  // no reload after a failure

  // q + 100 names no project, and the expected error text comes from SQLite's foreign key check.
  auto missing = tracker->move_task(a, DropTarget{q + 100, std::nullopt});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(fmt_store_error(missing.error()).find("FOREIGN KEY"), std::string::npos)
      << fmt_store_error(missing.error());
  EXPECT_EQ(scalar("SELECT project_id FROM task WHERE id = " + std::to_string(a)), p);
  // The transaction is closed either way.
  EXPECT_TRUE(sqlite3_get_autocommit(db().getHandle()));
}

}  // namespace
}  // namespace tolva::test

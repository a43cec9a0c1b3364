/*
 * Checks how week notes are stored and found. note_key_window gives the ISO date range three days
 * either side of a date, clamped at the last representable day. save_week_note and load_week_notes
 * work on note rows keyed by week_start text. Saving and loading reach any row whose key falls in
 * that window, merge several rows into one, delete on blank text, refuse text that is not UTF-8,
 * and keep the old note when the database is locked. Saving never changes the revision or
 * notifies.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/tracker_fixture.h"
#include "tracker/notes.h"

namespace tolva::test {
namespace {

using date::December;
using date::January;
using date::year;

class NotesTest : public TrackerFixture {
 protected:
  std::string body(const std::string& key) {
    SQLite::Statement s(db(), "SELECT body FROM note WHERE week_start = ?1");
    s.bind(1, key);
    return s.executeStep() ? s.getColumn(0).getString() : "<none>";
  }
  // Records a test failure on an error and returns "<failed>" so that the comparison fails
  // visibly.
  std::string load(LocalDate week) {
    auto r = load_week_notes(db(), week);
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : "<failed>";
  }
};

// Monday and Thursday are three days apart, so each lies inside the other's window.
const LocalDate kMonday = year{2026} / December / 14;
const LocalDate kThursday = year{2026} / December / 17;

TEST(NoteKeyWindow, SpansThreeDaysEitherSideAndClampsAtTheCalendarEdge) {
  // Monday the 14th gives the 11th through the 17th; the next check crosses a year boundary.
  EXPECT_EQ(note_key_window(kMonday),
            std::make_pair(std::string("2026-12-11"), std::string("2026-12-17")));
  EXPECT_EQ(note_key_window(year{2027} / January / 1),
            std::make_pair(std::string("2026-12-29"), std::string("2027-01-04")));
  // At the last representable day, only the upper bound is checked, and it is the date itself.
  const LocalDate last = date::year::max() / December / 31;
  auto [lower, upper] = note_key_window(last);
  EXPECT_EQ(upper, format_iso_date(last));
}

TEST_F(NotesTest, BodyIsStoredExactlyAsTypedWithoutNotifying) {
  const uint64_t revision = tracker->revision;
  // The text has leading spaces, a blank line, a tab and a trailing newline, and all of them must
  // be stored unchanged.
  const std::string typed = "  Planning\n\n- one\t\n";
  ASSERT_TRUE(save_week_note(db(), kMonday, "Planning").ok());
  EXPECT_EQ(body("2026-12-14"), "Planning");
  ASSERT_TRUE(save_week_note(db(), kMonday, typed).ok());
  EXPECT_EQ(body("2026-12-14"), typed);
  EXPECT_EQ(count("note"), 1);
  EXPECT_EQ(load(kMonday), typed);
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_EQ(notified, 0);
}

TEST_F(NotesTest, TextThatIsNotUtf8IsRefusedAndTheNoteStaysReadable) {
  ASSERT_TRUE(save_week_note(db(), kMonday, "Planning").ok());
  // After each refused save, the earlier note must still load.
  for (const std::string bad : {"caf\xe9", " \xff "}) {
    EXPECT_FALSE(save_week_note(db(), kMonday, bad).ok());
    EXPECT_EQ(load(kMonday), "Planning");
  }
  EXPECT_TRUE(sqlite3_get_autocommit(db().getHandle()));
}

TEST_F(NotesTest, BlankTextDeletesTheWeeksRows) {
  ASSERT_TRUE(save_week_note(db(), kMonday, "Planning").ok());
  sql("INSERT INTO note VALUES ('2026-12-21', 'next week')");
  // The no-break space counts as blank, along with spaces, tabs and newlines.
  ASSERT_TRUE(save_week_note(db(), kMonday, " \n\t\u00a0\n").ok());
  EXPECT_EQ(body("2026-12-14"), "<none>");
  // Only the row inside Monday's window is deleted; the 21st is seven days away.
  EXPECT_EQ(body("2026-12-21"), "next week");
  EXPECT_EQ(load(kMonday), "");
}

TEST_F(NotesTest, AChangedFirstWeekdayFindsAndKeepsTheOldKey) {
  ASSERT_TRUE(save_week_note(db(), kMonday, "Planning").ok());
  EXPECT_EQ(load(kThursday), "Planning");
  // Saving from Thursday rewrites the existing row with key 14 instead of adding one with key 17.
  ASSERT_TRUE(save_week_note(db(), kThursday, "Planning, more").ok());
  EXPECT_EQ(count("note"), 1);
  EXPECT_EQ(body("2026-12-14"), "Planning, more");
}

TEST_F(NotesTest, TwoRowsInOneWindowLoadTogetherAndSaveAsOne) {
  sql("INSERT INTO note VALUES ('2026-12-14', 'first'), ('2026-12-17', 'second')");
  // The two rows are joined by a blank line, in key order.
  EXPECT_EQ(load(kThursday), "first\n\nsecond");
  // In both halves one row survives, and its key is the one nearer the saved date: 17 for
  // Thursday, and 14 for Tuesday (one day away instead of two).
  ASSERT_TRUE(save_week_note(db(), kThursday, "merged").ok());
  EXPECT_EQ(count("note"), 1);
  EXPECT_EQ(body("2026-12-17"), "merged");

  sql("DELETE FROM note");
  sql("INSERT INTO note VALUES ('2026-12-14', 'first'), ('2026-12-17', 'second')");
  const LocalDate tuesday = year{2026} / December / 15;
  ASSERT_TRUE(save_week_note(db(), tuesday, "merged").ok());
  EXPECT_EQ(count("note"), 1);
  EXPECT_EQ(body("2026-12-14"), "merged");
}

TEST_F(NotesTest, LockedDatabaseLeavesThePreviousNote) {
  ASSERT_TRUE(save_week_note(db(), kMonday, "before").ok());
  // A second connection takes the write lock, and the 50 ms busy timeout makes the save give up
  // quickly.
  SQLite::Database other(db_path.string(), SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  other.exec("INSERT INTO setting VALUES ('lock', 'x')");
  sqlite3_busy_timeout(db().getHandle(), 50);
  auto saved = save_week_note(db(), kMonday, "after");
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(fmt_store_error(saved.error()).find("locked"), std::string::npos)
      << fmt_store_error(saved.error());
  // Releases the lock, then checks that the first connection left no transaction open.
  other.exec("ROLLBACK");
  EXPECT_TRUE(sqlite3_get_autocommit(db().getHandle()));
  EXPECT_EQ(body("2026-12-14"), "before");
}

}  // namespace
}  // namespace tolva::test

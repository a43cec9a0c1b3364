/*
 * Tests the Tracker's editing operations on projects, tasks and entries, and
 * save_entry_in_tracker. Refused edits must return a StoreError keyed by message, write nothing
 * and still notify the observer once. Name rules cover trimming, case-blind uniqueness (among all
 * projects, and among tasks within one project), names that show nothing, control characters and
 * bytes that are not UTF-8. The other tests cover entry add, edit and delete; the rule that only
 * one entry may run; task positions; and what deletes do to tasks and entries.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include "support/tracker_fixture.h"
#include "tracker/editing.h"

namespace tolva::test {
namespace {

using EditingTest = TrackerFixture;

TEST_F(EditingTest, RefusedEditsReturnTheirTextWriteNothingAndStillNotify) {
  int64_t work = project("Work");
  int64_t home = project("Home");
  int64_t mail = task(work, "Mail");
  task(home, "mail");
  ASSERT_TRUE(tracker->add_entry("x", std::nullopt, kNow - 100, kNow - 50).ok());
  // The only entry so far is this ended one, which the edit case below needs as an existing id.
  const int64_t ended = tracker->recent_entries.front().id;

  struct Case {
    const char* what;
    // Calls one operation and turns its result into Result<void, StoreError>, dropping the id that
    // the add operations return.
    std::function<Result<void, StoreError>()> run;
    const char* key;
  };
  const Case cases[] = {
      {"blank project name",
       [&] {
         auto r = tracker->add_project(" \t\n");
         // A success yields an empty Result so the loop's ASSERT_FALSE fails on it; a failure
         // keeps the error unchanged.
         return r ? Result<void, StoreError>() : make_err(r.error());
       },
       "error.project_needs_name"},
      {"project renamed to tabs",
       [&] {
         return tracker->update_project({work, "\t\t", false});
       },
       "error.project_needs_name"},
      {"blank task name",
       [&] {
         auto r = tracker->add_task(work, "\u00a0 \u2003", 0);
         return r ? Result<void, StoreError>() : make_err(r.error());
       },
       "error.task_needs_name"},
      {"task renamed to blanks",
       [&] {
         return tracker->update_task({mail, work, "  ", 1, false});
       },
       "error.task_needs_name"},
      {"project name of another in other case",
       [&] {
         // Project names are unique regardless of case: "WORK" clashes with "Work".
         return tracker->update_project({home, "WORK", false});
       },
       "error.name_used"},
      {"new project with a used name",
       [&] {
         // The name is trimmed before the uniqueness check, so "  work " clashes with "Work".
         auto r = tracker->add_project("  work ");
         return r ? Result<void, StoreError>() : make_err(r.error());
       },
       "error.name_used"},
      {"task name used in its project",
       [&] {
         auto r = tracker->add_task(work, "MAIL", 0);
         return r ? Result<void, StoreError>() : make_err(r.error());
       },
       "error.name_used"},
      {"task moved into a project holding its name",
       [&] {
         // Task names are unique per project: Home already holds "mail", so moving Mail there with
         // the name "Mail" clashes.
         return tracker->update_task({mail, home, "Mail", 1, false});
       },
       "error.name_used"},
      {"added entry ends before it starts",
       [&] { return tracker->add_entry("late", std::nullopt, kNow, kNow - 1); },
       "error.end_before_start"},
      {"edited entry ends before it starts",
       [&] {
         return tracker->update_entry({ended, "x", std::nullopt, kNow, kNow - 1});
       },
       "error.end_before_start"},
  };
  // For each case, every table count and Mail's project must match what they were before, while
  // the observer count rises by exactly one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t projects = count("project"), tasks = count("task"), entries = count("entry");
    const int64_t mail_project =
        scalar("SELECT project_id FROM task WHERE id = " + std::to_string(mail));
    const int before = notified;
    auto r = c.run();
    ASSERT_FALSE(r.ok());
    // The kind stays, so a page can tell a used name from a database failure.
    EXPECT_EQ(r.error(), StoreError::message(c.key));
    EXPECT_EQ(fmt_store_error(r.error()), error_key_text(c.key));
    EXPECT_EQ(notified, before + 1);
    EXPECT_EQ(count("project"), projects);
    EXPECT_EQ(count("task"), tasks);
    EXPECT_EQ(count("entry"), entries);
    EXPECT_EQ(scalar("SELECT project_id FROM task WHERE id = " + std::to_string(mail)),
              mail_project);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM project WHERE name = 'Work'"), 1);
  }
}

using namespace std::string_view_literals;

// Names that show nothing once trimmed: blanks, zero-width and control
// characters, Hangul fillers, the blank braille pattern, variation selectors,
// and whatever follows a NUL (the schema's check stops there).
constexpr std::string_view kInvisibleNames[] = {"\u3164",
                                                "\u115f\u1160",
                                                "\uffa0",
                                                "\u2800",
                                                " \u2800\u3164\u2800 ",
                                                "\ufe0f\u034f",
                                                "\u200b",
                                                "\u200d",
                                                "\u2060",
                                                "\ufeff",
                                                " \u200b\t\u200c ",
                                                "\u3000\u2060\u00a0\ufeff",
                                                "\x01",
                                                "\t\x7f",
                                                "\0"sv,
                                                "\x1b \x01\x1f\u200b",
                                                "\u0080\u009f",
                                                "\0Mail"sv,
                                                " \0 Mail"sv};
// Names that show something, stored with exactly these bytes.
constexpr std::string_view kVisibleNames[] = {"a\u200b", "\u200bb", "x\u2060y",
                                              "Mail",    "\u2801",  "\u3164a"};
// Names that show something with a control character among it.
constexpr std::string_view kControlNames[] = {"a\x01",
                                              "\x7f"
                                              "b\x1f",
                                              "a\0b"sv,
                                              "abc\0def"sv,
                                              "A\tB",
                                              "two\nlines",
                                              "a\u0085b",
                                              "\u200b\x01x"};

// Every invisible name must be refused by all four operations with the needs-name key, and no row
// may be added or renamed.
TEST_F(EditingTest, NamesThatShowNothingAreBlankInEveryNameOperation) {
  int64_t work = project("Work");
  int64_t mail = task(work, "Old");
  for (std::string_view name : kInvisibleNames) {
    SCOPED_TRACE(name);
    const int64_t projects = count("project"), tasks = count("task");
    auto added_project = tracker->add_project(name);
    ASSERT_FALSE(added_project.ok());
    EXPECT_EQ(added_project.error(), StoreError::message("error.project_needs_name"));
    auto renamed_project = tracker->update_project({work, std::string(name), false});
    ASSERT_FALSE(renamed_project.ok());
    EXPECT_EQ(renamed_project.error(), StoreError::message("error.project_needs_name"));
    auto added_task = tracker->add_task(work, name, 0);
    ASSERT_FALSE(added_task.ok());
    EXPECT_EQ(added_task.error(), StoreError::message("error.task_needs_name"));
    auto renamed_task = tracker->update_task({mail, work, std::string(name), 1, false});
    ASSERT_FALSE(renamed_task.ok());
    EXPECT_EQ(renamed_task.error(), StoreError::message("error.task_needs_name"));
    EXPECT_EQ(count("project"), projects);
    EXPECT_EQ(count("task"), tasks);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM project WHERE name = 'Work'"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM task WHERE name = 'Old'"), 1);

  // Visible names are trimmed only at the ends and then stored with exactly their bytes,
  // zero-width characters inside included. Each iteration adds a new project, so project names
  // never clash, while Work and Mail are renamed again every time.
  for (std::string_view view : kVisibleNames) {
    const std::string name(view);
    SCOPED_TRACE(name);
    auto p = tracker->add_project(" " + name + "\t");
    ASSERT_TRUE(p.ok()) << fmt_store_error(p.error());
    auto t = tracker->add_task(*p, name, 0);
    ASSERT_TRUE(t.ok()) << fmt_store_error(t.error());
    auto stored = [&](const char* table, int64_t id) {
      SQLite::Statement s(db(), std::string("SELECT name FROM ") + table + " WHERE id = ?");
      s.bind(1, static_cast<int64_t>(id));
      // A missing row gives "(none)", so the mismatch shows in the failure message.
      return s.executeStep() ? s.getColumn(0).getString() : std::string("(none)");
    };
    EXPECT_EQ(stored("project", *p), name);
    EXPECT_EQ(stored("task", *t), name);
    ASSERT_TRUE(tracker->update_project({work, name + "!", false}).ok());
    EXPECT_EQ(stored("project", work), name + "!");
    ASSERT_TRUE(tracker->update_task({mail, work, name, 1, false}).ok());
    EXPECT_EQ(stored("task", mail), name);
  }
}

// Any control character in a name is refused with error.name_control, including NUL, tab, newline
// and C1 characters, even when the rest of the name shows text.
TEST_F(EditingTest, NamesWithControlCharactersAreRefusedAtAddAndRename) {
  int64_t work = project("Work");
  int64_t mail = task(work, "Old");
  const StoreError refused = StoreError::message("error.name_control");
  for (std::string_view name : kControlNames) {
    SCOPED_TRACE(name);
    const int64_t projects = count("project"), tasks = count("task");
    auto added_project = tracker->add_project(name);
    ASSERT_FALSE(added_project.ok());
    EXPECT_EQ(added_project.error(), refused);
    auto renamed_project = tracker->update_project({work, std::string(name), false});
    ASSERT_FALSE(renamed_project.ok());
    EXPECT_EQ(renamed_project.error(), refused);
    auto added_task = tracker->add_task(work, name, 0);
    ASSERT_FALSE(added_task.ok());
    EXPECT_EQ(added_task.error(), refused);
    auto renamed_task = tracker->update_task({mail, work, std::string(name), 1, false});
    ASSERT_FALSE(renamed_task.ok());
    EXPECT_EQ(renamed_task.error(), refused);
    EXPECT_EQ(count("project"), projects);
    EXPECT_EQ(count("task"), tasks);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM project WHERE name = 'Work'"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM task WHERE name = 'Old'"), 1);
  EXPECT_EQ(error_key_text("error.name_control"),
            "A name can't contain line breaks, tabs or other control characters");
}

// Rows inserted with raw SQL skip the name checks. An update that keeps the row's own stored name
// is accepted, here while archiving, but that same name given to another row or to a new project
// is refused.
TEST_F(EditingTest, ANameStoredBeforeTheseRulesStillArchivesButIsNotGivenAgain) {
  // Written by an older version: a control character, a Hangul filler.
  sql("INSERT INTO project (id, name) VALUES (7, 'A' || char(1) || 'B'), (8, char(12644));"
      "INSERT INTO task (id, project_id, name, color) VALUES (70, 7, 'x' || char(9) || 'y', 1),"
      "  (80, 8, char(10240), 2)");
  ASSERT_TRUE(tracker->reload().ok());
  // Split into two literals because "\x01B" would be read as a single hex escape.
  const std::string control =
      "A\x01"
      "B";
  ASSERT_TRUE(tracker->update_project({7, control, true}).ok());
  ASSERT_TRUE(tracker->update_project({8, "\u3164", true}).ok());
  ASSERT_TRUE(tracker->update_task({70, 7, "x\ty", 5, true}).ok());
  ASSERT_TRUE(tracker->update_task({80, 8, "\u2800", 6, true}).ok());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM project WHERE archived = 1"), 2);
  // All four updates were accepted, so both the projects and the tasks count as archived.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM task WHERE archived = 1"), 2);
  // Another project's or task's name is no stored name of this one.
  auto taken_over = tracker->update_project({8, control, true});
  ASSERT_FALSE(taken_over.ok());
  EXPECT_EQ(taken_over.error(), StoreError::message("error.name_control"));
  auto blank = tracker->update_task({70, 7, "\u2800", 5, true});
  ASSERT_FALSE(blank.ok());
  EXPECT_EQ(blank.error(), StoreError::message("error.task_needs_name"));
  EXPECT_FALSE(tracker->add_project(control).ok());
  EXPECT_FALSE(tracker->add_project("\u3164").ok());
}

// The byte after "caf" is not valid UTF-8. All five operations refuse it, and a clean reload with
// no recent entries shows nothing was stored.
TEST_F(EditingTest, TextThatIsNotUtf8IsRefusedBeforeItIsStored) {
  int64_t work = project("Work");
  int64_t mail = task(work, "Mail");
  const std::string bad = "caf\xe9";
  EXPECT_FALSE(tracker->add_entry(bad, std::nullopt, kNow - 100, kNow - 50).ok());
  EXPECT_FALSE(tracker->add_project(bad).ok());
  EXPECT_FALSE(tracker->update_project({work, bad, false}).ok());
  EXPECT_FALSE(tracker->add_task(work, bad, 0).ok());
  EXPECT_FALSE(tracker->update_task({mail, work, bad, 1, false}).ok());
  EXPECT_TRUE(tracker->reload().ok());  // nothing unreadable was stored
  EXPECT_TRUE(tracker->recent_entries.empty());
}

// Trimming removes the trailing ideographic space. Renaming a project to its own name in another
// case is accepted, together with archiving it.
TEST_F(EditingTest, NamesAreTrimmedAndOwnNameInOtherCaseIsAccepted) {
  int64_t id = project("  Work\u3000");
  ASSERT_EQ(tracker->projects.size(), 1u);
  EXPECT_EQ(tracker->projects[0].id, id);
  EXPECT_EQ(tracker->projects[0].name, "Work");
  ASSERT_TRUE(tracker->update_project({id, "WORK", true}).ok());
  EXPECT_EQ(tracker->projects[0].name, "WORK");
  EXPECT_TRUE(tracker->projects[0].archived);
}

TEST_F(EditingTest, EntriesAreAddedEditedAndDeleted) {
  // Zero length is allowed; the description is trimmed, never refused.
  uint64_t revision = tracker->revision;
  // The start equals the end, a zero-length entry, and the blank description is trimmed to an
  // empty string instead of being refused.
  ASSERT_TRUE(tracker->add_entry("  \t ", std::nullopt, kNow - 60, kNow - 60).ok());
  EXPECT_EQ(tracker->revision, revision + 1);
  ASSERT_EQ(tracker->recent_entries.size(), 1u);
  Entry e = tracker->recent_entries[0];
  EXPECT_EQ(e.description, "");
  EXPECT_EQ(e.end_ts, kNow - 60);

  e.description = "  Review  notes ";
  e.end_ts = kNow;
  ASSERT_TRUE(tracker->update_entry(e).ok());
  // Only the ends are trimmed; the double space inside stays.
  EXPECT_EQ(tracker->recent_entries[0].description, "Review  notes");
  EXPECT_EQ(tracker->recent_entries[0].end_ts, kNow);

  // An unknown id is no error; the revision still rises.
  revision = tracker->revision;
  EXPECT_TRUE(tracker->delete_entry(e.id + 100).ok());
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(count("entry"), 1);
  EXPECT_TRUE(tracker->delete_entry(e.id).ok());
  EXPECT_EQ(count("entry"), 0);
}

// A running entry edited to start an hour in the future keeps its open end and stays the running
// one.
TEST_F(EditingTest, RunningEntryKeepsRunningWhenEditedToStartLater) {
  ASSERT_TRUE(tracker->start_entry("run", std::nullopt).ok());
  Entry e = *tracker->running;
  e.start_ts = kNow + 3600;
  ASSERT_TRUE(tracker->update_entry(e).ok());
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->start_ts, kNow + 3600);
}

// save_entry_in_tracker takes a description, the entry being edited (none means add), start, end
// and task. It must never leave two entries without an end.
TEST_F(EditingTest, EntryFormSaveNeverStartsASecondRunningEntry) {
  ASSERT_TRUE(tracker->start_entry("running", std::nullopt).ok());
  const int64_t running_id = tracker->running->id;

  // Add mode without an end is refused outright.
  int before = notified;
  // Adding an entry with no end would make it a second running entry; this is refused with
  // entry.pick_time and adds no row, though the observer hears once.
  auto added =
      save_entry_in_tracker(*tracker, "other", std::nullopt, kNow - 10, std::nullopt, std::nullopt);
  ASSERT_FALSE(added.ok());
  EXPECT_EQ(added.error(), StoreError::message("entry.pick_time"));
  EXPECT_EQ(fmt_store_error(added.error()), error_key_text("entry.pick_time"));
  EXPECT_EQ(notified, before + 1);
  EXPECT_EQ(count("entry"), 1);

  // Add mode with an end adds an ended entry.
  ASSERT_TRUE(save_entry_in_tracker(*tracker, " done ", std::nullopt, kNow - 7200, kNow - 3600,
                                    std::nullopt)
                  .ok());
  EXPECT_EQ(count("entry"), 2);
  const Entry done = tracker->recent_entries.back();
  EXPECT_EQ(done.description, "done");

  // Editing an ended entry into a running one while another runs violates the
  // one-running rule: refused, nothing changes.
  auto reopened =
      save_entry_in_tracker(*tracker, "done", done, done.start_ts, std::nullopt, std::nullopt);
  ASSERT_FALSE(reopened.ok());
  EXPECT_EQ(reopened.error(), StoreError::message("error.name_used"));
  EXPECT_EQ(fmt_store_error(reopened.error()), error_key_text("error.name_used"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE end_ts IS NULL"), 1);
  EXPECT_EQ(tracker->running->id, running_id);

  // Edit mode of the running entry keeps it running with the new values.
  int64_t work = project("Work");
  int64_t mail = task(work, "Mail");
  // Editing the running entry itself with no end keeps its id and running state while changing its
  // description and task.
  ASSERT_TRUE(
      save_entry_in_tracker(*tracker, "renamed", tracker->running, kNow - 5, std::nullopt, mail)
          .ok());
  EXPECT_EQ(tracker->running->id, running_id);
  EXPECT_EQ(tracker->running->description, "renamed");
  EXPECT_EQ(tracker->running->task_id, mail);
}

// A task's position is its place within its project: a new task goes after the highest position
// there, and moving the task to another project recomputes it.
TEST_F(EditingTest, TaskPositionsFollowAddsAndProjectChanges) {
  int64_t a = project("A");
  int64_t b = project("B");
  int64_t empty = project("Empty");
  int64_t t0 = task(a, "t0");
  int64_t t1 = task(a, "t1");
  EXPECT_EQ(position(t0), 0);
  EXPECT_EQ(position(t1), 1);

  // A new task goes after every task, archived ones included.
  sql("UPDATE task SET position = 7, archived = 1 WHERE id = " + std::to_string(t1));
  int64_t t2 = task(a, "t2");
  EXPECT_EQ(position(t2), 8);

  // Changing the colour keeps the position.
  ASSERT_TRUE(tracker->update_task({t0, a, "t0", 0xabcdef, false}).ok());
  EXPECT_EQ(position(t0), 0);
  EXPECT_EQ(scalar("SELECT color FROM task WHERE id = " + std::to_string(t0)), 0xabcdef);

  // Another project: after its tasks, or 0 when it has none.
  task(b, "b0");
  task(b, "b1");
  task(b, "b2");
  // Project B holds b0, b1 and b2 at positions 0 to 2, so t2 moves in at 3; Empty has no tasks, so
  // t0 lands at 0.
  ASSERT_TRUE(tracker->update_task({t2, b, "t2", 0, false}).ok());
  EXPECT_EQ(position(t2), 3);
  ASSERT_TRUE(tracker->update_task({t0, empty, "t0", 0, false}).ok());
  EXPECT_EQ(position(t0), 0);
  EXPECT_EQ(scalar("SELECT project_id FROM task WHERE id = " + std::to_string(t0)), empty);
}

TEST_F(EditingTest, DeletesCascadeToTasksAndLeaveEntriesWithoutTask) {
  int64_t work = project("Work");
  int64_t t1 = task(work, "One");
  int64_t t2 = task(work, "Two");
  ASSERT_TRUE(tracker->add_entry("a", t1, kNow - 100, kNow - 90).ok());
  ASSERT_TRUE(tracker->add_entry("b", t2, kNow - 80, kNow - 70).ok());
  ASSERT_TRUE(tracker->start_entry("c", t2).ok());

  int64_t other = project("Other");
  int64_t t3 = task(other, "Three");
  ASSERT_TRUE(tracker->start_entry("d", t3).ok());
  // Deleting the running entry's task keeps the entry running with no task.
  ASSERT_TRUE(tracker->delete_task(t3).ok());
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->task_id, std::nullopt);

  // Deleting a project removes its tasks. All four entries stay, since c was closed when d
  // started, and each loses its task.
  ASSERT_TRUE(tracker->delete_project(work).ok());
  EXPECT_EQ(count("task"), 0);
  EXPECT_EQ(count("entry"), 4);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE task_id IS NOT NULL"), 0);
  EXPECT_EQ(tracker->projects.size(), 1u);

  // A deleted running entry leaves nothing running.
  ASSERT_TRUE(tracker->delete_entry(tracker->running->id).ok());
  EXPECT_FALSE(tracker->running.has_value());
}

}  // namespace
}  // namespace tolva::test

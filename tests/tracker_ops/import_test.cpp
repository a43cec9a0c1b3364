/*
 * Checks importing a previous tracker's database. Each test writes a source file into the
 * fixture's folder from an SQL script and imports it through the Tracker or the free import
 * functions. It then compares the returned ImportSummary, read as {projects, tasks, entries,
 * duplicates, skipped}, and the stored rows. Successful runs show how names are matched or
 * skipped, how colours, positions and instants are taken, and that only one entry ever runs.
 * Failing runs show which error key each bad, busy or unsafe source gives, and that nothing stored
 * changes while observers still hear once.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "clock/clock.h"
#include "model/task_palette.h"
#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/import.h"

namespace tolva::test {
namespace {

// Declared types with NOT NULL and defaults make this source hold well-typed rows. kLooseSchema
// below lets a test store values of any type, which the import must then refuse.
constexpr const char* kGoodSchema =
    "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL, archived INTEGER NOT "
    "NULL DEFAULT 0);"
    "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT NOT "
    "NULL, color INTEGER NOT NULL DEFAULT 0, archived INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id INTEGER, "
    "start_ts INTEGER NOT NULL, end_ts INTEGER);";

// Columns without declared types keep whatever a test stores in them.
constexpr const char* kLooseSchema =
    "CREATE TABLE projects (id, name, archived);"
    "CREATE TABLE tasks (id, project_id, name, color, archived);"
    "CREATE TABLE entries (id, description, task_id, start_ts, end_ts);";

class ImportTest : public TrackerFixture {
 protected:
  // Runs the whole script on a new file and closes it when `s` leaves scope, before the import
  // opens it. A name used twice in one test would run CREATE TABLE on tables already there, so
  // every call within a test takes its own name.
  std::filesystem::path source(const std::string& name, const std::string& script) {
    std::filesystem::path path = dir / name;
    SQLite::Database s(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    s.exec(script);
    return path;
  }

  // Everything the program stored, as one text.
  std::string dump() {
    // Each row becomes one line of its values run together. ifnull keeps the nullable task and end
    // from turning a whole entry line into NULL under ||.
    SQLite::Statement s(db(),
                        "SELECT 'p' || id || name || archived FROM project UNION ALL "
                        "SELECT 't' || id || project_id || name || color || archived || position "
                        "FROM task UNION ALL "
                        "SELECT 'e' || id || description || ifnull(task_id, '-') || start_ts || "
                        "ifnull(end_ts, '-') FROM entry");
    std::string out;
    while (s.executeStep()) out += s.getColumn(0).getString() + "\n";
    return out;
  }

  // On failure the error text goes into the test log and an all-zero summary comes back, so the
  // caller's own comparison fails too instead of reading a missing value.
  ImportSummary import_ok(const std::filesystem::path& path) {
    auto r = tracker->import_tracker_database(path);
    EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : fmt_store_error(r.error()));
    return r.ok() ? *r : ImportSummary{};
  }
};

// Traced for the first import. Projects 1 and 2 match as one, 3 is blank and skipped, and 4 is
// added archived, giving 2 projects. Tasks 1 and 2 match as one, Lost loses its blank project and
// Orphan names project 99, giving 2 tasks. Entry 5 ends before it starts and one of the two
// running entries is skipped, giving 6 entries and 2 skipped.
constexpr const char* kGoodRows =
    "INSERT INTO projects VALUES (1, 'Work', 0), (2, 'work ', 0), (3, ' \t', 0), (4, 'Home', 1);"
    "INSERT INTO tasks VALUES (1, 1, 'Mail', 16711680, 0), (2, 2, ' mail', 0, 1),"
    "  (3, 3, 'Lost', 5, 0), (4, 99, 'Orphan', 5, 0), (5, 4, 'Garden', 0, 1);"
    "INSERT INTO entries VALUES"
    "  (1, 'mail', 1, 1000, 2000),"
    "  (2, 'of a blank project', 3, 3000, 3100),"
    "  (3, 'of an orphan task', 4, 4000, 4100),"
    "  (4, 'zero length', 2, 5000, 5000),"
    "  (5, 'ends before it starts', 5, 6000, 5999),"
    "  (6, 'running', 5, 7000, NULL),"
    "  (7, 'second running', NULL, 8000, NULL),"
    "  (8, '  spaced  ', NULL, 500, 600);";

TEST_F(ImportTest, CopiesMatchesAndSkipsThenCountsDuplicatesOnTheSecondRun) {
  auto path = source("tracker.db", std::string(kGoodSchema) + kGoodRows);
  // Read before importing: a successful import must raise the revision by exactly one.
  const uint64_t revision = tracker->revision;

  EXPECT_EQ(import_ok(path), (ImportSummary{2, 2, 6, 0, 2}));
  // One reload and one notification cover the whole import.
  EXPECT_EQ(tracker->revision, revision + 1);
  EXPECT_EQ(notified, 1);

  // Work and "work " are one project; the blank one is skipped.
  ASSERT_EQ(tracker->projects.size(), 2u);
  EXPECT_EQ(tracker->projects[0].name, "Work");
  EXPECT_FALSE(tracker->projects[0].archived);
  EXPECT_EQ(tracker->projects[1].name, "Home");
  EXPECT_TRUE(tracker->projects[1].archived);
  // Mail and " mail" are one task; Garden takes a palette colour by the task count.
  ASSERT_EQ(tracker->tasks.size(), 2u);
  // The first of the matched tasks keeps its source colour and flag: " mail" has colour 0 and is
  // archived, yet the stored task is neither.
  const Task& mail = tracker->tasks[0];
  EXPECT_EQ(mail.name, "Mail");
  EXPECT_EQ(mail.color, 0xff0000u);
  EXPECT_FALSE(mail.archived);
  const Task& garden = tracker->tasks[1];
  EXPECT_EQ(garden.name, "Garden");
  // Garden's source colour 0 means no colour, so it takes a palette colour instead.
  EXPECT_EQ(garden.color, 0xe25822u);
  EXPECT_TRUE(garden.archived);
  // Garden is the first task of Home, so it gets position 0.
  EXPECT_EQ(position(garden.id), 0);

  // -1 stands for no task. The description is pasted into the SQL, so it must not contain a quote.
  auto task_of = [&](const char* description) {
    return scalar(std::string("SELECT ifnull(task_id, -1) FROM entry WHERE description = '") +
                  description + "'");
  };
  EXPECT_EQ(task_of("mail"), mail.id);
  EXPECT_EQ(task_of("zero length"), mail.id);
  EXPECT_EQ(task_of("of a blank project"), -1);
  EXPECT_EQ(task_of("of an orphan task"), -1);
  // The spaced description keeps its spaces and gets no task, because its source entry had none.
  EXPECT_EQ(task_of("  spaced  "), -1);  // stored exactly as read
  // The kept running entry is source entry 6, with Garden's id in place of source task 5.
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->description, "running");
  EXPECT_EQ(tracker->running->task_id, garden.id);

  const std::string after_first = dump();
  // The second run adds nothing. The 6 entries stored the first time equal themselves and count as
  // duplicates, and the same 2 are skipped again. Projects and tasks are matched, not added, so
  // the dump stays the same.
  EXPECT_EQ(import_ok(path), (ImportSummary{0, 0, 0, 6, 2}));
  EXPECT_EQ(dump(), after_first);
}

// Source projects 1 and 2 show nothing, so they are skipped along with task 1 under project 1, and
// task 2 shows nothing either. Project 3 and task 3 hold a visible letter and keep their invisible
// bytes. The result is 1 project, 1 task and all 3 entries, two of them without a task.
TEST_F(ImportTest, NamesThatShowNothingAreSkippedAndVisibleOnesKeptByteForByte) {
  // Zero-width characters, with and without blanks around them; the source
  // holds them as SQL literals of their UTF-8 bytes.
  auto path = source("zw.db", std::string(kGoodSchema) +
                                  "INSERT INTO projects VALUES"
                                  "  (1, CAST(x'e2808b' AS TEXT), 0),"              // U+200B
                                  "  (2, CAST(x'20efbbbf2009e281a0' AS TEXT), 0),"  // BOM, WJ
                                  "  (3, CAST(x'61e2808b' AS TEXT), 0);"            // a U+200B
                                  "INSERT INTO tasks VALUES"
                                  "  (1, 1, 'Under invisible', 0, 0),"
                                  "  (2, 3, CAST(x'e2808d' AS TEXT), 0, 0),"    // U+200D
                                  "  (3, 3, CAST(x'e2808b62' AS TEXT), 0, 0);"  // U+200B b
                                  "INSERT INTO entries VALUES"
                                  "  (1, 'one', 1, 100, 200),"
                                  "  (2, 'two', 2, 300, 400),"
                                  "  (3, 'three', 3, 500, 600);");
  EXPECT_EQ(import_ok(path), (ImportSummary{1, 1, 3, 0, 0}));
  ASSERT_EQ(tracker->projects.size(), 1u);
  EXPECT_EQ(tracker->projects[0].name, "a\u200b");
  ASSERT_EQ(tracker->tasks.size(), 1u);
  EXPECT_EQ(tracker->tasks[0].name, "\u200bb");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE task_id IS NULL"), 2);
  EXPECT_EQ(scalar("SELECT task_id FROM entry WHERE description = 'three'"), tracker->tasks[0].id);
}

// Each shape names one source project and one task of another project. A shape that draws nothing
// skips its project, taking 'Under i' with it, and skips its own task, giving {1, 0, 2, 0, 0}. Any
// other shape is stored as the bytes in `stored`, giving {2, 2, 2, 0, 0}.
TEST_F(ImportTest, NamesThatDrawAsNothingAreSkippedAndControlCharactersSpacedOrDropped) {
  // Each name as the hex of its UTF-8 bytes, once a project's and once a
  // task's, and the hex of the name stored (none: skipped as blank).
  struct Shape {
    const char* what;
    const char* hex;
    const char* stored;
  };
  const Shape shapes[] = {
      {"one control", "01", nullptr},
      {"tab and delete", "097f", nullptr},
      {"NUL", "00", nullptr},
      {"controls among spaces", "2001200d1f20", nullptr},
      {"C1 controls", "c280c29f", nullptr},
      {"zero-width space and a control", "e2808b01", nullptr},
      {"Hangul filler", "e385a4", nullptr},
      {"Hangul choseong and jungseong fillers", "e1859fe185a0", nullptr},
      {"halfwidth Hangul filler", "efbea0", nullptr},
      {"blank braille pattern", "e2a080", nullptr},
      {"variation selector and combining grapheme joiner", "efb88fcd8f", nullptr},
      {"a letter after a NUL", "0041", "41"},
      {"a letter among controls", "01410100", "41"},
      {"a NUL inside", "410042", "4142"},
      {"a tab inside, blanks around", "200941094220", "412042"},
      {"a tab between words", "546162094e616d65", "546162204e616d65"},
      {"a line break of two characters", "410d0a42", "412042"},
      {"a run of tabs and breaks", "41090b0c0a0942", "412042"},
      {"a next-line character", "41c28542", "412042"},
      {"a tab beside a space", "41092042", "41202042"},
      {"a C1 control inside", "41c29f42", "4142"},
      {"a plain letter", "41", "41"},
      {"a braille letter", "e2a081", "e2a081"},
  };
  int n = 0;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const std::string i = std::to_string(++n);
    // Casting a blob literal puts the exact bytes into the source as text, NUL included.
    const std::string name = std::string("CAST(x'") + shape.hex + "' AS TEXT)";
    // Entries are never deleted between shapes, so each shape's two entries get their own instants
    // and descriptions.
    const std::string start = std::to_string(1000 * n);
    auto path =
        source("c" + i + ".db", std::string(kGoodSchema) + "INSERT INTO projects VALUES (1, " +
                                    name + ", 0), (2, 'Keep " + i +
                                    "', 0);"
                                    "INSERT INTO tasks VALUES (1, 1, 'Under " +
                                    i +
                                    "', 0, 0), "
                                    "(2, 2, " +
                                    name +
                                    ", 0, 0);"
                                    "INSERT INTO entries VALUES (1, 'in " +
                                    i + "', 1, " + start + ", " + start + " + 10), (2, 'of " + i +
                                    "', 2, " + start + " + 20, " + start + " + 30);");
    // Counted before importing because rows from earlier shapes stay, so the checks below compare
    // only the growth.
    const int64_t projects = count("project"), tasks = count("task");
    const ImportSummary expected =
        shape.stored ? ImportSummary{2, 2, 2, 0, 0} : ImportSummary{1, 0, 2, 0, 0};
    EXPECT_EQ(import_ok(path), expected);
    EXPECT_EQ(count("project"), projects + static_cast<int64_t>(expected.projects));
    EXPECT_EQ(count("task"), tasks + static_cast<int64_t>(expected.tasks));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM project WHERE name = 'Keep " + i + "'"), 1);
    if (shape.stored) {
      const std::string hex = std::string("x'") + shape.stored + "'";
      // Comparing as blobs checks the stored bytes exactly, in the project and again in the task.
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM project WHERE CAST(name AS BLOB) = " + hex), 1);
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM task WHERE CAST(name AS BLOB) = " + hex), 1);
      // The pattern ends in a space and this shape's number, which matches only its two
      // descriptions; neither of them may lose its task.
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE task_id IS NULL AND description LIKE '% " +
                       i + "'"),
                0);
    } else {
      // A skipped name leaves both entries of this shape imported but without a task.
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE task_id IS NULL AND description IN ('in " +
                       i + "', 'of " + i + "')"),
                2);
    }
    // Several shapes store the same name: each starts without the others'.
    sql("DELETE FROM project");
  }
}

TEST_F(ImportTest, EntriesAtInstantsTheClockCannotShowAreSkipped) {
  // Past its edges the clock shows the Unix epoch instead.
  const LocalDateTime epoch = local_datetime_from_ts(0);
  EXPECT_EQ(local_datetime_from_ts(kLastShownTs + 1), epoch);
  EXPECT_EQ(local_datetime_from_ts(kFirstShownTs - 1), epoch);
  EXPECT_NE(local_datetime_from_ts(kLastShownTs), epoch);
  EXPECT_NE(local_datetime_from_ts(kFirstShownTs), epoch);

  struct Case {
    const char* what;
    int64_t start;
    std::optional<int64_t> end;
    bool imported;
  };
  // Both ends are checked: a start inside the range does not save an end past it, and a running
  // entry is judged by its start alone. The edges themselves import, and so does 0, though the
  // clock shows that instant as the epoch too.
  const Case cases[] = {
      {"to the largest instant", 9223372036854775000, INT64_MAX, false},
      {"from the least instant", INT64_MIN, 0, false},
      {"ending past the last one shown", kLastShownTs, kLastShownTs + 1, false},
      {"starting before the first one shown", kFirstShownTs - 1, kFirstShownTs, false},
      {"running from past the last one shown", kLastShownTs + 1, std::nullopt, false},
      {"running from before the first one shown", kFirstShownTs - 1, std::nullopt, false},
      {"at the last one shown", kLastShownTs, kLastShownTs, true},
      {"from the first one shown", kFirstShownTs, kFirstShownTs + 60, true},
      {"at the epoch", 0, 60, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string i = std::to_string(++n);
    const std::string description = "entry " + i;
    // The description carries the case number, so the count below finds only this case's row.
    auto path =
        source("t" + i + ".db", std::string(kGoodSchema) + "INSERT INTO entries VALUES (1, '" +
                                    description + "', NULL, " + std::to_string(c.start) + ", " +
                                    (c.end ? std::to_string(*c.end) : "NULL") + ");");
    EXPECT_EQ(import_ok(path),
              c.imported ? (ImportSummary{0, 0, 1, 0, 0}) : (ImportSummary{0, 0, 0, 0, 1}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE description = '" + description + "'"),
              c.imported ? 1 : 0);
    // Each case starts from an empty entry table.
    sql("DELETE FROM entry");
  }
}

// A running entry already exists at the fixed now. The source brings another running entry and one
// equal to it in description, task and start.
TEST_F(ImportTest, RunningEntriesNeverBecomeTwo) {
  ASSERT_TRUE(tracker->start_entry("here", std::nullopt).ok());
  const int64_t start = tracker->running->start_ts;
  auto path = source("s.db", std::string(kGoodSchema) +
                                 "INSERT INTO entries VALUES (1, 'other', NULL, 10, NULL),"
                                 "(2, 'here', NULL, " +
                                 std::to_string(start) + ", NULL);");
  // The equal running entry is a duplicate, the other one is skipped.
  EXPECT_EQ(import_ok(path), (ImportSummary{0, 0, 0, 1, 1}));
  // There is still exactly one running row, and it is the one started here.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE end_ts IS NULL"), 1);
  EXPECT_EQ(tracker->running->description, "here");
}

// The stored entry 'spaced' runs from 500 to 600. In the source only the exact copy is a
// duplicate; the spaced and capitalised ones differ and are inserted, giving {0, 0, 2, 1, 0}.
TEST_F(ImportTest, DescriptionsAreComparedAndStoredExactlyAsRead) {
  ASSERT_TRUE(tracker->add_entry("spaced", std::nullopt, 500, 600).ok());
  auto path = source("s.db", std::string(kGoodSchema) +
                                 "INSERT INTO entries VALUES (1, '  spaced  ', NULL, 500, 600),"
                                 "(2, 'spaced', NULL, 500, 600), (3, 'Spaced', NULL, 500, 600);");
  EXPECT_EQ(import_ok(path), (ImportSummary{0, 0, 2, 1, 0}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE description = '  spaced  '"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM entry WHERE description = 'Spaced'"), 1);
}

// This source has no NOT NULL, no defaults and no archived columns. Only the low 32 bits of a
// colour are kept: 4294967551 is 2^32 + 255 and gives 255, and 4294967296 is 2^32 and gives 0.
// That 0 stays 0, while a source colour of 0 takes the palette, so "no colour" is decided on the
// value as read.
TEST_F(ImportTest, OptionalColumnsAndColoursBeyond32Bits) {
  auto path = source("s.db",
                     "CREATE TABLE projects (id INTEGER, name TEXT);"
                     "CREATE TABLE tasks (id INTEGER, project_id INTEGER, name TEXT, color "
                     "INTEGER);"
                     "CREATE TABLE entries (id INTEGER, description TEXT, task_id INTEGER, "
                     "start_ts INTEGER, end_ts INTEGER);"
                     "INSERT INTO projects VALUES (1, 'P');"
                     "INSERT INTO tasks VALUES (1, 1, 'low', 4294967551), (2, 1, 'zero', "
                     "4294967296), (3, 1, 'palette', 0);");
  EXPECT_EQ(import_ok(path), (ImportSummary{1, 3, 0, 0, 0}));
  ASSERT_EQ(tracker->tasks.size(), 3u);
  EXPECT_EQ(tracker->tasks[0].color, 255u);
  EXPECT_EQ(tracker->tasks[1].color, 0u);
  // task_palette[2], because two tasks were stored before this one.
  EXPECT_EQ(tracker->tasks[2].color, task_palette[2]);
  // A missing archived column reads as not archived.
  EXPECT_FALSE(tracker->projects[0].archived);
  EXPECT_FALSE(tracker->tasks[0].archived);

  // Without a colour column every new task takes the palette by the task count.
  auto plain = source("plain.db",
                      "CREATE TABLE projects (id INTEGER, name TEXT);"
                      "CREATE TABLE tasks (id INTEGER, project_id INTEGER, name TEXT);"
                      "CREATE TABLE entries (id INTEGER, description TEXT, task_id INTEGER, "
                      "start_ts INTEGER, end_ts INTEGER);"
                      "INSERT INTO projects VALUES (1, 'Q');"
                      "INSERT INTO tasks VALUES (1, 1, 'q1'), (2, 1, 'q2');");
  EXPECT_EQ(import_ok(plain), (ImportSummary{1, 2, 0, 0, 0}));
  // The task count includes the three tasks the first source added, so q1 takes index 3 and q2
  // index 4.
  EXPECT_EQ(scalar("SELECT color FROM task WHERE name = 'q1'"), task_palette[3]);
  EXPECT_EQ(scalar("SELECT color FROM task WHERE name = 'q2'"), task_palette[4]);
}

// Each case must fail with its own error key and leave the stored rows, the revision and the
// transaction state as they were, while observers still hear once.
TEST_F(ImportTest, HostileOrOddSourcesChangeNothing) {
  // Something already stored, which must survive every failed import.
  int64_t work = project("Work");
  task(work, "Mail");
  ASSERT_TRUE(tracker->add_entry("kept", std::nullopt, 10, 20).ok());
  const std::string before = dump();

  const std::string good = std::string(kGoodSchema) + kGoodRows;
  auto good_path = source("good.db", good);
  // The empty file and the text file both open but hold no tracker tables.
  std::ofstream(dir / "empty.db").close();
  std::ofstream(dir / "text.db") << "just some text, not a database\n";
  // The text before the NUL names the good source. The case expects the whole path to be refused,
  // not the good file to be read.
  std::string nul_path = (dir / "good.db").string();
  nul_path.push_back('\0');
  nul_path += "x";

  const std::filesystem::path fifo = dir / "pipe.db";
  // Opening a pipe for reading can wait for a writer, so this case only finishes if the import
  // refuses the pipe instead of waiting.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The link is imported after the failing cases, showing that a link to a good file is followed.
  std::filesystem::create_symlink(good_path, dir / "link.db");
  auto loose = [&](const std::string& rows) { return std::string(kLooseSchema) + rows; };
  struct Case {
    const char* what;
    std::filesystem::path path;
    const char* key;
  };
  // Paths that cannot be opened as files give error.cannot_open. Files that open but lack a table
  // or column, hold a value of the wrong type in any row, or are the program's own database give
  // error.not_tracker. A bad value in the last entry fails the whole import, so earlier good rows
  // are not kept either.
  const Case cases[] = {
      {"missing file", dir / "missing.db", "error.cannot_open"},
      {"NUL in the path", std::filesystem::path(nul_path), "error.cannot_open"},
      {"empty path", std::filesystem::path(), "error.cannot_open"},
      {"path below a file", dir / "text.db" / "x.db", "error.cannot_open"},
      {"folder", dir.path(), "error.cannot_open"},
      {"named pipe without a writer", fifo, "error.cannot_open"},
      {"empty file", dir / "empty.db", "error.not_tracker"},
      {"text file", dir / "text.db", "error.not_tracker"},
      {"own database", db_path, "error.not_tracker"},
      {"no projects table",
       source("a.db",
              "CREATE TABLE tasks (id, project_id, name); CREATE TABLE entries "
              "(id, description, task_id, start_ts, end_ts);"),
       "error.not_tracker"},
      {"tasks without project_id",
       source("b.db",
              "CREATE TABLE projects (id, name); CREATE TABLE tasks (id, name);"
              "CREATE TABLE entries (id, description, task_id, start_ts, end_ts);"),
       "error.not_tracker"},
      {"entries without start_ts",
       source("c.db",
              "CREATE TABLE projects (id, name); CREATE TABLE tasks (id, project_id, "
              "name); CREATE TABLE entries (id, description, task_id, end_ts);"),
       "error.not_tracker"},
      {"tasks without name",
       source("d.db",
              "CREATE TABLE projects (id, name); CREATE TABLE tasks (id, project_id);"
              "CREATE TABLE entries (id, description, task_id, start_ts, end_ts);"),
       "error.not_tracker"},
      {"entries without id",
       source("e.db",
              "CREATE TABLE projects (id, name); CREATE TABLE tasks (id, project_id, "
              "name); CREATE TABLE entries (description, task_id, start_ts, end_ts);"
              "INSERT INTO entries VALUES ('x', NULL, 1, 2);"),
       "error.not_tracker"},
      {"NULL project name", source("f.db", loose("INSERT INTO projects VALUES (1, NULL, 0);")),
       "error.not_tracker"},
      {"text project id", source("g.db", loose("INSERT INTO projects VALUES ('1', 'P', 0);")),
       "error.not_tracker"},
      {"invalid UTF-8 project name",
       source("h.db", loose("INSERT INTO projects VALUES (1, CAST(x'50ff' AS TEXT), 0);")),
       "error.not_tracker"},
      {"blob project name", source("i.db", loose("INSERT INTO projects VALUES (1, x'50', 0);")),
       "error.not_tracker"},
      {"NULL archived flag", source("j.db", loose("INSERT INTO projects VALUES (1, 'P', NULL);")),
       "error.not_tracker"},
      {"text colour",
       source("k.db", loose("INSERT INTO projects VALUES (1, 'P', 0);"
                            "INSERT INTO tasks VALUES (1, 1, 'T', 'red', 0);")),
       "error.not_tracker"},
      {"real task id",
       source("l.db", loose("INSERT INTO projects VALUES (1, 'P', 0);"
                            "INSERT INTO tasks VALUES (1.5, 1, 'T', 0, 0);")),
       "error.not_tracker"},
      {"NULL description in the last entry",
       source("m.db", loose("INSERT INTO projects VALUES (1, 'New', 0);"
                            "INSERT INTO entries VALUES (1, 'fine', NULL, 100, 200),"
                            "(2, NULL, NULL, 300, 400);")),
       "error.not_tracker"},
      {"invalid UTF-8 description",
       source("n.db", loose("INSERT INTO entries VALUES (1, 'fine', NULL, 100, 200),"
                            "(2, CAST(x'c0af' AS TEXT), NULL, 300, 400);")),
       "error.not_tracker"},
      {"text start",
       source("o.db", loose("INSERT INTO entries VALUES (1, 'x', NULL, '100', 200);")),
       "error.not_tracker"},
      {"real end", source("p.db", loose("INSERT INTO entries VALUES (1, 'x', NULL, 100, 200.5);")),
       "error.not_tracker"},
      {"text task of an entry",
       source("q.db", loose("INSERT INTO entries VALUES (1, 'x', 'one', 100, 200);")),
       "error.not_tracker"},
      {"entries as an endless view",
       source("r.db",
              "CREATE TABLE projects (id, name); CREATE TABLE tasks (id, project_id, name);"
              "CREATE VIEW entries AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
              "FROM n) SELECT i AS id, 'x' || i AS description, NULL AS task_id, i AS "
              "start_ts, i AS end_ts FROM n;"),
       "error.not_tracker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read per case: a failure must leave the revision alone and add exactly one notification.
    const uint64_t revision = tracker->revision;
    const int notes = notified;
    auto r = tracker->import_tracker_database(c.path);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), StoreError::message(c.key));
    EXPECT_EQ(fmt_store_error(r.error()), error_key_text(c.key));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(tracker->revision, revision);  // no reload after a failure
    EXPECT_EQ(notified, notes + 1);
    // Autocommit being on means the import left no transaction open on the program's connection.
    EXPECT_TRUE(sqlite3_get_autocommit(db().getHandle()));
  }
  // The good source itself imports, also through a link.
  EXPECT_TRUE(tracker->import_tracker_database(dir / "link.db").ok());
}

// Two kinds of busy source are tested: one that a live writer holds an exclusive lock on, and a
// copy caught mid-transaction with its journal. Both must give error.source_busy and change
// nothing.
TEST_F(ImportTest, ABusySourceSaysSoAndChangesNothing) {
  project("Work");
  ASSERT_TRUE(tracker->add_entry("kept", std::nullopt, 10, 20).ok());
  const std::string before = dump();
  const std::string good = std::string(kGoodSchema) + kGoodRows;

  // Another program is writing the source (rollback journal, exclusive lock).
  auto locked = source("locked.db", good);
  SQLite::Database writer(locked.string(), SQLite::OPEN_READWRITE);
  writer.exec("BEGIN EXCLUSIVE");
  writer.exec("INSERT INTO projects VALUES (10, 'Writing', 0)");

  // A writer that crashed mid-transaction: a copy of its file and journal
  // once a full cache has made it sync the journal and write pages.
  auto writing = source("writing.db", good);
  SQLite::Database crashing(writing.string(), SQLite::OPEN_READWRITE);
  crashing.exec("PRAGMA cache_size = 2");
  crashing.exec("BEGIN");
  crashing.exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
      "INSERT INTO entries (description, start_ts, end_ts) SELECT hex(randomblob(40)), i, i FROM "
      "n");
  const std::filesystem::path hot = dir / "hot.db";
  // Both files are copied while the transaction is still open, so hot.db comes with a journal of
  // an unfinished change that no connection holds.
  std::filesystem::copy_file(writing, hot);
  std::filesystem::copy_file(writing.string() + "-journal", hot.string() + "-journal");
  // Rolling back touches only writing.db and its own journal, not the copies.
  crashing.exec("ROLLBACK");

  // hot.db is read with its journal present. The import reports it busy rather than rolling the
  // journal back itself, as the check after the loop shows.
  for (const auto& path : {locked, hot}) {
    SCOPED_TRACE(path.filename().string());
    const int notes = notified;
    auto r = tracker->import_tracker_database(path);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), StoreError::message("error.source_busy"));
    EXPECT_EQ(fmt_store_error(r.error()), error_key_text("error.source_busy"));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(notified, notes + 1);
    EXPECT_TRUE(sqlite3_get_autocommit(db().getHandle()));
  }
  // The journal stays for the program it belongs to.
  EXPECT_TRUE(std::filesystem::exists(hot.string() + "-journal"));
  // Once the other program is done, the same source imports.
  writer.exec("ROLLBACK");
  EXPECT_TRUE(tracker->import_tracker_database(locked).ok());
}

TEST_F(ImportTest, ASourceIsOpenedWithEveryProtectionInForceOrNotAtAll) {
  const std::pair<int, int> protections[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                                             {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                             {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                             {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}};
  auto path = source("s.db", std::string(kGoodSchema) + kGoodRows);
  auto opened = open_import_source(path);
  ASSERT_TRUE(opened.ok());
  for (const auto& [op, value] : protections) {
    int in_force = -1;
    // Passing -1 leaves the option unchanged and writes its current value into in_force.
    ASSERT_EQ(sqlite3_db_config((*opened)->getHandle(), op, -1, &in_force), SQLITE_OK);
    EXPECT_EQ(in_force, value) << op;
  }
  // One that cannot be put in force refuses the file before any of it is
  // read: a text file is refused as unsafe, not found to be no database.
  std::ofstream(dir / "text.db") << "just some text, not a database\n";
  for (const auto& [failing, unused] : protections) {
    for (const auto& file : {path, dir / "text.db"}) {
      // `failing` is copied into the capture because C++17 cannot capture a structured binding
      // directly. The applier reports failure for that one option and passes every other option to
      // apply_db_config.
      auto refused = open_import_source(file, [failing = failing](sqlite3* db, int op, int value) {
        return op != failing && apply_db_config(db, op, value);
      });
      // Each option failing on its own refuses both files with the same key.
      ASSERT_FALSE(refused.ok()) << failing;
      EXPECT_EQ(refused.error(), StoreError::message("error.source_unsafe")) << failing;
    }
  }
  EXPECT_EQ(error_key_text("error.source_unsafe"),
            "The file could not be opened with the protections a file from elsewhere needs, so "
            "nothing was imported");
}

TEST_F(ImportTest, UnreadableFileCannotBeOpened) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  auto path = source("locked.db", kGoodSchema);
  // Mode 0 makes the file unreadable. The mode is restored before the assertions, so a failing
  // assertion cannot leave the file that way.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  auto r = tracker->import_tracker_database(path);
  chmod(path.c_str(), 0600);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), StoreError::message("error.cannot_open"));
  EXPECT_EQ(fmt_store_error(r.error()), error_key_text("error.cannot_open"));
}

TEST_F(ImportTest, FailureOnTheProgramsSideRollsBack) {
  auto path = source("s.db", std::string(kGoodSchema) + kGoodRows);
  const std::string before = dump();
  // Another connection to the program's own database holds a write lock. The import's writes fail,
  // and its error text must name the lock while its own changes are rolled back.
  SQLite::Database other(db_path.string(), SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  other.exec("INSERT INTO setting VALUES ('lock', 'x')");
  // The import waits only 50 ms for the lock before failing.
  sqlite3_busy_timeout(db().getHandle(), 50);
  auto r = tracker->import_tracker_database(path);
  other.exec("ROLLBACK");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("locked"), std::string::npos)
      << fmt_store_error(r.error());
  EXPECT_EQ(dump(), before);
  EXPECT_TRUE(sqlite3_get_autocommit(db().getHandle()));
}

// Fields are {projects, tasks, entries, duplicates, skipped}. Counts of one read as singular, and
// the duplicate and skipped sentences appear only when their counts are non-zero.
TEST(ImportSummaryText, NamesEveryCountAndOnlyNonZeroExtras) {
  apply_language(Language::En);
  EXPECT_EQ(import_summary_text({1, 2, 3, 1, 2}),
            "Imported 3 entries, 2 tasks and 1 project. 1 entry was already here. 2 entries "
            "skipped.");
  EXPECT_EQ(import_summary_text({0, 0, 0, 0, 0}), "Imported 0 entries, 0 tasks and 0 projects.");
}

// run_import turns a successful import into its summary text and passes an error through
// unchanged.
TEST_F(ImportTest, RunImportGivesTheMessageToShow) {
  auto path = source("s.db", std::string(kGoodSchema) + kGoodRows);
  auto first = run_import(*tracker, path);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(*first, import_summary_text({2, 2, 6, 0, 2}));
  auto missing = run_import(*tracker, dir / "nope.db");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), StoreError::message("error.cannot_open"));
  EXPECT_EQ(fmt_store_error(missing.error()), error_key_text("error.cannot_open"));
}

// The environment and account lookups are passed in. With XDG_DATA_HOME set, the path lies under
// it; otherwise it lies under HOME/.local/share. In both cases it ends in tracker/tracker.db.
TEST(PreviousTrackerPath, LivesBesideTheProgramsFolder) {
  auto env = [](const char* name) -> const char* {
    return std::string_view(name) == "XDG_DATA_HOME" ? "/data" : nullptr;
  };
  auto no_account = []() -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(previous_tracker_db_path(env, no_account),
            std::filesystem::path("/data/tracker/tracker.db"));
  auto home = [](const char* name) -> const char* {
    return std::string_view(name) == "HOME" ? "/home/u" : nullptr;
  };
  EXPECT_EQ(previous_tracker_db_path(home, no_account),
            std::filesystem::path("/home/u/.local/share/tracker/tracker.db"));
}

}  // namespace
}  // namespace tolva::test

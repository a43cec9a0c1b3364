/*
 * Tests the store layer against real SQLite files in temporary folders. database_path picks the
 * file's location from environment variables and the account home. open_database creates folders
 * and the file, sets up the connection and brings older schemas up to version 5 one script at a
 * time, and the tests check what file modes it leaves. Further tests show how engine errors become
 * StoreError values and how the Transaction guard commits or rolls back. Fixtures for older
 * versions come from running the first migration_scripts directly, and small helpers read single
 * values and column lists through SQLiteCpp statements.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <SQLiteCpp/Statement.h>
#include <map>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/rows.h"
#include "store/transaction.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

using test::TempDir;

// ---- where the file lives ----

struct PathCase {
  // Case name, used for printing and as the generated test name, so it must be unique and usable
  // in a test name.
  const char* name;
  // The environment database_path sees; a variable missing from the map reads as unset.
  std::map<std::string, std::string> env;
  // What the account home lookup returns; nullopt means no home is known.
  std::optional<std::string> account;
  std::string expected;
};

// gtest prints a parameter through PrintTo, so failures show the case name instead of raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class DatabasePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DatabasePathTest, FollowsDataDirectoryRules) {
  const PathCase& c = GetParam();
  // Returns pointers into c.env, which stay valid while the case exists; a missing key gives
  // nullptr, the same as an unset variable.
  EnvLookup env = [&](const char* name) -> const char* {
    auto it = c.env.find(name);
    return it == c.env.end() ? nullptr : it->second.c_str();
  };
  AccountHome account = [&] { return c.account; };
  // The cases give the order. An absolute, non-empty XDG_DATA_HOME wins; otherwise a non-empty
  // HOME gives .local/share, then the account home is used. With neither, or with an empty account
  // home, the path is relative to the current directory.
  EXPECT_EQ(database_path(env, account), std::filesystem::path(c.expected));
}

// The final lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabasePathTest,
    ::testing::Values(PathCase{"xdg_absolute",
                               {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}},
                               "/acct",
                               "/data/tolva/tolva.db"},
                      PathCase{"xdg_relative_ignored",
                               {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
                               "/acct",
                               "/home/u/.local/share/tolva/tolva.db"},
                      PathCase{"xdg_empty_ignored",
                               {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
                               "/acct",
                               "/home/u/.local/share/tolva/tolva.db"},
                      PathCase{"home_empty_uses_account",
                               {{"HOME", ""}},
                               "/acct",
                               "/acct/.local/share/tolva/tolva.db"},
                      PathCase{
                          "no_home_uses_account", {}, "/acct", "/acct/.local/share/tolva/tolva.db"},
                      PathCase{"nothing_uses_current_dir", {}, std::nullopt, "./tolva/tolva.db"},
                      PathCase{"empty_account_uses_current_dir", {}, "", "./tolva/tolva.db"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- helpers ----

int64_t scalar(Connection& db, const std::string& sql) {
  // Returns the first column of the first row. A missing row is recorded as a failure naming the
  // SQL, but the test goes on.
  SQLite::Statement s(db, sql);
  EXPECT_TRUE(s.executeStep()) << sql;
  return s.getColumn(0).getInt64();
}

std::string text_scalar(Connection& db, const std::string& sql) {
  SQLite::Statement s(db, sql);
  EXPECT_TRUE(s.executeStep()) << sql;
  return s.getColumn(0).getString();
}

std::vector<std::string> columns(Connection& db, const std::string& table) {
  std::vector<std::string> out;
  SQLite::Statement s(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
  s.bind(1, table);
  while (s.executeStep()) out.push_back(s.getColumn(0).getString());
  return out;
}

// A file at schema version `version`, built from the program's own scripts.
void make_fixture(const std::filesystem::path& path, int version, const std::string& data_sql) {
  // Runs the first version scripts in order on a fresh file, then the test's data. It sets no
  // user_version itself, so the version open_database finds is the one the scripts leave.
  Connection db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  for (int i = 0; i < version; ++i) db.exec(migration_scripts[i]);
  if (!data_sql.empty()) db.exec(data_sql);
}

Connection open_ok(const std::filesystem::path& path) {
  // A failed open is recorded with the engine's text.
  auto r = open_database(path);
  if (!r) ADD_FAILURE() << "open failed: " << r.error().text;
  return std::move(r).value();
}

// ---- open and migrations ----

TEST(OpenDatabase, FirstStartCreatesFolderAndEmptyVersion5Schema) {
  TempDir dir;
  // Two folder levels do not exist yet, so the open has to create them.
  auto path = dir / "data/tolva/tolva.db";
  Connection db = open_ok(path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(*read_user_version(db), 5);
  EXPECT_EQ(columns(db, "project"), (std::vector<std::string>{"id", "name", "archived"}));
  EXPECT_EQ(columns(db, "task"), (std::vector<std::string>{"id", "project_id", "name", "archived",
                                                           "position", "color"}));
  EXPECT_EQ(columns(db, "entry"),
            (std::vector<std::string>{"id", "description", "task_id", "start_ts", "end_ts"}));
  EXPECT_EQ(columns(db, "setting"), (std::vector<std::string>{"key", "value"}));
  EXPECT_EQ(columns(db, "note"), (std::vector<std::string>{"week_start", "body"}));
  for (const char* table : {"project", "task", "entry", "setting", "note"}) {
    EXPECT_EQ(scalar(db, std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
  }
  // The journal is in WAL mode and foreign keys are on for this connection.
  EXPECT_EQ(text_scalar(db, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(scalar(db, "PRAGMA foreign_keys"), 1);
  // Each named index must appear exactly once in sqlite_schema.
  for (const char* index : {"entry_start", "entry_task", "entry_one_running", "task_project"}) {
    EXPECT_EQ(scalar(db, std::string("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND "
                                     "name = '") +
                             index + "'"),
              1)
        << index;
  }
}

TEST(OpenDatabase, ConnectionWaitsFiveSecondsCarriesExtendedCodesAndHasNoMutex) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  // The busy timeout is in milliseconds, so 5000 is five seconds.
  EXPECT_EQ(scalar(db, "PRAGMA busy_timeout"), 5000);
  // The engine's own return code is the extended one, not the primary 19.
  ASSERT_EQ(sqlite3_exec(db.getHandle(), "INSERT INTO entry (start_ts) VALUES (1)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Two entries without an end_ts clash on the one-running-entry rule; calling the C API directly
  // keeps the store's error conversion out of the result.
  EXPECT_EQ(sqlite3_exec(db.getHandle(), "INSERT INTO entry (start_ts) VALUES (2)", nullptr,
                         nullptr, nullptr),
            SQLITE_CONSTRAINT_UNIQUE);
  // Opened without the per-connection mutex.
  EXPECT_EQ(sqlite3_db_mutex(db.getHandle()), nullptr);
}

TEST(OpenDatabase, ReopeningAVersion5FileRunsNothing) {
  TempDir dir;
  auto path = dir / "tolva.db";
  {
    Connection db = open_ok(path);
    db.exec("INSERT INTO setting (key, value) VALUES ('theme', 'dark')");
  }
  // The setting written by the first connection survives and the version stays 5, so no script ran
  // again.
  Connection db = open_ok(path);
  EXPECT_EQ(*read_user_version(db), 5);
  EXPECT_EQ(text_scalar(db, "SELECT value FROM setting WHERE key = 'theme'"), "dark");
}

TEST(OpenDatabase, Version1ProjectsMoveToGeneralTasksWithTheirColours) {
  TempDir dir;
  auto path = dir / "tolva.db";
  // Version 1 keeps a colour on each project and links entries straight to projects.
  make_fixture(
      path, 1,
      "INSERT INTO project (id, name, color, archived) VALUES (1, 'A', 16711680, 0), "
      "(2, 'B', 255, 1);"
      "INSERT INTO entry (id, description, project_id, start_ts, end_ts) VALUES "
      "(10, 'one', 1, 100, 200), (11, 'two', 1, 300, NULL), (12, 'free', NULL, 400, 500);");
  Connection db = open_ok(path);
  EXPECT_EQ(*read_user_version(db), 5);
  // Only project 1 gets a "General" task, which takes its colour; project 2, archived and without
  // entries, gets none.
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM task WHERE project_id = 1"), 1);
  EXPECT_EQ(text_scalar(db, "SELECT name FROM task WHERE project_id = 1"), "General");
  EXPECT_EQ(scalar(db, "SELECT color FROM task WHERE project_id = 1"), 16711680);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM task WHERE project_id = 2"), 0);
  int64_t general = scalar(db, "SELECT id FROM task WHERE project_id = 1");

  // map_entry_row turns each row into an Entry. Entries that pointed at project 1 now point at its
  // General task, and the entry without a project stays without a task.
  auto entries =
      query<Entry>(db, "SELECT id, description, task_id, start_ts, end_ts FROM entry ORDER BY id",
                   map_entry_row);
  ASSERT_TRUE(entries.ok());
  EXPECT_EQ(*entries, (std::vector<Entry>{{10, "one", general, 100, 200},
                                          {11, "two", general, 300, std::nullopt},
                                          {12, "free", std::nullopt, 400, 500}}));
  // The project loses its colour column but keeps archived.
  EXPECT_EQ(columns(db, "project"), (std::vector<std::string>{"id", "name", "archived"}));
  EXPECT_EQ(scalar(db, "SELECT archived FROM project WHERE id = 2"), 1);
}

TEST(OpenDatabase, Version2TasksAreNumberedInCaseInsensitiveNameOrder) {
  TempDir dir;
  auto path = dir / "tolva.db";
  make_fixture(
      path, 2,
      "INSERT INTO project (id, name, color) VALUES (1, 'P', 5), (2, 'Q', 6);"
      "INSERT INTO task (id, project_id, name) VALUES (1, 1, 'b'), (2, 1, 'A'), (3, 1, 'c'),"
      "(4, 2, 'z');");
  Connection db = open_ok(path);
  // Positions count from 0 within each project in case-insensitive name order: 'A', 'b', 'c' get
  // 0, 1, 2. 'z', alone in project 2, gets 0 and project 2's colour.
  EXPECT_EQ(scalar(db, "SELECT position FROM task WHERE name = 'A'"), 0);
  EXPECT_EQ(scalar(db, "SELECT position FROM task WHERE name = 'b'"), 1);
  EXPECT_EQ(scalar(db, "SELECT position FROM task WHERE name = 'c'"), 2);
  EXPECT_EQ(scalar(db, "SELECT position FROM task WHERE name = 'z'"), 0);
  EXPECT_EQ(scalar(db, "SELECT color FROM task WHERE name = 'z'"), 6);
}

TEST(OpenDatabase, Version3RunsOnlyTheLastTwoScripts) {
  TempDir dir;
  auto path = dir / "tolva.db";
  // Positions out of name order: script 3 would renumber them.
  make_fixture(path, 3,
               "INSERT INTO project (id, name, color) VALUES (1, 'P', 77);"
               "INSERT INTO task (id, project_id, name, position) VALUES (1, 1, 'a', 9), "
               "(2, 1, 'b', 4);");
  Connection db = open_ok(path);
  EXPECT_EQ(*read_user_version(db), 5);
  // Positions 9 and 4 survive, so the renumbering script did not run; the project colour 77 still
  // reaches the task and the note table appears.
  EXPECT_EQ(scalar(db, "SELECT position FROM task WHERE id = 1"), 9);
  EXPECT_EQ(scalar(db, "SELECT position FROM task WHERE id = 2"), 4);
  EXPECT_EQ(scalar(db, "SELECT color FROM task WHERE id = 2"), 77);
  EXPECT_EQ(columns(db, "note"), (std::vector<std::string>{"week_start", "body"}));
}

TEST(OpenDatabase, Version4AddsOnlyTheNotesTable) {
  TempDir dir;
  auto path = dir / "tolva.db";
  make_fixture(path, 4,
               "INSERT INTO project (id, name) VALUES (1, 'P');"
               "INSERT INTO task (id, project_id, name, color) VALUES (1, 1, 't', 123);");
  Connection db = open_ok(path);
  EXPECT_EQ(*read_user_version(db), 5);
  // The task's own colour stays and only the empty note table is new.
  EXPECT_EQ(scalar(db, "SELECT color FROM task"), 123);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM note"), 0);
}

TEST(OpenDatabase, NewerVersionIsOpenedUnchanged) {
  // A version above 5 is left alone: no script runs and no tables appear.
  for (int version : {6, 99}) {
    TempDir dir;
    auto path = dir / "tolva.db";
    {
      Connection raw(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      raw.exec("CREATE TABLE other (x); PRAGMA user_version = " + std::to_string(version));
    }
    Connection db = open_ok(path);
    EXPECT_EQ(*read_user_version(db), version);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM sqlite_schema WHERE name IN ('entry', 'note')"), 0);
  }
}

TEST(OpenDatabase, NegativeVersionRunsEveryScriptAndFailsOnExistingTables) {
  TempDir dir;
  auto path = dir / "tolva.db";
  {
    Connection raw(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The schema already exists here, so rerunning every script for a negative version fails on
    // the first CREATE; the failed open leaves version -1 in place.
    for (auto* script : migration_scripts) raw.exec(script);
    raw.exec("PRAGMA user_version = -1");
  }
  auto r = open_database(path);
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().is_database());
  EXPECT_NE(r.error().text.find("already exists"), std::string::npos) << r.error().text;
  Connection raw(path.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(*read_user_version(raw), -1);
}

TEST(OpenDatabase, NegativeVersionOnAnEmptyFileBuildsTheSchema) {
  TempDir dir;
  auto path = dir / "tolva.db";
  {
    Connection raw(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // On an empty file the same negative version just builds the full schema.
    raw.exec("PRAGMA user_version = -3");
  }
  Connection db = open_ok(path);
  EXPECT_EQ(*read_user_version(db), 5);
}

TEST(OpenDatabase, ScriptFailingHalfwayLeavesNothingOfItself) {
  TempDir dir;
  auto path = dir / "tolva.db";
  // At version 3, dropping project.color makes the next script fail. task gets no color column, no
  // note table exists and the version stays 3, so nothing of the failed script remains and no
  // later script ran.
  make_fixture(path, 3,
               "INSERT INTO project (id, name, color) VALUES (1, 'P', 1);"
               "INSERT INTO task (id, project_id, name) VALUES (1, 1, 't');"
               "ALTER TABLE project DROP COLUMN color;");
  auto r = open_database(path);
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().is_database());
  Connection raw(path.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(*read_user_version(raw), 3);
  EXPECT_EQ(columns(raw, "task"),
            (std::vector<std::string>{"id", "project_id", "name", "archived", "position"}));
  EXPECT_EQ(scalar(raw, "SELECT COUNT(*) FROM sqlite_schema WHERE name = 'note'"), 0);
}

TEST(OpenDatabase, RunnerStopsAtTheFirstFailingScriptKeepingEarlierOnes) {
  TempDir dir;
  auto path = dir / "tolva.db";
  // Version 2 file where script 4 will fail: scripts 3 stays committed.
  make_fixture(path, 2,
               "INSERT INTO project (id, name, color) VALUES (1, 'P', 1);"
               "ALTER TABLE project DROP COLUMN color;");
  // The open fails at script 4, and the version read next shows where the runner stopped.
  ASSERT_FALSE(open_database(path).ok());
  Connection raw(path.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(*read_user_version(raw), 3);
}

TEST(OpenDatabase, PathWithNulByteFailsWithoutOpeningAnotherFile) {
  TempDir dir;
  std::string raw = (dir / "tolva.db").string();
  // The length-taking constructor keeps the NUL byte; the path up to it names raw, which must not
  // be created.
  std::string with_nul = raw + std::string("\0.other", 7);
  auto r = open_database(std::filesystem::path(with_nul));
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().is_database());
  EXPECT_FALSE(std::filesystem::exists(raw));
}

TEST(OpenDatabase, FolderThatCannotBeCreatedFailsTheOpen) {
  TempDir dir;
  {
    std::FILE* f = std::fopen((dir / "blocker").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // A regular file named blocker sits where a folder must go, so making the folders fails. Masking
  // the extended code with 0xff leaves its primary code.
  auto r = open_database(dir / "blocker/tolva/tolva.db");
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().is_database());
  EXPECT_EQ(r.error().code & 0xff, SQLITE_CANTOPEN);
}

TEST(OpenDatabase, SomethingThatIsNotADatabaseFailsTheOpenAndStaysAsItWas) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
  };
  for (const Case& c : {
           Case{"text file",
                [](const std::filesystem::path& p) {
                  std::FILE* f = std::fopen(p.c_str(), "w");
                  ASSERT_NE(f, nullptr);
                  std::fputs(std::string(200, 'x').c_str(), f);
                  std::fclose(f);
                }},
           Case{"directory",
                [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
       }) {
    TempDir dir;
    auto path = dir / "tolva.db";
    // Either a 200-byte text file or a directory sits at the database path; after the failed open
    // the file must keep its size and the directory must stay a directory.
    c.make(path);
    const bool was_file = std::filesystem::is_regular_file(path);
    const auto size = was_file ? std::filesystem::file_size(path) : 0;
    auto r = open_database(path);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_TRUE(r.error().is_database()) << c.name;
    EXPECT_FALSE(r.error().text.empty()) << c.name;
    EXPECT_EQ(std::filesystem::is_regular_file(path), was_file) << c.name;
    if (was_file) {
      EXPECT_EQ(std::filesystem::file_size(path), size) << c.name;
    }
  }
}

TEST(OpenDatabase, JournalModeFailureIsIgnored) {
  TempDir dir;
  // A VFS without shared memory cannot run WAL; the open goes on in the
  // previous journal mode. A relative URI keeps the folder step out of it.
  auto cwd = std::filesystem::current_path();
  // The current directory changes only for the relative URI and is restored before any ASSERT can
  // return early.
  std::filesystem::current_path(dir.path());
  auto r = open_database("file:tolva.db?vfs=unix-none");
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(r.ok()) << r.error().text;
  // WAL could not be set, so the journal mode stays "delete", while the schema is still built.
  EXPECT_EQ(text_scalar(*r, "PRAGMA journal_mode"), "delete");
  EXPECT_EQ(*read_user_version(*r), 5);
  EXPECT_TRUE(std::filesystem::exists(dir / "tolva.db"));
}

// ---- modes of what the open creates ----

mode_t mode_of(const std::filesystem::path& p) {
  // Keeps the permission bits, including setuid, setgid and sticky, and drops the file type.
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Sets the process's umask for one scope.
struct UmaskScope {
  // The umask in force before, restored by the destructor; the umask belongs to the whole process,
  // so the scope affects every thread.
  mode_t old;
  explicit UmaskScope(mode_t mask) : old(umask(mask)) {}
  ~UmaskScope() { umask(old); }
};

TEST(OpenDatabase, MissingFoldersAreOwnerOnlyAndTheFilesPrivateWhateverTheUmask) {
  // Umasks from none up to 0277, which would strip the owner's own write and search bits, must all
  // give the same modes.
  for (mode_t mask : {mode_t{022}, mode_t{0}, mode_t{002}, mode_t{0277}}) {
    SCOPED_TRACE(mask);
    TempDir dir;
    // This parent already exists with mode 0751 and must keep it.
    ASSERT_EQ(chmod(dir.path().c_str(), 0751), 0);
    UmaskScope scope(mask);
    const auto path = dir / "share" / "data" / "tolva" / "tolva.db";
    auto r = open_database(path);
    ASSERT_TRUE(r.ok()) << r.error().text;
    r->exec("INSERT INTO setting VALUES ('k', 'v')");  // the journal files exist now
    for (const char* folder : {"share", "share/data", "share/data/tolva"})
      EXPECT_EQ(mode_of(dir / folder), 0700u) << folder;
    for (const char* suffix : {"", "-wal", "-shm"})
      EXPECT_EQ(mode_of(path.string() + suffix), 0600u) << suffix;
    EXPECT_EQ(mode_of(dir.path()), 0751u);  // it existed
  }
}

TEST(OpenDatabase, ALinkToAFileNotMadeYetGetsAPrivateFileWhereverItLeads) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // link -> what it holds
    const char* file;                                        // where the file is made
  };
  // The last case chains two links, so the file has to be made at the end of the chain.
  const Case cases[] = {
      {"absolute target", {{"tolva/tolva.db", "@/elsewhere/data.db"}}, "elsewhere/data.db"},
      {"relative target", {{"tolva/tolva.db", "../elsewhere/data.db"}}, "elsewhere/data.db"},
      {"target beside it", {{"tolva/tolva.db", "data.db"}}, "tolva/data.db"},
      {"chain of links",
       {{"tolva/tolva.db", "../elsewhere/next.db"}, {"elsewhere/next.db", "@/elsewhere/data.db"}},
       "elsewhere/data.db"},
  };
  for (mode_t mask : {mode_t{022}, mode_t{0}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", umask " + std::to_string(mask));
      TempDir dir;
      fs::create_directories(dir / "tolva");
      fs::create_directories(dir / "elsewhere");
      for (const auto& [link, target] : c.links) {
        // "@" stands for the folder of the test.
        const std::string to =
            target[0] == '@' ? (dir.path() / (target + 2)).string() : std::string(target);
        fs::create_symlink(to, dir / link);
      }
      UmaskScope scope(mask);
      // The open goes through the link, which must still be a link afterwards, with the new file
      // at its target.
      auto r = open_database(dir / "tolva/tolva.db");
      ASSERT_TRUE(r.ok()) << r.error().text;
      r->exec("INSERT INTO setting VALUES ('k', 'v')");  // the journal files exist now
      EXPECT_TRUE(fs::is_symlink(dir / "tolva/tolva.db"));
      EXPECT_EQ(mode_of(dir / c.file), 0600u);
      EXPECT_EQ(mode_of(dir / (std::string(c.file) + "-wal")), 0600u);
      // Nothing in the folder is open to anyone else.
      size_t files = 0;
      // Links are skipped and only regular files count; none may have any group or other
      // permission bit.
      for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (e.is_symlink() || !e.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(mode_of(e.path()) & 077, 0u) << e.path();
      }
      EXPECT_EQ(files, 3u);  // the file, its -wal and -shm
    }
  }
}

TEST(OpenDatabase, ALinkThatCannotLeadToAFileFailsToOpenAndMakesNothing) {
  namespace fs = std::filesystem;
  TempDir dir;
  // loop/tolva.db and loop/other.db point at each other, and nowhere/tolva.db points into a folder
  // that does not exist.
  fs::create_directories(dir / "loop");
  fs::create_symlink("other.db", dir / "loop/tolva.db");
  fs::create_symlink("tolva.db", dir / "loop/other.db");
  fs::create_directories(dir / "nowhere");
  fs::create_symlink("../missing/data.db", dir / "nowhere/tolva.db");
  for (const char* path : {"loop/tolva.db", "nowhere/tolva.db"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(open_database(dir / path).ok());
  }
  // The open must not create the missing folder that the dangling link points into.
  EXPECT_FALSE(fs::exists(dir / "missing"));
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    EXPECT_TRUE(e.is_symlink() || e.is_directory()) << e.path();
}

TEST(OpenDatabase, FoldersAndFilesThatExistKeepTheirModes) {
  // With umask 0, new items would get full permissions, so any change to the existing modes would
  // show here.
  UmaskScope scope(0);
  TempDir dir;
  const auto folder = dir / "shared";
  std::filesystem::create_directories(folder / "tolva");
  ASSERT_EQ(chmod(folder.c_str(), 0775), 0);
  ASSERT_EQ(chmod((folder / "tolva").c_str(), 0750), 0);
  const auto path = folder / "tolva" / "tolva.db";
  { Connection made(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE); }
  // The file already exists with mode 0640 before the open.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  auto r = open_database(path);
  ASSERT_TRUE(r.ok()) << r.error().text;
  r->exec("INSERT INTO setting VALUES ('k', 'v')");
  EXPECT_EQ(mode_of(folder), 0775u);
  EXPECT_EQ(mode_of(folder / "tolva"), 0750u);
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(mode_of(path.string() + "-wal"), 0640u);  // the engine copies the file's bits
}

TEST(CreatePrivateFolders, MakesEachMissingFolderAndStopsAtTheFirstFailure) {
  UmaskScope scope(022);
  TempDir dir;
  // create_private_folders returns false when it succeeds, also when every folder already exists,
  // and true when it fails.
  EXPECT_FALSE(create_private_folders(dir / "a/b/c"));
  EXPECT_EQ(mode_of(dir / "a"), 0700u);
  EXPECT_EQ(mode_of(dir / "a/b/c"), 0700u);
  EXPECT_FALSE(create_private_folders(dir / "a/b/c"));  // nothing to do
  {
    std::FILE* f = std::fopen((dir / "file").c_str(), "w");
    std::fclose(f);
  }
  // With a regular file in the way the call fails, and no folder past the failure point is made.
  EXPECT_TRUE(create_private_folders(dir / "file/x/y"));
  EXPECT_FALSE(std::filesystem::exists(dir / "file/x"));
}

// ---- constraints and error conversion ----

TEST(StoreErrors, UniqueViolationsBecomeNameUsed) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  ASSERT_TRUE(execute(db, "INSERT INTO project (name) VALUES ('Work')").ok());
  // Project names are unique without regard to case, so 'wORK' clashes with 'Work' and becomes the
  // message key error.name_used.
  auto dup = execute(db, "INSERT INTO project (name) VALUES ('wORK')");
  ASSERT_FALSE(dup.ok());
  EXPECT_EQ(dup.error(), StoreError::message("error.name_used"));

  ASSERT_TRUE(execute(db, "INSERT INTO entry (start_ts) VALUES (1)").ok());
  // A second running entry breaks a unique index too and gets the same message, although no name
  // is involved.
  auto second = execute(db, "INSERT INTO entry (start_ts) VALUES (2)");
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), StoreError::message("error.name_used"));
}

TEST(StoreErrors, TaskNamesAndASecondRunningEntryByUpdateAreNameUsed) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  ASSERT_TRUE(execute(db, "INSERT INTO project (id, name) VALUES (1, 'A'), (2, 'B')").ok());
  ASSERT_TRUE(execute(db, "INSERT INTO task (project_id, name) VALUES (1, 'Design')").ok());
  ASSERT_TRUE(execute(db, "INSERT INTO entry (id, start_ts) VALUES (1, 1)").ok());
  ASSERT_TRUE(execute(db, "INSERT INTO entry (id, start_ts, end_ts) VALUES (2, 1, 5)").ok());
  struct Case {
    const char* sql;
    bool name_used;
  };
  // Task names clash case-insensitively within one project only, and the same name in another
  // project is accepted. Setting entry 2's end to NULL would make it a second running entry beside
  // entry 1.
  for (const Case& c : {
           Case{"INSERT INTO task (project_id, name) VALUES (1, 'DESIGN')", true},
           Case{"INSERT INTO task (project_id, name) VALUES (2, 'Design')", false},
           Case{"UPDATE entry SET end_ts = NULL WHERE id = 2", true},
       }) {
    auto r = execute(db, c.sql);
    if (c.name_used) {
      ASSERT_FALSE(r.ok()) << c.sql;
      EXPECT_EQ(r.error(), StoreError::message("error.name_used")) << c.sql;
    } else {
      EXPECT_TRUE(r.ok()) << c.sql;
    }
  }
}

TEST(StoreErrors, CheckFailureStaysADatabaseError) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  // An end before the start fails a CHECK constraint, which is not turned into a message; it stays
  // a database error with the extended code and the engine's text.
  auto r = execute(db, "INSERT INTO entry (start_ts, end_ts) VALUES (10, 5)");
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.error().is_database());
  EXPECT_EQ(r.error().code, SQLITE_CONSTRAINT_CHECK);
  EXPECT_NE(r.error().text.find("CHECK constraint failed"), std::string::npos) << r.error().text;
}

TEST(StoreErrors, ForeignKeysAreEnforced) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  // No project 42 exists; with foreign keys on, the insert fails with the foreign-key constraint
  // code.
  auto r = execute(db, "INSERT INTO task (project_id, name) VALUES (42, 'x')");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, SQLITE_CONSTRAINT_FOREIGNKEY);
}

TEST(StoreErrors, OnlyCode2067IsConverted) {
  // Only the code decides: 1555 stays a database error although its text also starts with "UNIQUE
  // constraint failed", and the locked-database text with code 5 stays one too.
  EXPECT_EQ(store_error_from_sqlite(2067, "UNIQUE constraint failed: project.name"),
            StoreError::message("error.name_used"));
  EXPECT_EQ(store_error_from_sqlite(1555, "UNIQUE constraint failed: project.id"),
            StoreError::database("UNIQUE constraint failed: project.id", 1555));
  EXPECT_EQ(store_error_from_sqlite(5, "database is locked"),
            StoreError::database("database is locked", 5));
}

// ---- transactions ----

TEST(TransactionGuard, RollsBackUnlessCommitted) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  {
    // Leaving the scope without commit rolls the insert back.
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(execute(db, "INSERT INTO setting VALUES ('a', '1')").ok());
  }
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM setting"), 0);
  {
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(execute(db, "INSERT INTO setting VALUES ('b', '2')").ok());
    // After commit the row stays when the guard is destroyed, and the connection is back in
    // autocommit mode.
    ASSERT_TRUE(tx->commit().ok());
  }
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM setting"), 1);
  EXPECT_NE(sqlite3_get_autocommit(db.getHandle()), 0);
}

TEST(TransactionGuard, FailingStatementMidTransactionLeavesNothing) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  {
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(execute(db, "INSERT INTO setting VALUES ('a', '1')").ok());
    // The NULL value is rejected; when the scope ends the guard also rolls back the earlier insert
    // of 'a'.
    auto bad = execute(db, "INSERT INTO setting VALUES ('b', NULL)");
    ASSERT_FALSE(bad.ok());
  }
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM setting"), 0);
  EXPECT_NE(sqlite3_get_autocommit(db.getHandle()), 0);
}

TEST(TransactionGuard, FailedCommitRollsBack) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  // Deferred foreign keys move the check to commit, so the insert of a task for missing project 42
  // succeeds and the commit is what fails.
  db.exec("PRAGMA defer_foreign_keys = ON");
  auto tx = Transaction::begin(db);
  ASSERT_TRUE(execute(db, "INSERT INTO task (project_id, name) VALUES (42, 'x')").ok());
  auto c = tx->commit();
  ASSERT_FALSE(c.ok());
  EXPECT_TRUE(c.error().is_database());
  // After the failed commit the connection is back in autocommit mode and the task is gone, so the
  // failed commit rolled everything back.
  EXPECT_NE(sqlite3_get_autocommit(db.getHandle()), 0);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM task"), 0);
}

TEST(TransactionGuard, BeginInsideATransactionFails) {
  TempDir dir;
  Connection db = open_ok(dir / "tolva.db");
  auto outer = Transaction::begin(db);
  ASSERT_TRUE(outer.ok());
  // A second begin on the same connection fails while the outer transaction is open, so
  // transactions do not nest.
  auto inner = Transaction::begin(db);
  EXPECT_FALSE(inner.ok());
}

}  // namespace
}  // namespace tolva

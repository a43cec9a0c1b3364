// Opening a file that another process holds locked, and files the program
// refuses: both must leave the file as it was and not wait twice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <functional>
#include <string>

#include "store/database.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A file at `version` built from the program's scripts, in rollback-journal
// mode, with `sql` run afterwards.
void make_file(const fs::path& path, int version, const std::string& sql = "") {
  Connection db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec("PRAGMA journal_mode = DELETE");
  for (int i = 0; i < version; ++i) db.exec(migration_scripts[i]);
  if (!sql.empty()) db.exec(sql);
}

using test::folder_state;
using test::read_file;

const OpenOptions kDeferredJournal = [] {
  OpenOptions o;
  o.write_ahead_log = false;
  return o;
}();

// ---- waiting for a locked file ----

// Another connection's locks, changed as the open's sleeps add up.
struct LockStep {
  int at_ms;        // once this much has been slept
  const char* sql;  // run on the other connection
};

struct WaitCase {
  const char* name;
  int version;  // of the file
  const char* first_lock;
  std::vector<LockStep> steps;
  bool opens;
  int min_slept, max_slept;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class OpenWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(OpenWait, AllStatementsShareOneFiveSecondWait) {
  const WaitCase& c = GetParam();
  for (bool wal : {false, true}) {
    TempDir dir;
    const fs::path path = dir / "tolva.db";
    make_file(path, c.version);
    Connection other(path.string(), SQLite::OPEN_READWRITE);
    other.exec(c.first_lock);
    int slept = 0;
    size_t next = 0;
    OpenOptions options;
    options.write_ahead_log = wal;
    options.sleep = [&](int ms) {
      slept += ms;
      while (next < c.steps.size() && slept >= c.steps[next].at_ms) other.exec(c.steps[next++].sql);
    };
    auto r = open_database(path, options);
    EXPECT_EQ(r.ok(), c.opens) << (r.ok() ? "" : r.error().text);
    if (!r.ok()) {
      EXPECT_EQ(r.error().code & 0xff, SQLITE_BUSY) << r.error().text;
    } else {
      // Past the open, each statement waits the usual time again.
      SQLite::Statement timeout(*r, "PRAGMA busy_timeout");
      ASSERT_TRUE(timeout.executeStep());
      EXPECT_EQ(timeout.getColumn(0).getInt(), kBusyTimeoutMs);
    }
    EXPECT_GE(slept, c.min_slept);
    EXPECT_LE(slept, c.max_slept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenWait,
    ::testing::Values(
        // The version cannot be read: the open fails after one wait, and the
        // journal mode is never tried.
        WaitCase{"held_throughout", 5, "BEGIN EXCLUSIVE", {}, false, 5000, 5000},
        // The version is read after 2 s; the migration's commit then waits for
        // a reader, only for what is left of the 5 s.
        WaitCase{"reader_keeps_the_migration_waiting",
                 4,
                 "BEGIN EXCLUSIVE",
                 {{2000, "COMMIT"}, {2000, "BEGIN"}, {2000, "SELECT COUNT(*) FROM task"}},
                 false,
                 5000,
                 5000},
        WaitCase{"released_in_time",
                 4,
                 "BEGIN EXCLUSIVE",
                 {{2000, "COMMIT"},
                  {2000, "BEGIN"},
                  {2000, "SELECT COUNT(*) FROM task"},
                  {4000, "COMMIT"}},
                 true,
                 4000,
                 4200}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- files the program refuses ----

struct RefusedCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

// With the journal switch left to the caller, an open that fails, or a file
// that is only read and then closed, is left byte for byte with nothing beside it.
TEST_P(RefusedFile, OpenWithoutJournalSwitchLeavesTheFolderAsItWas) {
  TempDir dir;
  const fs::path path = dir / "tolva.db";
  GetParam().make(path);
  const auto before = folder_state(dir.path());
  {
    auto r = open_database(path, kDeferredJournal);
    if (r.ok()) {
      // What start-up's first load does with a file that does not fit.
      EXPECT_THROW(SQLite::Statement(*r, "SELECT id FROM entry"), SQLite::Exception);
    }
  }
  EXPECT_EQ(folder_state(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(RefusedCase{"newer_schema",
                                  [](const fs::path& p) {
                                    make_file(p, 5, "DROP TABLE entry; PRAGMA user_version = 9;");
                                    ASSERT_EQ(read_file(p).substr(18, 2), std::string("\x01\x01"));
                                  }},
                      RefusedCase{"newer_schema_in_wal_mode",
                                  [](const fs::path& p) {
                                    make_file(p, 5,
                                              "DROP TABLE entry; PRAGMA user_version = 9; PRAGMA "
                                              "journal_mode = WAL;");
                                  }},
                      RefusedCase{"migration_failing_at_once",
                                  [](const fs::path& p) {
                                    make_file(
                                        p, 3,
                                        "INSERT INTO project (id, name, color) VALUES (1, 'P', 1);"
                                        "ALTER TABLE project DROP COLUMN color;");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenDatabase, StartUpsDeferredJournalSwitchStillEndsInWal) {
  TempDir dir;
  const fs::path path = dir / "tolva.db";
  auto r = open_database(path, kDeferredJournal);
  ASSERT_TRUE(r.ok()) << r.error().text;
  {
    SQLite::Statement mode(*r, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.executeStep());
    EXPECT_EQ(mode.getColumn(0).getString(), "delete");
  }
  enable_write_ahead_log(*r);
  SQLite::Statement mode(*r, "PRAGMA journal_mode");
  ASSERT_TRUE(mode.executeStep());
  EXPECT_EQ(mode.getColumn(0).getString(), "wal");
}

}  // namespace
}  // namespace tolva

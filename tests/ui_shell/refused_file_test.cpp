// A database file the program refuses at start is left byte for byte as it
// was, with no journal files beside it.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <functional>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>

#include "store/database.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

using test::read_file;

// A file at `version` from the program's own scripts, in rollback-journal mode.
void make_file(const fs::path& path, int version, const std::string& sql) {
  fs::create_directories(path.parent_path());
  SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec("PRAGMA journal_mode = DELETE");
  for (int i = 0; i < version; ++i) db.exec(migration_scripts[i]);
  db.exec(sql);
}

struct Refused {
  const char* name;
  int version;
  const char* sql;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RefusedAtStart : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedAtStart, TheFileStaysAsItWas) {
  const Refused& c = GetParam();
  const test::TempDir dir;
  const fs::path db_path = dir / "tolva" / "tolva.db";
  make_file(db_path, c.version, c.sql);
  const std::string before = read_file(db_path);
  ASSERT_EQ(before.substr(18, 2), std::string("\x01\x01"));  // rollback journal

  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(dir.path().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The start fails: the desktop's notification service must not hear of it.
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  process.setProcessEnvironment(env);
  process.start(TOLVA_BINARY, {});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_NE(process.exitCode(), 0);
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_EQ(err.rfind("Cannot open the database " + db_path.string() + ": ", 0), 0u) << err;

  EXPECT_TRUE(read_file(db_path) == before) << "the file was changed";
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(db_path.string() + suffix)) << suffix;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAtStart,
    ::testing::Values(
        // A newer schema whose tables no longer fit: the first load fails.
        Refused{"newer_schema", 5, "DROP TABLE entry; PRAGMA user_version = 9;"},
        // The current schema with a value the load refuses.
        Refused{"bad_colour", 5,
                "INSERT INTO project (id, name) VALUES (1, 'P');"
                "INSERT INTO task (project_id, name, color) VALUES (1, 't', 4294967296);"},
        // The first migration script fails: nothing of it is kept.
        Refused{"failing_migration", 3,
                "INSERT INTO project (id, name, color) VALUES (1, 'P', 1);"
                "ALTER TABLE project DROP COLUMN color;"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolva

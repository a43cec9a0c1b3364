// Whether the database can be written, as the connection found it: a file
// SQLite could open only for reading says so, and one it writes to does not.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/Database.h>
#include <filesystem>

#include "store/database.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

// Whether a write to the connection's file fails.
bool write_fails(Connection& db) {
  try {
    db.exec("CREATE TABLE IF NOT EXISTS probe (x); DROP TABLE probe");
    return false;
  } catch (const SQLite::Exception&) {
    return true;
  }
}

class ReadOnlyDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir / "tolva" / "tolva.db";
    ASSERT_TRUE(open_database(path).ok());  // created and migrated, then closed
  }
  test::TempDir dir;
  fs::path path;
};

TEST_F(ReadOnlyDatabase, AFileOpenedForWritingIsNotReadOnly) {
  auto db = open_database(path);
  ASSERT_TRUE(db.ok());
  EXPECT_FALSE(is_read_only(*db));
  EXPECT_FALSE(write_fails(*db));
}

TEST_F(ReadOnlyDatabase, AConnectionThatCanOnlyReadIsReadOnly) {
  Connection db(path.string(), SQLite::OPEN_READONLY);
  EXPECT_TRUE(is_read_only(db));
  EXPECT_TRUE(write_fails(db));
}

// A file of mode 0400 stops the writes of anyone but root: the answer is
// what a write finds, whoever runs the test.
TEST_F(ReadOnlyDatabase, AFileOfModeReadOnlyIsReadOnlyWhereItCannotBeWritten) {
  ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
  auto db = open_database(path);
  ASSERT_TRUE(db.ok());
  const bool read_only = is_read_only(*db);
  EXPECT_EQ(read_only, write_fails(*db));
  if (::geteuid() != 0) {
    EXPECT_TRUE(read_only);
  }
}

}  // namespace
}  // namespace tolva

// File status lookups of the Settings page: regular files only, links
// followed, errors silent.
#include "store/file_status.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tolva::test {
namespace {

namespace fs = std::filesystem;

// Writes exactly n bytes in binary mode; the stream closes when out leaves scope, so the size is
// on disk before the next lookup.
void write_bytes(const fs::path& path, size_t n) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(n, 'x');
}

TEST(FileStatus, OnlyARegularFileCountsAndLinksAreFollowed) {
  TempDir dir;
  write_bytes(dir / "file", 3);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "file", dir / "link");
  fs::create_symlink(dir / "folder", dir / "folder-link");
  // The target is never created, so this link is broken and must count as not regular.
  fs::create_symlink(dir / "gone", dir / "broken");
  const struct {
    const char* name;
    bool regular;
  } cases[] = {{"file", true},    {"link", true},     {"folder", false}, {"folder-link", false},
               {"broken", false}, {"missing", false}, {"file/x", false}};
  // "file/x" passes through a regular file, so the lookup fails; that error reads as false instead
  // of being raised.
  for (const auto& c : cases) EXPECT_EQ(is_regular_file_at(dir / c.name), c.regular) << c.name;
  EXPECT_FALSE(is_regular_file_at(""));
  // The length 6 keeps the embedded NUL in the path, which must also give false without an error.
  EXPECT_FALSE(is_regular_file_at(fs::path(std::string("file\0x", 6))));
}

TEST(FileStatus, TheDatabaseSizeAddsTheWriteAheadFileButNotTheSharedMemoryFile) {
  TempDir dir;
  const fs::path db = dir / "tolva.db";
  EXPECT_EQ(write_ahead_path(db), dir / "tolva.db-wal");
  EXPECT_EQ(database_files_size(db), 0u);  // nothing there yet

  write_bytes(db, 999);
  EXPECT_EQ(database_files_size(db), 999u);
  write_bytes(dir / "tolva.db-shm", 32768);
  // The 32768-byte shared-memory file leaves the total at the database's own 999.
  EXPECT_EQ(database_files_size(db), 999u);
  write_bytes(dir / "tolva.db-wal", 1001);
  // 999 bytes of database plus 1001 bytes of write-ahead file gives 2000.
  EXPECT_EQ(database_files_size(db), 2000u);

  // A linked database counts the file the link names.
  fs::create_symlink(db, dir / "linked.db");
  EXPECT_EQ(file_size_or_zero(dir / "linked.db"), 999u);
  // The write-ahead name is taken beside the link as linked.db-wal, which does not exist, so the
  // total is 999 and not 2000.
  EXPECT_EQ(database_files_size(dir / "linked.db"), 999u);
}

}  // namespace
}  // namespace tolva::test

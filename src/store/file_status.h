#pragma once
// What the Settings page asks of the files on disk: whether a path names a
// regular file and how large the database is. Symbolic links are followed;
// a status that cannot be read is never an error.
#include <cstdint>
#include <filesystem>

namespace tolva {

// True when the path's status can be read and names a regular file; a folder,
// a broken link, a missing file or any error gives false.
bool is_regular_file_at(const std::filesystem::path& path);

// The file's size in bytes; 0 when its status cannot be read.
uint64_t file_size_or_zero(const std::filesystem::path& path);

// The database's write-ahead file: "-wal" appended to the last component.
std::filesystem::path write_ahead_path(const std::filesystem::path& database);

// The database file plus its write-ahead file; the "-shm" file never counts.
uint64_t database_files_size(const std::filesystem::path& database);

}  // namespace tolva

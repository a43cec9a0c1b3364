#include "store/file_status.h"

#include <sys/stat.h>

#include <optional>

namespace tolva {

namespace {

// One stat() call, links followed. A path holding a NUL byte would be cut
// short on its way to the system, so it has no status.
std::optional<struct stat> status_of(const std::filesystem::path& path) {
  const std::string& native = path.native();
  if (native.empty() || native.find('\0') != std::string::npos) return std::nullopt;
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return std::nullopt;
  return st;
}

}  // namespace

bool is_regular_file_at(const std::filesystem::path& path) {
  const auto st = status_of(path);
  return st && S_ISREG(st->st_mode);
}

uint64_t file_size_or_zero(const std::filesystem::path& path) {
  const auto st = status_of(path);
  if (!st || st->st_size < 0) return 0;
  return static_cast<uint64_t>(st->st_size);
}

std::filesystem::path write_ahead_path(const std::filesystem::path& database) {
  std::filesystem::path wal = database;
  wal += "-wal";
  return wal;
}

uint64_t database_files_size(const std::filesystem::path& database) {
  return file_size_or_zero(database) + file_size_or_zero(write_ahead_path(database));
}

}  // namespace tolva

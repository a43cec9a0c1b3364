#pragma once
// Where the database file lives, how it is opened, and the schema migrations.
#include <SQLiteCpp/Database.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

using Connection = SQLite::Database;

// Reads one environment variable; nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;
// The account's home directory from the user database, if any.
using AccountHome = std::function<std::optional<std::string>()>;

// $XDG_DATA_HOME when absolute, else $HOME/.local/share, else the account's
// home/.local/share, else ".".
std::filesystem::path user_data_dir(const EnvLookup& env, const AccountHome& account_home);
std::filesystem::path user_data_dir();

// <data dir>/tolva/tolva.db. Reads only; creates nothing.
std::filesystem::path database_path(const EnvLookup& env, const AccountHome& account_home);
std::filesystem::path database_path();

// Creates `folder` and every missing folder above it with mode 0700, as the
// XDG base directory rules ask of the data directory; folders that exist keep
// their mode. The first failure is returned (the open then reports it).
std::error_code create_private_folders(const std::filesystem::path& folder);

inline constexpr int64_t kSchemaVersion = 5;

// Script N brings schema version N-1 to N; each is one transaction.
extern const std::array<const char*, 5> migration_scripts;

// Runs the scripts that follow `version` (all of them for 0 or below, none
// from 5 on). Stops at the first failing statement; completed scripts stay.
Result<void, StoreError> run_migrations(Connection& db, int64_t version);

inline constexpr int kBusyTimeoutMs = 5000;

struct OpenOptions {
  // Switch to the write-ahead journal once migrated. Start-up leaves it off
  // and switches only after the file has loaded, so that a file it refuses is
  // left exactly as it was.
  bool write_ahead_log = true;
  // How the open sleeps while another process holds the file locked; tests
  // count instead of sleeping.
  std::function<void(int milliseconds)> sleep;
};

// Creates the parent folders (create_private_folders) and a missing file with
// mode 0600, also where a link to a file not made yet leads, which its
// journals then share; opens (read-write, create, URI, no mutex,
// extended codes), enables foreign keys, reads the schema version before
// anything is written, migrates, and enables WAL (a WAL failure is ignored).
// All statements of the open together wait at most kBusyTimeoutMs for a
// locked file; the connection returned waits kBusyTimeoutMs per statement.
Result<Connection, StoreError> open_database(const std::filesystem::path& path,
                                             const OpenOptions& options = {});

// Switches the connection to the write-ahead journal; the file keeps its
// journal mode when that fails.
void enable_write_ahead_log(Connection& db);

// Whether the connection cannot write to its database file: SQLite opened
// it read-only, as it does where the file's mode or its file system forbids
// writing (the mode does not stop root, nor does this say so then).
bool is_read_only(const Connection& db);

// The schema version stored in the file.
Result<int64_t, StoreError> read_user_version(Connection& db);

}  // namespace tolva

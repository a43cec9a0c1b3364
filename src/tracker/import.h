#pragma once
// Import of a previous tracker's database (tables projects, tasks, entries)
// into the program's own database, adding to what is there.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"
#include "store/store_error.h"
#include "util/result.h"

struct sqlite3;

namespace tolva {

class Tracker;

// One source task row: id, project_id, name, color, archived.
struct ImportedTask {
  int64_t id = 0;
  int64_t project_id = 0;
  std::string name;
  int64_t color = 0;  // 0 = none
  bool archived = false;
};

// What an import added and left out.
struct ImportSummary {
  uint64_t projects = 0;    // created
  uint64_t tasks = 0;       // created
  uint64_t entries = 0;     // inserted
  uint64_t duplicates = 0;  // an equal entry already existed
  uint64_t skipped = 0;     // end before start, a time not shown, a second running entry
  friend bool operator==(const ImportSummary&, const ImportSummary&) = default;
};

// <user data dir>/tracker/tracker.db. Only builds the path.
std::filesystem::path previous_tracker_db_path();
std::filesystem::path previous_tracker_db_path(const EnvLookup& env,
                                               const AccountHome& account_home);

// Puts one protection of a source in force: sqlite3_db_config with `op` and
// `value`; true when the setting then holds `value`.
using SourceProtection = std::function<bool(sqlite3* db, int op, int value)>;
bool apply_db_config(sqlite3* db, int op, int value);

// Opens a source read-only (never created, no URI names). The file is not
// trusted: its schema may not run functions, views or triggers of its own,
// nor write what defensive mode keeps out. A path with a NUL byte, anything
// but a regular file (a folder, a named pipe), or a file that cannot be
// opened, gives "error.cannot_open"; a protection that `protect` cannot put
// in force gives "error.source_unsafe", before anything of the file is read.
Result<std::unique_ptr<SQLite::Database>, StoreError> open_import_source(
    const std::filesystem::path& path, const SourceProtection& protect = apply_db_config);

// Whether `table` has `column` (pragma_table_info); false for a missing table.
Result<bool, StoreError> column_exists(const SQLite::Database& source, const std::string& table,
                                       const std::string& column);

// "archived" when the source's tasks have that column, else "0";
// "error.not_tracker" when the test fails ("error.source_busy" when the file
// is locked by another program or holds a journal to roll back).
Result<std::string, StoreError> import_archived_column(const SQLite::Database& source);

// Lookups on the program's database; names compare under the columns' NOCASE.
Result<std::optional<int64_t>, StoreError> find_project_by_name(const Connection& db,
                                                                const std::string& name);
Result<std::optional<int64_t>, StoreError> find_task_by_name(const Connection& db,
                                                             int64_t project_id,
                                                             const std::string& name);
Result<int64_t, StoreError> count_tasks(const Connection& db);
Result<bool, StoreError> has_running_entry(const Connection& db);

// Strict reader of a source task row (wrong type, NULL or invalid UTF-8 is
// an error); project rows are read as the program's own (map_project_row).
Result<ImportedTask, StoreError> map_import_task_row(const SQLite::Statement& row);

// The whole copy into `db` in one transaction, without a reload. On any
// failure nothing of the source is left in `db`.
Result<ImportSummary, StoreError> import_into(Connection& db, const std::filesystem::path& path);

// "Imported 3 entries, 2 tasks and 1 project." followed by the duplicates and
// skipped parts when they are not 0, in the current language.
std::string import_summary_text(const ImportSummary& summary);

// Runs Tracker::import_tracker_database: the summary text to show on
// success, the error (its text by fmt_store_error) on failure.
Result<std::string, StoreError> run_import(Tracker& tracker, const std::filesystem::path& path);

}  // namespace tolva

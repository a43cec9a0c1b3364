#include "tracker/import.h"

#include <sqlite3.h>

#include <SQLiteCpp/Exception.h>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "clock/clock.h"
#include "i18n/i18n.h"
#include "model/task_palette.h"
#include "store/rows.h"
#include "store/transaction.h"
#include "tracker/tracker.h"
#include "util/text.h"

namespace tolva {

namespace {

constexpr const char* kColumnExistsSql =
    "SELECT EXISTS(SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2)";
constexpr const char* kEntriesSql =
    "SELECT description, task_id, start_ts, end_ts FROM entries ORDER BY start_ts, id";
constexpr const char* kFindProjectSql = "SELECT id FROM project WHERE name = ?1";
constexpr const char* kInsertProjectSql = "INSERT INTO project (name, archived) VALUES (?1, ?2)";
constexpr const char* kFindTaskSql = "SELECT id FROM task WHERE project_id = ?1 AND name = ?2";
constexpr const char* kCountTasksSql = "SELECT COUNT(*) FROM task";
constexpr const char* kInsertTaskSql =
    "INSERT INTO task (project_id, name, color, archived, position)\n"
    "                         VALUES (?1, ?2, ?3, ?4, (SELECT COALESCE(MAX(position) + 1, 0) FROM "
    "task WHERE project_id = ?1))";
constexpr const char* kInsertTaskAtSql =
    "INSERT INTO task (project_id, name, color, archived, position) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kLastPositionSql = "SELECT MAX(position) FROM task WHERE project_id = ?1";
// The stored entries of one start, for the duplicate test. Without
// statistics the planner might walk entry_task instead.
constexpr const char* kSameStartSql =
    "SELECT end_ts, task_id, description FROM entry INDEXED BY entry_start WHERE start_ts = ?1";
constexpr const char* kRunningSql = "SELECT EXISTS(SELECT 1 FROM entry WHERE end_ts IS NULL)";
constexpr const char* kInsertEntrySql =
    "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, ?2, ?3, ?4)";

StoreError not_tracker() { return StoreError::message("error.not_tracker"); }
StoreError cannot_open() { return StoreError::message("error.cannot_open"); }

// A failure while reading the source means it is not what we expect, unless
// the file is busy: another program holds it locked, or a writer that crashed
// left a journal behind that only a writing connection may roll back.
StoreError source_error(const StoreError& e) {
  const bool busy =
      e.is_database() && ((e.code & 0xff) == SQLITE_BUSY || e.code == SQLITE_READONLY_ROLLBACK);
  return busy ? StoreError::message("error.source_busy") : not_tracker();
}
StoreError source_error(const std::exception& e) {
  const auto* engine = dynamic_cast<const SQLite::Exception*>(&e);
  return engine ? source_error(store_error_from_sqlite(*engine)) : not_tracker();
}

template <class T>
Result<T, StoreError> as_source_result(Result<T, StoreError> r) {
  if (!r) return make_err(source_error(r.error()));
  return r;
}

// A single-integer query on the program's database.
template <class... A>
Result<std::optional<int64_t>, StoreError> query_one_i64(const Connection& db, const char* sql,
                                                         const A&... args) {
  return guarded([&]() -> Result<std::optional<int64_t>, StoreError> {
    SQLite::Statement s(db, sql);
    bind_all(s, args...);
    if (!s.executeStep()) return std::optional<int64_t>();
    TOLVA_TRY(v, column_i64(s, 0, "id"));
    return std::optional<int64_t>(v);
  });
}

Result<bool, StoreError> query_exists(const SQLite::Database& db, const char* sql) {
  TOLVA_TRY(v, query_one_i64(db, sql));
  return v.value_or(0) != 0;
}

// "column" when the table has it, else "0"; a failing test is source_error.
Result<std::string, StoreError> optional_column(const SQLite::Database& source,
                                                const std::string& table,
                                                const std::string& column) {
  TOLVA_TRY(has, as_source_result(column_exists(source, table, column)));
  return has ? column : std::string("0");
}

// Where the import's new tasks go and which palette colour they take. Asking
// the database for each task would walk the whole project every time; the
// transaction keeps every other writer out, so both are read once and then
// counted here, with the same results.
class TaskPlacement {
 public:
  explicit TaskPlacement(const Connection& db) : db_(db) {}

  // The palette colour for a task without one: by the number of task rows.
  Result<int64_t, StoreError> palette_color() {
    if (!task_count_) {
      TOLVA_TRY(n, count_tasks(db_));
      task_count_ = n;
    }
    return int64_t{task_palette[static_cast<uint64_t>(*task_count_) % task_palette.size()]};
  }

  // Inserts the task after every task of its project.
  Result<void, StoreError> insert(int64_t project_id, const std::string& name, int64_t color,
                                  bool archived) {
    TOLVA_TRY(next, next_position(project_id));
    const int64_t flag = archived ? 1 : 0;
    TOLVA_RETURN_IF_ERROR(next
                              ? execute(db_, kInsertTaskAtSql, project_id, name, color, flag, *next)
                              : execute(db_, kInsertTaskSql, project_id, name, color, flag));
    if (task_count_) ++*task_count_;
    // One past the largest integer the engine would turn into a real number.
    std::optional<int64_t>& kept = next_.at(project_id);
    if (kept) kept = *kept == INT64_MAX ? std::nullopt : std::optional<int64_t>(*kept + 1);
    return {};
  }

 private:
  // One past the project's largest position, or none where only the engine's
  // own arithmetic gives the same value (a position that is not an integer,
  // or the largest one).
  Result<std::optional<int64_t>, StoreError> next_position(int64_t project_id) {
    if (auto known = next_.find(project_id); known != next_.end()) return known->second;
    auto read = guarded([&]() -> Result<std::optional<int64_t>, StoreError> {
      SQLite::Statement s(db_, kLastPositionSql);
      bind_all(s, project_id);
      if (!s.executeStep() || s.getColumn(0).isNull()) return std::optional<int64_t>(0);
      if (s.getColumn(0).getType() != SQLite::INTEGER) return std::optional<int64_t>();
      const int64_t last = s.getColumn(0).getInt64();
      if (last == INT64_MAX) return std::optional<int64_t>();
      return std::optional<int64_t>(last + 1);
    });
    if (!read) return read;
    next_.emplace(project_id, *read);
    return *read;
  }

  const Connection& db_;
  std::optional<int64_t> task_count_;
  std::unordered_map<int64_t, std::optional<int64_t>> next_;
};

// What an entry is compared by beside its start: all of it, exactly (a
// description byte for byte, no end equal to no end, no task to no task).
struct EntryKey {
  std::optional<int64_t> end;
  std::optional<int64_t> task;
  std::string description;
  friend bool operator<(const EntryKey& a, const EntryKey& b) {
    return std::tie(a.end, a.task, a.description) < std::tie(b.end, b.task, b.description);
  }
};

// The keys of the stored entries that start at one instant, read when the
// import reaches that start and kept up to date with what it inserts. Asked
// row by row instead, the database would walk every entry of that start for
// each source row: a source whose entries share one start took time with the
// square of its size. A sorted set: a crafted source cannot make it slow.
class SameStart {
 public:
  explicit SameStart(SQLite::Statement& read) : read_(read) {}

  // Whether an entry with this start and key is stored.
  Result<bool, StoreError> holds(int64_t start, const EntryKey& key) {
    if (start_ != start) {
      TOLVA_RETURN_IF_ERROR(load(start));
    }
    return keys_.count(key) != 0;
  }

  // An entry of the start last asked about has been stored.
  void add(EntryKey key) { keys_.insert(std::move(key)); }

 private:
  Result<void, StoreError> load(int64_t start) {
    keys_.clear();
    start_.reset();
    TOLVA_RETURN_IF_ERROR(guarded([&] {
      read_.reset();
      bind_all(read_, start);
      while (read_.executeStep()) {
        std::optional<EntryKey> key = stored_key();
        if (key) keys_.insert(std::move(*key));
      }
    }));
    start_ = start;
    return {};
  }

  // What the row reader refuses (a value of another type, which only another
  // program can have written, or text that is not UTF-8) equals no entry of
  // the source, which is read the same way.
  std::optional<EntryKey> stored_key() const {
    auto end = column_opt_i64(read_, 0, "end_ts");
    auto task = column_opt_i64(read_, 1, "task_id");
    auto description = column_text(read_, 2, "description");
    if (!end || !task || !description) return {};
    return EntryKey{*end, *task, std::move(*description)};
  }

  SQLite::Statement& read_;
  std::optional<int64_t> start_;
  std::set<EntryKey> keys_;
};

}  // namespace

std::filesystem::path previous_tracker_db_path(const EnvLookup& env,
                                               const AccountHome& account_home) {
  return user_data_dir(env, account_home) / "tracker" / "tracker.db";
}

std::filesystem::path previous_tracker_db_path() {
  return user_data_dir() / "tracker" / "tracker.db";
}

bool apply_db_config(sqlite3* db, int op, int value) {
  int in_force = -1;
  return sqlite3_db_config(db, op, value, &in_force) == SQLITE_OK && in_force == value;
}

Result<std::unique_ptr<SQLite::Database>, StoreError> open_import_source(
    const std::filesystem::path& path, const SourceProtection& protect) {
  const std::string& name = path.native();
  // SQLite would read a NUL as the end of the name and open another file.
  if (name.empty() || name.find('\0') != std::string::npos) return make_err(cannot_open());
  // Opening a named pipe would block the program until a writer appears;
  // only a regular file (also through a link) can hold a database.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return make_err(cannot_open());
  try {
    auto db =
        std::make_unique<SQLite::Database>(name, SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
    sqlite3* h = db->getHandle();
    sqlite3_extended_result_codes(h, 1);
    // The file comes from elsewhere: its schema gets no say in what runs.
    // Without any one of these it is not read at all.
    for (const auto& [op, value] :
         {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}}) {
      if (!protect(h, op, value)) return make_err(StoreError::message("error.source_unsafe"));
    }
    return db;
  } catch (const std::exception&) {
    return make_err(cannot_open());
  }
}

Result<bool, StoreError> column_exists(const SQLite::Database& source, const std::string& table,
                                       const std::string& column) {
  return guarded([&]() -> Result<bool, StoreError> {
    SQLite::Statement s(source, kColumnExistsSql);
    bind_all(s, table, column);
    if (!s.executeStep()) return false;
    TOLVA_TRY(v, column_i64(s, 0, "exists"));
    return v != 0;
  });
}

Result<std::string, StoreError> import_archived_column(const SQLite::Database& source) {
  return optional_column(source, "tasks", "archived");
}

Result<std::optional<int64_t>, StoreError> find_project_by_name(const Connection& db,
                                                                const std::string& name) {
  return query_one_i64(db, kFindProjectSql, name);
}

Result<std::optional<int64_t>, StoreError> find_task_by_name(const Connection& db,
                                                             int64_t project_id,
                                                             const std::string& name) {
  return query_one_i64(db, kFindTaskSql, project_id, name);
}

Result<int64_t, StoreError> count_tasks(const Connection& db) {
  TOLVA_TRY(v, query_one_i64(db, kCountTasksSql));
  return v.value_or(0);
}

Result<bool, StoreError> has_running_entry(const Connection& db) {
  return query_exists(db, kRunningSql);
}

Result<ImportedTask, StoreError> map_import_task_row(const SQLite::Statement& row) {
  TOLVA_TRY(id, column_i64(row, 0, "id"));
  TOLVA_TRY(project_id, column_i64(row, 1, "project_id"));
  TOLVA_TRY(name, column_text(row, 2, "name"));
  TOLVA_TRY(color, column_i64(row, 3, "color"));
  TOLVA_TRY(archived, column_bool(row, 4, "archived"));
  return ImportedTask{id, project_id, std::move(name), color, archived};
}

namespace {

using IdMap = std::unordered_map<int64_t, int64_t>;  // source id -> the program's id

// The open source and its projects and tasks, read before anything is written.
struct Source {
  std::unique_ptr<SQLite::Database> db;
  std::vector<Project> projects;
  std::vector<ImportedTask> tasks;
};

Result<Source, StoreError> read_source(const std::filesystem::path& path) {
  TOLVA_TRY(db, open_import_source(path));
  const SQLite::Database& source = *db;
  const std::pair<const char*, const char*> required[] = {
      {"projects", "name"}, {"tasks", "project_id"}, {"entries", "start_ts"}};
  for (const auto& [table, column] : required) {
    TOLVA_TRY(has, as_source_result(column_exists(source, table, column)));
    if (!has) return make_err(not_tracker());
  }
  TOLVA_TRY(color_expr, optional_column(source, "tasks", "color"));
  TOLVA_TRY(project_archived_expr, optional_column(source, "projects", "archived"));
  const std::string projects_sql =
      "SELECT id, name, " + project_archived_expr + " FROM projects ORDER BY id";
  TOLVA_TRY(projects,
            as_source_result(query<Project>(source, projects_sql.c_str(), map_project_row)));
  TOLVA_TRY(task_archived_expr, import_archived_column(source));
  const std::string tasks_sql = "SELECT id, project_id, name, " + color_expr + ", " +
                                task_archived_expr + " FROM tasks ORDER BY id";
  TOLVA_TRY(tasks,
            as_source_result(query<ImportedTask>(source, tasks_sql.c_str(), map_import_task_row)));
  return Source{std::move(db), std::move(projects), std::move(tasks)};
}

// A source name as the program keeps it: no name holds a control character.
// Tabs and line breaks part words, so each run of them becomes one space; the
// other control characters are dropped. Then the name is trimmed.
std::string imported_name(std::string_view name) {
  std::string spaced;
  spaced.reserve(name.size());
  bool in_break = false;
  for (size_t i = 0; i < name.size(); ++i) {
    // U+0085 (NEL) is these two bytes wherever they stand in valid UTF-8.
    const bool nel = name.substr(i, 2) == "\xc2\x85";
    if (nel || (name[i] >= '\t' && name[i] <= '\r')) {
      if (!in_break) spaced += ' ';
      in_break = true;
      if (nel) ++i;
      continue;
    }
    in_break = false;
    spaced += name[i];
  }
  return trim_whitespace(without_control_characters(spaced));
}

// A project of the same name takes the source's in; the others are created.
Result<IdMap, StoreError> merge_projects(Connection& db, const std::vector<Project>& projects,
                                         ImportSummary& summary) {
  IdMap ids;
  for (const Project& p : projects) {
    std::string name = imported_name(p.name);
    if (shows_nothing(name)) continue;
    TOLVA_TRY(found, find_project_by_name(db, name));
    if (found) {
      ids[p.id] = *found;
      continue;
    }
    TOLVA_RETURN_IF_ERROR(execute(db, kInsertProjectSql, name, int64_t{p.archived ? 1 : 0}));
    ++summary.projects;
    ids[p.id] = db.getLastInsertRowid();
  }
  return ids;
}

// Tasks of projects taken over; one of the same name in its project takes
// the source's in, the others are created after the project's tasks.
Result<IdMap, StoreError> merge_tasks(Connection& db, const std::vector<ImportedTask>& tasks,
                                      const IdMap& project_ids, ImportSummary& summary) {
  IdMap ids;
  TaskPlacement placement(db);
  for (const ImportedTask& t : tasks) {
    auto project = project_ids.find(t.project_id);
    if (project == project_ids.end()) continue;
    std::string name = imported_name(t.name);
    if (shows_nothing(name)) continue;
    TOLVA_TRY(found, find_task_by_name(db, project->second, name));
    if (found) {
      ids[t.id] = *found;
      continue;
    }
    int64_t color = static_cast<int64_t>(static_cast<uint64_t>(t.color) & 0xffffffffu);
    if (t.color == 0) {
      TOLVA_TRY(palette, placement.palette_color());
      color = palette;
    }
    TOLVA_RETURN_IF_ERROR(placement.insert(project->second, name, color, t.archived));
    ++summary.tasks;
    ids[t.id] = db.getLastInsertRowid();
  }
  return ids;
}

// Every source entry in the order of its start, but for those that end
// before they start or at an instant the clock cannot show, equal an entry
// already there, or would be a second running entry.
Result<void, StoreError> copy_entries(Connection& db, const SQLite::Database& source,
                                      const IdMap& task_ids, ImportSummary& summary) {
  std::unique_ptr<SQLite::Statement> rows;
  try {
    rows = std::make_unique<SQLite::Statement>(source, kEntriesSql);
  } catch (const std::exception& e) {
    return make_err(source_error(e));
  }
  std::unique_ptr<SQLite::Statement> same_start_rows;
  std::unique_ptr<SQLite::Statement> insert;
  TOLVA_RETURN_IF_ERROR(guarded([&] {
    same_start_rows = std::make_unique<SQLite::Statement>(db, kSameStartSql);
    insert = std::make_unique<SQLite::Statement>(db, kInsertEntrySql);
  }));
  SameStart stored(*same_start_rows);

  while (true) {
    bool has_row = false;
    try {
      has_row = rows->executeStep();
    } catch (const std::exception& e) {
      return make_err(source_error(e));
    }
    if (!has_row) break;
    auto description = column_text(*rows, 0, "description");
    auto source_task = column_opt_i64(*rows, 1, "task_id");
    auto start = column_i64(*rows, 2, "start_ts");
    auto end = column_opt_i64(*rows, 3, "end_ts");
    if (!description || !source_task || !start || !end) return make_err(not_tracker());

    std::optional<int64_t> task;
    if (*source_task) {
      auto mapped = task_ids.find(**source_task);
      if (mapped != task_ids.end()) task = mapped->second;
    }
    // An instant the clock cannot show would be drawn as another one.
    if ((*end && **end < *start) || !is_shown_ts(*start) || (*end && !is_shown_ts(**end))) {
      ++summary.skipped;
      continue;
    }
    EntryKey key{*end, task, std::move(*description)};
    TOLVA_TRY(is_duplicate, stored.holds(*start, key));
    if (is_duplicate) {
      ++summary.duplicates;
      continue;
    }
    if (!*end) {
      TOLVA_TRY(running, has_running_entry(db));
      if (running) {
        ++summary.skipped;
        continue;
      }
    }
    TOLVA_RETURN_IF_ERROR(guarded([&] {
      insert->reset();
      bind_all(*insert, key.description, key.task, *start, key.end);
      insert->exec();
    }));
    stored.add(std::move(key));
    ++summary.entries;
  }
  return {};
}

}  // namespace

Result<ImportSummary, StoreError> import_into(Connection& db, const std::filesystem::path& path) {
  TOLVA_TRY(source, read_source(path));
  // From here every write is undone by the transaction's destructor unless
  // the commit succeeds.
  TOLVA_TRY(tx, Transaction::begin(db));
  ImportSummary summary;
  TOLVA_TRY(project_ids, merge_projects(db, source.projects, summary));
  TOLVA_TRY(task_ids, merge_tasks(db, source.tasks, project_ids, summary));
  TOLVA_RETURN_IF_ERROR(copy_entries(db, *source.db, task_ids, summary));
  TOLVA_RETURN_IF_ERROR(tx.commit());
  return summary;
}

std::string import_summary_text(const ImportSummary& summary) {
  std::string entries = translate_count("import.entries", summary.entries);
  std::string tasks = translate_count("import.tasks", summary.tasks);
  std::string projects = translate_count("import.projects", summary.projects);
  std::string text = translate_key(
      "import.summary", {{"entries", entries}, {"tasks", tasks}, {"projects", projects}});
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + string at -O3.
  if (summary.duplicates != 0) {
    text += ' ';
    text += translate_count("import.duplicates", summary.duplicates);
  }
  if (summary.skipped != 0) {
    text += ' ';
    text += translate_count("import.skipped", summary.skipped);
  }
  return text;
}

Result<ImportSummary, StoreError> Tracker::import_tracker_database(
    const std::filesystem::path& path) {
  NotifyGuard notify_at_end(*this);
  TOLVA_TRY(imported, import_into(connection, path));
  TOLVA_RETURN_IF_ERROR(reload_after({}));
  return imported;
}

Result<std::string, StoreError> run_import(Tracker& tracker, const std::filesystem::path& path) {
  TOLVA_TRY(summary, tracker.import_tracker_database(path));
  return import_summary_text(summary);
}

}  // namespace tolva

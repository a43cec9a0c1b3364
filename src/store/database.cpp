#include "store/database.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <iterator>
#include <system_error>
#include <vector>

#include "store/rows.h"

namespace tolva {

namespace {

std::optional<std::string> passwd_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  while (true) {
    int rc = getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found);
    if (rc == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr) return std::nullopt;
    return std::string(found->pw_dir);
  }
}

bool non_empty(const char* v) { return v != nullptr && v[0] != '\0'; }

// Where the file at `path` would be created: the path itself, or, when it is
// a link (or a chain of them) to nothing yet, the name the last link holds.
// None when something is there already or the links cannot be read.
std::optional<std::string> missing_file_at(std::string path) {
  constexpr int kMostLinks = 40;  // as many as the kernel follows
  for (int i = 0; i <= kMostLinks; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return std::nullopt;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return std::nullopt;
    std::filesystem::path next(std::string(target, static_cast<size_t>(n)));
    if (next.is_relative()) next = std::filesystem::path(path).parent_path() / next;
    path = next.native();
  }
  return std::nullopt;
}

// SQLite would create the file 0644 less the umask and give its journal, -wal
// and -shm files the same bits; made owner-only here first, they all are,
// also where a link leads to a file not made yet (the engine follows the link
// and keeps its journals beside the file). A file that exists keeps its mode,
// and names SQLite reads otherwise (URIs, ":memory:") are left to it.
void create_private_file(const std::string& native) {
  if (native.empty() || native == ":memory:" || native.rfind("file:", 0) == 0) return;
  const std::optional<std::string> missing = missing_file_at(native);
  if (!missing) return;
  // O_EXCL: a link put there meanwhile is not followed, a file made meanwhile
  // not taken over.
  int fd = ::open(missing->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return;  // it exists, or the open reports why it cannot be made
  // The umask may have taken bits from the owner too.
  (void)::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace

std::error_code create_private_folders(const std::filesystem::path& folder) {
  // The missing folders, deepest first.
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) break;
    if (errno != ENOENT) return {errno, std::system_category()};
    missing.push_back(p);
    if (p.parent_path() == p) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;  // made meanwhile: its mode is not ours to set
      return {errno, std::system_category()};
    }
    // The umask may have taken bits from the owner too.
    (void)::chmod(it->c_str(), 0700);
  }
  return {};
}

std::filesystem::path user_data_dir(const EnvLookup& env, const AccountHome& account_home) {
  const char* xdg = env("XDG_DATA_HOME");
  if (non_empty(xdg) && xdg[0] == '/') return std::filesystem::path(xdg);
  const char* home = env("HOME");
  if (non_empty(home)) return std::filesystem::path(home) / ".local" / "share";
  if (auto h = account_home(); h && !h->empty()) {
    return std::filesystem::path(*h) / ".local" / "share";
  }
  return std::filesystem::path(".");
}

std::filesystem::path user_data_dir() {
  return user_data_dir([](const char* name) { return static_cast<const char*>(getenv(name)); },
                       passwd_home);
}

std::filesystem::path database_path(const EnvLookup& env, const AccountHome& account_home) {
  return user_data_dir(env, account_home) / "tolva" / "tolva.db";
}

std::filesystem::path database_path() { return user_data_dir() / "tolva" / "tolva.db"; }

// The scripts are stored as written; each applies entirely or not at all.
const std::array<const char*, 5> migration_scripts = {
    R"sql(BEGIN;
CREATE TABLE project (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(name)) > 0),
  color INTEGER NOT NULL,
  archived INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE entry (
  id INTEGER PRIMARY KEY,
  description TEXT NOT NULL DEFAULT '',
  project_id INTEGER REFERENCES project(id) ON DELETE SET NULL,
  start_ts INTEGER NOT NULL,
  end_ts INTEGER CHECK (end_ts IS NULL OR end_ts >= start_ts)
);
CREATE INDEX entry_start ON entry(start_ts);
CREATE INDEX entry_project ON entry(project_id);
-- The invariant behind the timer: only one entry has no end.
CREATE UNIQUE INDEX entry_one_running ON entry((1)) WHERE end_ts IS NULL;
CREATE TABLE setting (key TEXT PRIMARY KEY, value TEXT NOT NULL);
PRAGMA user_version = 1;
COMMIT;
)sql",
    R"sql(BEGIN;
CREATE TABLE task (
  id INTEGER PRIMARY KEY,
  project_id INTEGER NOT NULL REFERENCES project(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE CHECK (length(trim(name)) > 0),
  archived INTEGER NOT NULL DEFAULT 0,
  UNIQUE (project_id, name)
);
CREATE INDEX task_project ON task(project_id);
INSERT INTO task (project_id, name) SELECT DISTINCT project_id, 'General' FROM entry WHERE project_id IS NOT NULL;
CREATE TABLE entry_v2 (
  id INTEGER PRIMARY KEY,
  description TEXT NOT NULL DEFAULT '',
  task_id INTEGER REFERENCES task(id) ON DELETE SET NULL,
  start_ts INTEGER NOT NULL,
  end_ts INTEGER CHECK (end_ts IS NULL OR end_ts >= start_ts)
);
INSERT INTO entry_v2 (id, description, task_id, start_ts, end_ts) SELECT e.id, e.description, t.id, e.start_ts, e.end_ts FROM entry e LEFT JOIN task t ON t.project_id = e.project_id AND t.name = 'General';
DROP TABLE entry;
ALTER TABLE entry_v2 RENAME TO entry;
CREATE INDEX entry_start ON entry(start_ts);
CREATE INDEX entry_task ON entry(task_id);
CREATE UNIQUE INDEX entry_one_running ON entry((1)) WHERE end_ts IS NULL;
PRAGMA user_version = 2;
COMMIT;
)sql",
    R"sql(BEGIN;
ALTER TABLE task ADD COLUMN position INTEGER NOT NULL DEFAULT 0;
UPDATE task SET position = (SELECT COUNT(*) FROM task other WHERE other.project_id = task.project_id AND (other.name < task.name OR (other.name = task.name AND other.id < task.id)));
PRAGMA user_version = 3;
COMMIT;
)sql",
    R"sql(BEGIN;
ALTER TABLE task ADD COLUMN color INTEGER NOT NULL DEFAULT 0;
UPDATE task SET color = (SELECT color FROM project WHERE project.id = task.project_id);
ALTER TABLE project DROP COLUMN color;
PRAGMA user_version = 4;
COMMIT;
)sql",
    R"sql(BEGIN;
-- What was written about a week, keyed by the day it starts on (ISO date).
CREATE TABLE note (week_start TEXT PRIMARY KEY, body TEXT NOT NULL);
PRAGMA user_version = 5;
COMMIT;
)sql",
};

Result<int64_t, StoreError> read_user_version(Connection& db) {
  return guarded([&]() -> Result<int64_t, StoreError> {
    SQLite::Statement s(db, "PRAGMA user_version");
    if (!s.executeStep()) return make_err(StoreError::database("user_version returned no row"));
    return column_i64(s, 0, "user_version");
  });
}

Result<void, StoreError> run_migrations(Connection& db, int64_t version) {
  size_t first = version <= 0 ? 0 : static_cast<size_t>(std::min<int64_t>(version, kSchemaVersion));
  for (size_t i = first; i < migration_scripts.size(); ++i) {
    char* errmsg = nullptr;
    int rc = sqlite3_exec(db.getHandle(), migration_scripts[i], nullptr, nullptr, &errmsg);
    if (rc != SQLITE_OK) {
      std::string message = errmsg ? errmsg : sqlite3_errstr(rc);
      sqlite3_free(errmsg);
      int code = sqlite3_extended_errcode(db.getHandle());
      // The failed script's BEGIN is still open: discard it so nothing of it remains.
      if (sqlite3_get_autocommit(db.getHandle()) == 0) {
        sqlite3_exec(db.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
      }
      return make_err(store_error_from_sqlite(code, std::move(message)));
    }
  }
  return {};
}

namespace {

// What is left of the open's one wait for a locked file.
struct BusyBudget {
  int left_ms = kBusyTimeoutMs;
  const std::function<void(int)>* sleep = nullptr;
};

// The engine calls this each time a statement finds the file locked; `count`
// starts at 0 for every new lock. The steps grow as the engine's own do.
int wait_within_budget(void* arg, int count) {
  static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  auto* budget = static_cast<BusyBudget*>(arg);
  if (budget->left_ms <= 0) return 0;
  const int last = static_cast<int>(std::size(kSteps)) - 1;
  const int step = std::min(budget->left_ms, kSteps[std::min(count, last)]);
  if (*budget->sleep) {
    (*budget->sleep)(step);
  } else {
    sqlite3_sleep(step);
  }
  budget->left_ms -= step;
  return 1;
}

Result<void, StoreError> prepare_schema(Connection& db, const OpenOptions& options) {
  TOLVA_RETURN_IF_ERROR(guarded([&] { db.exec("PRAGMA foreign_keys = 1"); }));
  // The version comes before any write, so a file that turns out not to fit
  // has not been changed.
  TOLVA_TRY(version, read_user_version(db));
  TOLVA_RETURN_IF_ERROR(run_migrations(db, version));
  if (options.write_ahead_log) enable_write_ahead_log(db);
  return {};
}

}  // namespace

void enable_write_ahead_log(Connection& db) {
  // Without WAL the file keeps its previous journal mode.
  db.tryExec("PRAGMA journal_mode = 'WAL'");
}

bool is_read_only(const Connection& db) { return sqlite3_db_readonly(db.getHandle(), "main") == 1; }

Result<Connection, StoreError> open_database(const std::filesystem::path& path,
                                             const OpenOptions& options) {
  const std::string& native = path.native();
  // c_str() would cut the path at the NUL and open some other file.
  if (native.find('\0') != std::string::npos) {
    return make_err(StoreError::database(
        "unable to open database file: the path contains a NUL byte", SQLITE_CANTOPEN));
  }
  if (path.has_parent_path()) {
    (void)create_private_folders(path.parent_path());  // the open reports a failure
  }
  create_private_file(native);
  auto opened = guarded([&]() -> Result<Connection, StoreError> {
    Connection db(native, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI |
                              SQLite::OPEN_NOMUTEX);
    sqlite3_extended_result_codes(db.getHandle(), 1);
    return db;
  });
  if (!opened) return opened;
  Connection db = std::move(opened).value();
  // Each statement would otherwise wait the whole time-out by itself.
  BusyBudget budget;
  budget.sleep = &options.sleep;
  sqlite3_busy_handler(db.getHandle(), &wait_within_budget, &budget);
  auto prepared = prepare_schema(db, options);
  db.setBusyTimeout(kBusyTimeoutMs);
  TOLVA_RETURN_IF_ERROR(std::move(prepared));
  return db;
}

}  // namespace tolva

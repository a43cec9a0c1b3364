/*
 * Carries out the Tracker's writes to entries, projects and tasks. Each method first opens a
 * NotifyGuard that lives until it returns, checks its input, runs one SQL text through execute,
 * and hands the outcome to reload_after so the Tracker's loaded lists follow the database. Names
 * pass through checked_name. An edit that leaves the end open goes through update_seen_running in
 * its own transaction. save_entry_in_tracker picks update or add for the entry form.
 */
#include "tracker/editing.h"

#include "store/rows.h"
#include "store/transaction.h"
#include "util/text.h"

namespace tolva {

namespace {

constexpr const char* kAddEntrySql =
    "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kUpdateEntrySql =
    "UPDATE entry SET description = ?1, task_id = ?2, start_ts = ?3, end_ts = ?4 WHERE id = ?5";
constexpr const char* kStoredEndSql = "SELECT end_ts FROM entry WHERE id = ?1";
constexpr const char* kKeepEndSql = "UPDATE entry SET end_ts = ?1 WHERE id = ?2";
constexpr const char* kDeleteEntrySql = "DELETE FROM entry WHERE id = ?1";
constexpr const char* kAddProjectSql = "INSERT INTO project (name) VALUES (?1)";
constexpr const char* kUpdateProjectSql =
    "UPDATE project SET name = ?1, archived = ?2 WHERE id = ?3";
constexpr const char* kDeleteProjectSql = "DELETE FROM project WHERE id = ?1";
// The new task goes last in its project: one past the largest position, or 0 in a project with no
// tasks (positions 0, 1, 2 give 3).
constexpr const char* kAddTaskSql =
    "INSERT INTO task (project_id, name, color, position)\n"
    "  VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(position) + 1, 0) FROM task WHERE project_id = "
    "?1))";
// In an UPDATE the right-hand project_id is still the row's old value. A task that stays in its
// project keeps its position; one moved elsewhere goes last there, computed as in kAddTaskSql.
constexpr const char* kUpdateTaskSql =
    "UPDATE task SET project_id = ?1, name = ?2, color = ?3, archived = ?4,\n"
    "  position = CASE WHEN project_id = ?1 THEN position\n"
    "  ELSE (SELECT COALESCE(MAX(position) + 1, 0) FROM task WHERE project_id = ?1) END\n"
    "  WHERE id = ?5";
constexpr const char* kDeleteTaskSql = "DELETE FROM task WHERE id = ?1";

// Keeps only the error; the count of changed rows is dropped, so a statement that matched no row
// still succeeds.
Result<void, StoreError> done(const Result<int, StoreError>& r) {
  TOLVA_RETURN_IF_ERROR(r);
  return {};
}

Result<void, StoreError> message(const char* key) { return make_err(StoreError::message(key)); }

// archived is stored as the integer 0 or 1.
int64_t flag(bool b) { return b ? 1 : 0; }

// A name trimmed; `blank_key` when it then shows nothing, "error.name_control"
// when it holds a control character. The name stored already (`stored`)
// passes as it is: taken before these rules, it must not keep its project or
// task from being archived or restored.
Result<std::string, StoreError> checked_name(std::string_view name, const char* blank_key,
                                             const std::string* stored = nullptr) {
  std::string trimmed = trim_whitespace(name);
  // An empty result never takes the stored-name shortcut, so it always reaches the blank check.
  if (stored && trimmed == *stored && !trimmed.empty()) return trimmed;
  if (shows_nothing(trimmed)) return make_err(StoreError::message(blank_key));
  if (has_control_character(trimmed)) return make_err(StoreError::message("error.name_control"));
  // Any further rule of invalid_text_error, with the field called "name", is returned as that
  // error.
  if (auto bad = invalid_text_error(trimmed, "name")) return make_err(*bad);
  return trimmed;
}

// Linear search of the loaded rows. The pointer stays valid only while those rows are not
// reloaded. nullptr, meaning an id not loaded, makes every rule apply.
template <class Row>
const std::string* stored_name(const std::vector<Row>& rows, int64_t id) {
  for (const Row& row : rows)
    if (row.id == id) return &row.name;
  return nullptr;
}

// The id of the row just inserted, once the Tracker has reloaded.
Result<int64_t, StoreError> new_row_id(Tracker& tracker, const Result<int, StoreError>& inserted) {
  // A failed insert returns here, before any reload and without reading an id.
  TOLVA_RETURN_IF_ERROR(inserted);
  const int64_t id = tracker.connection.getLastInsertRowid();
  TOLVA_RETURN_IF_ERROR(tracker.reload_after({}));
  return id;
}

// An edit without an end comes from a caller that saw the entry running; it
// may have ended since, written by another program. Its end is kept. The edit
// itself runs first as it always did, so that a second running entry is
// still refused by the database.
Result<void, StoreError> update_seen_running(Connection& db, const Entry& entry,
                                             const std::string& description) {
  TOLVA_TRY(tx, Transaction::begin(db));
  // No stored row gives no end: the update below then changes nothing, and nothing else is
  // written.
  TOLVA_TRY(stored, guarded([&]() -> Result<std::optional<int64_t>, StoreError> {
              SQLite::Statement s(db, kStoredEndSql);
              bind_all(s, entry.id);
              if (!s.executeStep()) return std::optional<int64_t>();
              return column_opt_i64(s, 0, "end_ts");
            }));
  TOLVA_RETURN_IF_ERROR(execute(db, kUpdateEntrySql, description, entry.task_id, entry.start_ts,
                                std::optional<int64_t>(), entry.id));
  // Example: the caller saw entry 7 running from 100, and another program ended it at 160. The
  // update writes a NULL end, and this puts 160 back.
  if (const std::optional<int64_t> end = stored) {
    // An end now before the edited start is refused. Returning drops tx, whose destructor rolls
    // the update back.
    if (*end < entry.start_ts) return make_err(StoreError::message("error.end_before_start"));
    TOLVA_RETURN_IF_ERROR(execute(db, kKeepEndSql, *end, entry.id));
  }
  return tx.commit();
}

}  // namespace

Result<void, StoreError> Tracker::add_entry(std::string_view description,
                                            std::optional<int64_t> task_id, int64_t start,
                                            int64_t end) {
  NotifyGuard notify_at_end(*this);
  // An end equal to the start is allowed.
  if (end < start) return message("error.end_before_start");
  if (auto bad = invalid_text_error(description, "description")) return make_err(*bad);
  // The description is checked as given, then stored trimmed.
  return reload_after(
      done(execute(connection, kAddEntrySql, trim_whitespace(description), task_id, start, end)));
}

Result<void, StoreError> Tracker::update_entry(const Entry& entry) {
  NotifyGuard notify_at_end(*this);
  if (entry.end_ts && *entry.end_ts < entry.start_ts) return message("error.end_before_start");
  if (auto bad = invalid_text_error(entry.description, "description")) return make_err(*bad);
  const std::string description = trim_whitespace(entry.description);
  // No end: the caller last saw the entry running, so an end written meanwhile must survive.
  if (!entry.end_ts) return reload_after(update_seen_running(connection, entry, description));
  return reload_after(done(execute(connection, kUpdateEntrySql, description, entry.task_id,
                                   entry.start_ts, entry.end_ts, entry.id)));
}

Result<void, StoreError> Tracker::delete_entry(int64_t id) {
  NotifyGuard notify_at_end(*this);
  return reload_after(done(execute(connection, kDeleteEntrySql, id)));
}

Result<int64_t, StoreError> Tracker::add_project(std::string_view name) {
  NotifyGuard notify_at_end(*this);
  TOLVA_TRY(trimmed, checked_name(name, "error.project_needs_name"));
  return new_row_id(*this, execute(connection, kAddProjectSql, trimmed));
}

Result<void, StoreError> Tracker::update_project(const Project& project) {
  NotifyGuard notify_at_end(*this);
  // The project's loaded name lets an unchanged name pass, so archiving still works for a name the
  // rules now refuse.
  TOLVA_TRY(trimmed, checked_name(project.name, "error.project_needs_name",
                                  stored_name(projects, project.id)));
  return reload_after(
      done(execute(connection, kUpdateProjectSql, trimmed, flag(project.archived), project.id)));
}

Result<void, StoreError> Tracker::delete_project(int64_t id) {
  NotifyGuard notify_at_end(*this);
  return reload_after(done(execute(connection, kDeleteProjectSql, id)));
}

Result<int64_t, StoreError> Tracker::add_task(int64_t project_id, std::string_view name,
                                              uint32_t color) {
  NotifyGuard notify_at_end(*this);
  TOLVA_TRY(trimmed, checked_name(name, "error.task_needs_name"));
  // The uint32_t colour widens to int64_t without change of value.
  return new_row_id(*this, execute(connection, kAddTaskSql, project_id, trimmed, int64_t{color}));
}

Result<void, StoreError> Tracker::update_task(const Task& task) {
  NotifyGuard notify_at_end(*this);
  TOLVA_TRY(trimmed, checked_name(task.name, "error.task_needs_name", stored_name(tasks, task.id)));
  return reload_after(done(execute(connection, kUpdateTaskSql, task.project_id, trimmed,
                                   int64_t{task.color}, flag(task.archived), task.id)));
}

Result<void, StoreError> Tracker::delete_task(int64_t id) {
  NotifyGuard notify_at_end(*this);
  return reload_after(done(execute(connection, kDeleteTaskSql, id)));
}

Result<void, StoreError> save_entry_in_tracker(Tracker& tracker, std::string_view description,
                                               const std::optional<Entry>& edited, int64_t start,
                                               std::optional<int64_t> end,
                                               std::optional<int64_t> task_id) {
  if (edited) {
    Entry entry;
    // Only the id comes from the edited entry; every other field is the form's, and any other
    // member of Entry keeps its default.
    entry.id = edited->id;
    entry.description = std::string(description);
    entry.task_id = task_id;
    entry.start_ts = start;
    entry.end_ts = end;
    return tracker.update_entry(entry);
  }
  if (!end) {
    // Adding never starts a timer: only start_entry may open a running entry.
    Tracker::NotifyGuard notify_at_end(tracker);
    return make_err(StoreError::message("entry.pick_time"));
  }
  // In add mode end is present here, so the entry is created already ended.
  return tracker.add_entry(description, task_id, start, *end);
}

}  // namespace tolva

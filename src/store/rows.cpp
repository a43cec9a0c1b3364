/*
 * Reads single columns of a stepped statement strictly by their SQLite storage type, and fails
 * with a StoreError naming the column instead of converting a value. Each record mapper reads its
 * fields in column order through TOLVA_TRY, so the first bad column ends the mapping and later
 * columns are never read. column_bool and column_color build on column_i64 and add their own rule.
 * invalid_text_error applies the same UTF-8 check that column_text uses on reads.
 */
#include "store/rows.h"

#include <sqlite3.h>

#include <string>

#include "util/text.h"

namespace tolva {

namespace {

// Names a storage type for error messages; a code outside the five SQLite types reads "unknown".
const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "integer";
    case SQLITE_FLOAT:
      return "real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "blob";
    case SQLITE_NULL:
      return "NULL";
  }
  return "unknown";
}

// Builds messages such as "column end_ts: expected integer or NULL, found text" from the wanted
// and found types.
StoreError type_error(const char* name, const char* wanted, int got) {
  return StoreError::database(std::string("column ") + name + ": expected " + wanted + ", found " +
                              type_name(got));
}

StoreError column_count_error(const char* name) {
  return StoreError::database(std::string("column ") + name + ": missing from the result row");
}

}  // namespace

Result<int64_t, StoreError> column_i64(const SQLite::Statement& row, int index, const char* name) {
  // Checked first, so an index past the row's last column becomes a StoreError naming the column.
  if (index >= row.getColumnCount()) return make_err(column_count_error(name));
  auto col = row.getColumn(index);
  int type = col.getType();
  // Only the INTEGER storage type passes: a REAL 3.0 or the text '3' is refused, not converted.
  if (type != SQLITE_INTEGER) return make_err(type_error(name, "integer", type));
  return static_cast<int64_t>(col.getInt64());
}

Result<std::optional<int64_t>, StoreError> column_opt_i64(const SQLite::Statement& row, int index,
                                                          const char* name) {
  if (index >= row.getColumnCount()) return make_err(column_count_error(name));
  auto col = row.getColumn(index);
  int type = col.getType();
  // NULL is the one non-integer type accepted here, and it becomes an empty optional.
  if (type == SQLITE_NULL) return std::optional<int64_t>();
  if (type != SQLITE_INTEGER) return make_err(type_error(name, "integer or NULL", type));
  return std::optional<int64_t>(col.getInt64());
}

Result<std::string, StoreError> column_text(const SQLite::Statement& row, int index,
                                            const char* name) {
  if (index >= row.getColumnCount()) return make_err(column_count_error(name));
  auto col = row.getColumn(index);
  int type = col.getType();
  if (type != SQLITE_TEXT) return make_err(type_error(name, "text", type));
  std::string text = col.getString();
  // Invalid bytes fail the read here instead of reaching callers that expect UTF-8.
  if (!is_valid_utf8(text)) {
    return make_err(StoreError::database(std::string("column ") + name + ": invalid UTF-8"));
  }
  return text;
}

Result<bool, StoreError> column_bool(const SQLite::Statement& row, int index, const char* name) {
  TOLVA_TRY(v, column_i64(row, index, name));
  // Any nonzero integer is true, so 2 or -1 read as true; the text '1' still fails as not an
  // integer.
  return v != 0;
}

namespace {

Result<uint32_t, StoreError> column_color(const SQLite::Statement& row, int index) {
  TOLVA_TRY(v, column_i64(row, index, "color"));
  // 4294967295 is the largest uint32_t, so -1 or 4294967296 fails here instead of wrapping in the
  // cast below.
  if (v < 0 || v > 4294967295LL) {
    return make_err(StoreError::database("column color: value " + std::to_string(v) +
                                         " out of range for an unsigned 32-bit colour"));
  }
  return static_cast<uint32_t>(v);
}

}  // namespace

// The first failing column returns its error; the description is moved into the record, not
// copied.
Result<Entry, StoreError> map_entry_row(const SQLite::Statement& row) {
  TOLVA_TRY(id, column_i64(row, 0, "id"));
  TOLVA_TRY(description, column_text(row, 1, "description"));
  TOLVA_TRY(task_id, column_opt_i64(row, 2, "task_id"));
  TOLVA_TRY(start_ts, column_i64(row, 3, "start_ts"));
  TOLVA_TRY(end_ts, column_opt_i64(row, 4, "end_ts"));
  return Entry{id, std::move(description), task_id, start_ts, end_ts};
}

Result<Project, StoreError> map_project_row(const SQLite::Statement& row) {
  TOLVA_TRY(id, column_i64(row, 0, "id"));
  TOLVA_TRY(name, column_text(row, 1, "name"));
  TOLVA_TRY(archived, column_bool(row, 2, "archived"));
  return Project{id, std::move(name), archived};
}

Result<Task, StoreError> map_task_row(const SQLite::Statement& row) {
  TOLVA_TRY(id, column_i64(row, 0, "id"));
  TOLVA_TRY(project_id, column_i64(row, 1, "project_id"));
  TOLVA_TRY(name, column_text(row, 2, "name"));
  TOLVA_TRY(color, column_color(row, 3));
  TOLVA_TRY(archived, column_bool(row, 4, "archived"));
  return Task{id, project_id, std::move(name), color, archived};
}

Result<TaskTotal, StoreError> map_task_total_row(const SQLite::Statement& row) {
  // A NULL task_id is a total without a task; seconds must be stored as an integer, so a NULL or
  // real sum fails.
  TOLVA_TRY(task_id, column_opt_i64(row, 0, "task_id"));
  TOLVA_TRY(seconds, column_i64(row, 1, "seconds"));
  return TaskTotal{task_id, seconds};
}

Result<Suggestion, StoreError> map_suggestion_row(const SQLite::Statement& row) {
  TOLVA_TRY(description, column_text(row, 0, "description"));
  TOLVA_TRY(task_id, column_opt_i64(row, 1, "task_id"));
  return Suggestion{std::move(description), task_id};
}

// Only column 0 is read; any further columns in the row are ignored.
Result<std::string, StoreError> map_note_body_row(const SQLite::Statement& row) {
  return column_text(row, 0, "body");
}

// Returns nothing for valid text; otherwise an error such as "the description is not valid UTF-8",
// where `what` names the field.
std::optional<StoreError> invalid_text_error(std::string_view text, const char* what) {
  if (is_valid_utf8(text)) return std::nullopt;
  return StoreError::database(std::string("the ") + what + " is not valid UTF-8");
}

}  // namespace tolva

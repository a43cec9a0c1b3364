#pragma once
// Strict mapping of result rows to records, and small query helpers that turn
// every engine failure into a StoreError.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/records.h"
#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

// Each mapper reads the current row of a stepped statement whose columns are
// exactly, in order:
//   entry:      id, description, task_id, start_ts, end_ts
//   project:    id, name, archived
//   task:       id, project_id, name, color, archived
//   task total: task_id, seconds
//   suggestion: description, task_id
//   note body:  body
// A value of the wrong type, NULL where none is allowed, invalid UTF-8 or an
// out-of-range colour is an error naming the column; nothing is converted.
Result<Entry, StoreError> map_entry_row(const SQLite::Statement& row);
Result<Project, StoreError> map_project_row(const SQLite::Statement& row);
Result<Task, StoreError> map_task_row(const SQLite::Statement& row);
Result<TaskTotal, StoreError> map_task_total_row(const SQLite::Statement& row);
Result<Suggestion, StoreError> map_suggestion_row(const SQLite::Statement& row);
Result<std::string, StoreError> map_note_body_row(const SQLite::Statement& row);

// Single-column readers with the same rules.
Result<int64_t, StoreError> column_i64(const SQLite::Statement& row, int index, const char* name);
Result<std::optional<int64_t>, StoreError> column_opt_i64(const SQLite::Statement& row, int index,
                                                          const char* name);
Result<std::string, StoreError> column_text(const SQLite::Statement& row, int index,
                                            const char* name);
Result<bool, StoreError> column_bool(const SQLite::Statement& row, int index, const char* name);

// Text about to be written: invalid UTF-8 would fail every later read of its row,
// start-up included, so it is refused before it reaches the file.
std::optional<StoreError> invalid_text_error(std::string_view text, const char* what);

// Runs `fn` and turns any exception it throws into a StoreError. `fn` returns
// a Result<T, StoreError>, or void.
template <class F>
auto guarded(F&& fn) -> std::conditional_t<std::is_void_v<std::invoke_result_t<F>>,
                                           Result<void, StoreError>, std::invoke_result_t<F>> {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
      fn();
      return {};
    } else {
      return fn();
    }
  } catch (const SQLite::Exception& e) {
    return make_err(store_error_from_sqlite(e));
  } catch (const std::exception& e) {
    return make_err(StoreError::database(e.what()));
  }
}

// Steps the statement to the end, mapping every row; the first mapping error
// ends the query and no partial list is returned.
template <class T>
Result<std::vector<T>, StoreError> collect_rows(
    SQLite::Statement& stmt, Result<T, StoreError> (*map)(const SQLite::Statement&)) {
  return guarded([&]() -> Result<std::vector<T>, StoreError> {
    std::vector<T> out;
    while (stmt.executeStep()) {
      TOLVA_TRY(row, map(stmt));
      out.push_back(std::move(row));
    }
    return out;
  });
}

// Binds ?1 ... ?N in order: int64_t, std::optional<int64_t> (NULL when
// empty), std::string, const char*.
inline void bind_one(SQLite::Statement& s, int i, int64_t v) { s.bind(i, v); }
inline void bind_one(SQLite::Statement& s, int i, const std::string& v) { s.bind(i, v); }
inline void bind_one(SQLite::Statement& s, int i, const char* v) { s.bind(i, v); }
inline void bind_one(SQLite::Statement& s, int i, const std::optional<int64_t>& v) {
  if (v)
    s.bind(i, *v);
  else
    s.bind(i);
}
template <class... A>
void bind_all(SQLite::Statement& s, const A&... args) {
  int i = 0;
  (bind_one(s, ++i, args), ...);
}

// Prepares, binds and runs a statement that returns no rows; yields the
// number of changed rows.
template <class... A>
Result<int, StoreError> execute(const SQLite::Database& db, const char* sql, const A&... args) {
  return guarded([&]() -> Result<int, StoreError> {
    SQLite::Statement s(db, sql);
    bind_all(s, args...);
    return s.exec();
  });
}

// Prepares, binds and maps every row.
template <class T, class... A>
Result<std::vector<T>, StoreError> query(const SQLite::Database& db, const char* sql,
                                         Result<T, StoreError> (*map)(const SQLite::Statement&),
                                         const A&... args) {
  return guarded([&]() -> Result<std::vector<T>, StoreError> {
    SQLite::Statement s(db, sql);
    bind_all(s, args...);
    return collect_rows<T>(s, map);
  });
}

}  // namespace tolva

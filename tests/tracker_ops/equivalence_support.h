#pragma once
// Shared by the tests that hold the Tracker's caches against the statements.
#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "model/records.h"
#include "store/database.h"
#include "store/rows.h"

namespace tolva {
// Readable failures.
inline void PrintTo(const Entry& e, std::ostream* os) {
  *os << "#" << e.id << " " << e.start_ts << ".." << (e.end_ts ? std::to_string(*e.end_ts) : "")
      << " '" << e.description << "'";
}
inline void PrintTo(const Suggestion& s, std::ostream* os) {
  *os << "'" << s.description << "'/" << (s.task_id ? std::to_string(*s.task_id) : "-");
}
}  // namespace tolva

namespace tolva::test {

// A previous tracker's database at `path` whose entries are `values`, the
// rows of "INSERT INTO entries (description, start_ts, end_ts) VALUES ...".
inline void write_import_source(const std::filesystem::path& path, const std::string& values) {
  SQLite::Database s(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  s.exec(
      "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL, archived INTEGER);"
      "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT NOT "
      "NULL, color INTEGER, archived INTEGER);"
      "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id "
      "INTEGER, start_ts INTEGER NOT NULL, end_ts INTEGER);");
  s.exec("INSERT INTO entries (description, start_ts, end_ts) VALUES " + values);
}

// The entry with that id as stored; the id must exist.
inline Entry stored_entry(const Connection& db, int64_t id) {
  return std::move(*query<Entry>(db,
                                 "SELECT id, description, task_id, start_ts, end_ts FROM entry "
                                 "WHERE id = ?1",
                                 map_entry_row, id))
      .front();
}

}  // namespace tolva::test

#pragma once
// How the caches of entry data read the table: a prepared statement stepped
// through the engine's own calls. Their scans go over every row, where the
// store's statements would build a column object and check the row at each
// value; errors are codes, never exceptions. The records they hand back are
// read the store's way (store/rows.h), so that they and their errors are
// those of the plain statements.
#include <sqlite3.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/database.h"

namespace tolva {

class RawStatement {
 public:
  // prepared() is false when the statement could not be prepared.
  RawStatement(const Connection& db, const char* sql) {
    if (sqlite3_prepare_v2(db.getHandle(), sql, -1, &s_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s_);
      s_ = nullptr;
    }
  }
  ~RawStatement() { sqlite3_finalize(s_); }
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;

  bool prepared() const { return s_ != nullptr; }

  // Binds ?index. The text is not copied: it must outlive the next step.
  void bind(int index, int64_t value) { sqlite3_bind_int64(s_, index, value); }
  void bind(int index, std::string_view text) {
    sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  // SQLITE_ROW, SQLITE_DONE or the error.
  int step() { return sqlite3_step(s_); }
  // Back to the first row; the bindings stay.
  void reset() { sqlite3_reset(s_); }

  // The current row's values: SQLITE_INTEGER, SQLITE_TEXT, SQLITE_NULL ...
  int type(int column) const { return sqlite3_column_type(s_, column); }
  int64_t integer(int column) const { return sqlite3_column_int64(s_, column); }
  // All the bytes of the text, NULs included; valid until the next step.
  std::string_view text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
    return {bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s_, column))};
  }
  // The text up to its first NUL; null for NULL.
  const char* c_text(int column) const {
    return reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// Reads the rows of `rowids` one by one through `sql`, whose ?1 is a rowid:
// found(rowid, statement) for each row still there. False when the statement
// fails; the rows before were handed over.
template <class Found>
bool read_each_row(const Connection& db, const char* sql, const std::vector<int64_t>& rowids,
                   Found&& found) {
  RawStatement s(db, sql);
  if (!s.prepared()) return false;
  for (const int64_t rowid : rowids) {
    s.reset();
    s.bind(1, rowid);
    const int rc = s.step();
    if (rc == SQLITE_ROW)
      found(rowid, s);
    else if (rc != SQLITE_DONE)
      return false;
  }
  return true;
}

// The integer a PRAGMA returns; -1 when it cannot be read.
inline int64_t pragma_integer(const Connection& db, const char* pragma) {
  RawStatement s(db, pragma);
  return s.prepared() && s.step() == SQLITE_ROW ? s.integer(0) : -1;
}

}  // namespace tolva

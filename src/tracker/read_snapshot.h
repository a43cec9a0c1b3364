#pragma once
// Shared by the caches the Tracker keeps of its entries: one read snapshot
// around several statements, the counters that tell whether another
// connection has committed or the schema has changed since a cache was
// filled, and a statement without exceptions for their scans.
#include <sqlite3.h>

#include <cstdint>

#include "store/database.h"

namespace tolva {

// Outside a transaction the statements inside see one state of the file, so
// another process cannot commit between the check of a cache and its use;
// inside a transaction it nests as a savepoint. Only reads run inside.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(const Connection& db) : db_(db.getHandle()) {
    ok_ = sqlite3_exec(db_, "SAVEPOINT tolva_read", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~ReadSnapshot() {
    // A failed statement may have ended the transaction and the savepoint with it.
    if (ok_) sqlite3_exec(db_, "RELEASE tolva_read", nullptr, nullptr, nullptr);
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
  bool ok() const { return ok_; }

 private:
  sqlite3* db_;
  bool ok_ = false;
};

// The integer a PRAGMA returns; -1 when it cannot be read.
inline int64_t pragma_integer(const Connection& db, const char* pragma) {
  sqlite3_stmt* s = nullptr;
  int64_t v = -1;
  if (sqlite3_prepare_v2(db.getHandle(), pragma, -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    v = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return v;
}

// PRAGMA data_version: changes when another connection commits to the file,
// never for this connection's own commits. -1 when it cannot be read.
inline int64_t data_version(const Connection& db) {
  return pragma_integer(db, "PRAGMA data_version");
}

// A prepared statement read column by column through the engine's own calls;
// `s` is null when it could not be prepared.
struct RawStatement {
  RawStatement(const Connection& db, const char* sql) {
    if (sqlite3_prepare_v2(db.getHandle(), sql, -1, &s, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s);
      s = nullptr;
    }
  }
  ~RawStatement() { sqlite3_finalize(s); }
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;
  sqlite3_stmt* s = nullptr;
};

}  // namespace tolva

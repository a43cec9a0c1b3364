#pragma once
// One state of the file for the reads of a cache's check and its answer.
#include <sqlite3.h>

#include "store/database.h"

namespace tolva {

// Outside a transaction the statements inside see one state of the file, so
// another process cannot commit between the check of a cache and its use;
// inside a transaction it nests as a savepoint. Only reads run inside.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(const Connection& db);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
  bool ok() const { return ok_; }

 private:
  sqlite3* db_;
  bool ok_ = false;
};

// Rows changed inside a transaction may still be rolled back, and the old
// ones come back unannounced.
inline bool inside_transaction(const Connection& db) {
  return sqlite3_get_autocommit(db.getHandle()) == 0;
}

}  // namespace tolva

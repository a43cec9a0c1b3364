#include "tracker/read_snapshot.h"

namespace tolva {

ReadSnapshot::ReadSnapshot(const Connection& db) : db_(db.getHandle()) {
  ok_ = sqlite3_exec(db_, "SAVEPOINT tolva_read", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadSnapshot::~ReadSnapshot() {
  // A failed statement may have ended the transaction and the savepoint with it.
  if (ok_) sqlite3_exec(db_, "RELEASE tolva_read", nullptr, nullptr, nullptr);
}

}  // namespace tolva

/*
 * Wraps one SQLite transaction, with done_ marking that it needs no more ending: a commit, a
 * failed commit, rollback and the destructor each set it.
 */
#include "store/transaction.h"

#include <sqlite3.h>

#include "store/rows.h"

namespace tolva {

Result<Transaction, StoreError> Transaction::begin(SQLite::Database& db) {
  TOLVA_RETURN_IF_ERROR(guarded([&] { db.exec("BEGIN DEFERRED"); }));
  return Transaction(db);
}

Transaction::Transaction(Transaction&& other) noexcept : db_(other.db_), done_(other.done_) {
  // The moved-from object counts as ended, so its destructor sends no ROLLBACK for the transaction
  // this one now holds.
  other.done_ = true;
}

Transaction::~Transaction() { rollback(); }

Result<void, StoreError> Transaction::commit() {
  if (done_) return make_err(StoreError::database("the transaction has already ended"));
  auto r = guarded([&] { db_->exec("COMMIT"); });
  if (!r) {
    rollback();
    return r;
  }
  done_ = true;
  return {};
}

void Transaction::rollback() noexcept {
  if (done_) return;
  done_ = true;
  // A failed statement may already have ended the transaction.
  if (sqlite3_get_autocommit(db_->getHandle()) == 0) {
    db_->tryExec("ROLLBACK");
  }
}

}  // namespace tolva

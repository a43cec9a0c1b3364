#pragma once
// A transaction that rolls back unless committed. Errors are returned, never thrown.
#include <SQLiteCpp/Database.h>

#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

class Transaction {
 public:
  // "BEGIN DEFERRED".
  static Result<Transaction, StoreError> begin(SQLite::Database& db);

  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  // "COMMIT"; when it fails, rolls back and returns the error.
  Result<void, StoreError> commit();
  // Rolls back when the connection is still inside the transaction; a failing
  // ROLLBACK is ignored. Safe to call more than once.
  void rollback() noexcept;

 private:
  explicit Transaction(SQLite::Database& db) : db_(&db) {}
  SQLite::Database* db_;
  bool done_ = false;
};

}  // namespace tolva

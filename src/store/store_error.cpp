/*
 * The exception overload takes the engine exception's extended code and message and hands them to
 * the code-based overload, which does the mapping.
 */
#include "store/store_error.h"

#include <SQLiteCpp/Exception.h>

namespace tolva {

StoreError store_error_from_sqlite(int extended_code, std::string message) {
  if (extended_code == kUniqueViolation) return StoreError::message("error.name_used");
  return StoreError::database(std::move(message), extended_code);
}

StoreError store_error_from_sqlite(const SQLite::Exception& e) {
  return store_error_from_sqlite(e.getExtendedErrorCode(), e.what());
}

}  // namespace tolva

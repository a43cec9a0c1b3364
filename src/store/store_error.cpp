#include "store/store_error.h"

#include <SQLiteCpp/Exception.h>

#include "i18n/i18n.h"

namespace tolva {

StoreError store_error_from_sqlite(int extended_code, std::string message) {
  if (extended_code == kUniqueViolation) return StoreError::message("error.name_used");
  return StoreError::database(std::move(message), extended_code);
}

StoreError store_error_from_sqlite(const SQLite::Exception& e) {
  return store_error_from_sqlite(e.getExtendedErrorCode(), e.what());
}

std::string fmt_store_error(const StoreError& error) {
  if (error.is_message()) return translate_key(error.text);
  return translate_key("error.database", {{"error", error.text}});
}

}  // namespace tolva

#pragma once
// The one error type of every database operation, and its display text.
#include <string>

namespace SQLite {
class Exception;
}

namespace tolva {

struct StoreError {
  enum class Kind {
    Message,   // `text` is a translation key
    Database,  // `text` is the database's own message
  };
  Kind kind = Kind::Database;
  std::string text;
  int code = 0;  // extended result code of an engine failure, 0 otherwise

  static StoreError message(std::string key) { return {Kind::Message, std::move(key), 0}; }
  static StoreError database(std::string msg, int code = 0) {
    return {Kind::Database, std::move(msg), code};
  }
  bool is_message() const { return kind == Kind::Message; }
  bool is_database() const { return kind == Kind::Database; }
  friend bool operator==(const StoreError&, const StoreError&) = default;
};

// Extended result code of a unique-constraint violation.
inline constexpr int kUniqueViolation = 2067;

// Only a unique-constraint violation becomes the "name used" message; every
// other failure stays a database error with the engine's message.
StoreError store_error_from_sqlite(int extended_code, std::string message);
StoreError store_error_from_sqlite(const SQLite::Exception& e);

// Translated text of the error in the current language.
std::string fmt_store_error(const StoreError& error);

}  // namespace tolva

#pragma once
// The eleven user settings: their stored forms, load and validation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/i18n.h"
#include "model/settings_values.h"
#include "store/store_error.h"
#include "util/result.h"

namespace SQLite {
class Database;
}

namespace tolva {

// Storage keys in the order every save writes and the load reads them.
inline constexpr std::array<std::string_view, 11> settings_keys = {
    "theme",      "target_minutes", "transition_seconds", "day_start_hour", "day_end_hour",
    "week_start", "work_days",      "time_format",        "clock_format",   "sidebar_collapsed",
    "language"};

// One optional "+", then one or more ASCII digits, nothing else, fitting the type.
std::optional<uint32_t> parse_setting_u32(const std::optional<std::string>& text);
std::optional<uint8_t> parse_setting_u8(const std::optional<std::string>& text);
bool is_decimal_time_format(const std::optional<std::string>& text);
bool is_12h_clock(const std::optional<std::string>& text);
std::optional<Language> parse_language_setting(const std::optional<std::string>& text);

// Builds the record from the stored texts (indexed like settings_keys); a
// missing, unparsable or out-of-range value gives its default.
SettingsValues settings_from_texts(const std::array<std::optional<std::string>, 11>& texts);

// The eleven (key, text) rows a save writes, in order.
std::array<std::pair<std::string_view, std::string>, 11> settings_rows(
    const SettingsValues& values);

// The first failing check of a save: target, gaps, day bar, working days.
std::optional<StoreError> validate_settings(const SettingsValues& values);

// "SELECT value FROM setting WHERE key = ?1": none when there is no row.
Result<std::optional<std::string>, StoreError> get_setting(SQLite::Database& db,
                                                           std::string_view key);
// Upsert of one row.
Result<void, StoreError> set_setting(SQLite::Database& db, std::string_view key,
                                     std::string_view value);

// Reads the eleven keys; the first read error is returned. Writes nothing.
Result<SettingsValues, StoreError> load_settings(SQLite::Database& db);

}  // namespace tolva

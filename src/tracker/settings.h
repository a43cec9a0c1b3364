#pragma once
// The eleven user settings: their values, stored forms, load and validation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/i18n.h"
#include "store/store_error.h"
#include "util/result.h"

namespace SQLite {
class Database;
}

namespace tolva {

enum class ThemeSetting : uint8_t { System = 0, Light = 1, Dark = 2 };
enum class TimeFormat : uint8_t { HoursMinutes = 0, Decimal = 1 };
enum class ClockFormat : uint8_t { H24 = 0, H12 = 1 };

// Named after the storage keys; the defaults are those of an empty table.
struct SettingsValues {
  uint32_t target_minutes = 480;
  uint32_t transition_seconds = 60;
  uint32_t day_start_hour = 8;
  uint32_t day_end_hour = 18;
  uint8_t work_days = 31;            // bit 0 = Monday ... bit 6 = Sunday
  uint8_t week_start = 0;            // 0 = Monday ... 6 = Sunday
  std::optional<Language> language;  // none = follow the system
  ThemeSetting theme = ThemeSetting::System;
  TimeFormat time_format = TimeFormat::HoursMinutes;
  ClockFormat clock_format = ClockFormat::H24;
  bool sidebar_collapsed = false;
  friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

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

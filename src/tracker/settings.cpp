/*
 * Converts between the eleven text rows of the setting table and a SettingsValues record.
 * load_settings reads each key through get_setting, and settings_from_texts turns the texts into
 * values, using a default for any value that is missing or out of range. Tracker::save_settings
 * adjusts and validates a record, writes its settings_rows one upsert at a time, and only then
 * keeps the record and applies its language. The Key positions index both the text array and
 * settings_keys, so both must list the keys in the same order.
 */
#include "tracker/settings.h"

#include <SQLiteCpp/Statement.h>

#include "clock/clock.h"
#include "store/rows.h"
#include "tracker/tracker.h"
#include "util/text.h"

namespace tolva {

namespace {

// Each position must match the entry at the same index in settings_keys, because loading and
// saving both index by it.
enum Key : size_t {
  kTheme,
  kTarget,
  kTransition,
  kDayStart,
  kDayEnd,
  kWeekStart,
  kWorkDays,
  kTimeFormat,
  kClockFormat,
  kSidebar,
  kLanguage,
};

std::string decimal(uint64_t v) { return std::to_string(v); }

}  // namespace

std::optional<uint32_t> parse_setting_u32(const std::optional<std::string>& text) {
  return text ? parse_unsigned_decimal(*text) : std::nullopt;
}

std::optional<uint8_t> parse_setting_u8(const std::optional<std::string>& text) {
  const std::optional<uint32_t> v = parse_setting_u32(text);
  // Values above 255 are rejected rather than cut down, so "300" gives none and the caller falls
  // back to its default.
  if (!v || *v > 255) return std::nullopt;
  return static_cast<uint8_t>(*v);
}

bool is_decimal_time_format(const std::optional<std::string>& text) {
  return text && *text == "decimal";
}

bool is_12h_clock(const std::optional<std::string>& text) { return text && *text == "12h"; }

std::optional<Language> parse_language_setting(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return language_from_locale(*text);
}

// Comparing an empty optional with a literal is false, so a missing theme, sidebar or format takes
// its default branch.
SettingsValues settings_from_texts(const std::array<std::optional<std::string>, 11>& t) {
  SettingsValues v;
  if (t[kTheme] == "light")
    v.theme = ThemeSetting::Light;
  else if (t[kTheme] == "dark")
    v.theme = ThemeSetting::Dark;
  else
    v.theme = ThemeSetting::System;
  v.time_format =
      is_decimal_time_format(t[kTimeFormat]) ? TimeFormat::Decimal : TimeFormat::HoursMinutes;
  v.clock_format = is_12h_clock(t[kClockFormat]) ? ClockFormat::H12 : ClockFormat::H24;
  v.sidebar_collapsed = t[kSidebar] == "1";
  v.language = parse_language_setting(t[kLanguage]);

  auto target = parse_setting_u32(t[kTarget]);
  // Targets outside one day's 1 to 1440 minutes, such as "0" or "2000", become 480.
  v.target_minutes = target && *target >= 1 && *target <= 1440 ? *target : 480;
  auto gaps = parse_setting_u32(t[kTransition]);
  v.transition_seconds = gaps && *gaps <= kLongestGapSeconds ? *gaps : 60;
  // Start and end are judged as a pair: stored 20 and 18 reset both to 8 and 18, not only the bad
  // one.
  uint32_t start = parse_setting_u32(t[kDayStart]).value_or(8);
  uint32_t end = parse_setting_u32(t[kDayEnd]).value_or(18);
  if (start < end && end <= 24) {
    v.day_start_hour = start;
    v.day_end_hour = end;
  } else {
    v.day_start_hour = 8;
    v.day_end_hour = 18;
  }
  auto week = parse_setting_u8(t[kWeekStart]);
  v.week_start = week && *week < 7 ? *week : 0;
  auto days = parse_setting_u8(t[kWorkDays]);
  // Anything outside 1 to 127, or not a number, becomes 31.
  v.work_days = days && *days >= 1 && *days <= 127 ? *days : 31;
  return v;
}

// These texts are the forms settings_from_texts recognises, so a saved record loads back
// unchanged; no language is stored as "system".
std::array<std::pair<std::string_view, std::string>, 11> settings_rows(const SettingsValues& v) {
  const char* theme = v.theme == ThemeSetting::Light  ? "light"
                      : v.theme == ThemeSetting::Dark ? "dark"
                                                      : "system";
  return {{
      {settings_keys[kTheme], theme},
      {settings_keys[kTarget], decimal(v.target_minutes)},
      {settings_keys[kTransition], decimal(v.transition_seconds)},
      {settings_keys[kDayStart], decimal(v.day_start_hour)},
      {settings_keys[kDayEnd], decimal(v.day_end_hour)},
      {settings_keys[kWeekStart], decimal(v.week_start)},
      {settings_keys[kWorkDays], decimal(v.work_days)},
      {settings_keys[kTimeFormat],
       v.time_format == TimeFormat::Decimal ? "decimal" : "hours-minutes"},
      {settings_keys[kClockFormat], v.clock_format == ClockFormat::H12 ? "12h" : "24h"},
      {settings_keys[kSidebar], v.sidebar_collapsed ? "1" : "0"},
      {settings_keys[kLanguage],
       v.language ? std::string(language_code(*v.language)) : std::string("system")},
  }};
}

// Applies the same ranges the load uses for defaults; week_start is left to save_settings, which
// clamps it before calling here.
std::optional<StoreError> validate_settings(const SettingsValues& v) {
  if (v.target_minutes < 1 || v.target_minutes > 1440)
    return StoreError::message("error.target_range");
  if (v.transition_seconds > kLongestGapSeconds) return StoreError::message("error.gap_range");
  if (!(v.day_start_hour < v.day_end_hour && v.day_end_hour <= 24)) {
    return StoreError::message("error.day_bar_range");
  }
  if (v.work_days == 0) return StoreError::message("error.work_day_needed");
  return std::nullopt;
}

Result<std::optional<std::string>, StoreError> get_setting(SQLite::Database& db,
                                                           std::string_view key) {
  return guarded([&]() -> Result<std::optional<std::string>, StoreError> {
    SQLite::Statement s(db, "SELECT value FROM setting WHERE key = ?1");
    s.bind(1, std::string(key));
    // No row gives an empty value, which the load treats like any missing text.
    if (!s.executeStep()) return std::optional<std::string>();
    // A value that is not readable text (a blob, a NULL, broken UTF-8) is
    // unparsable and reads as the default; it must not stop start-up.
    const auto column = s.getColumn(0);
    if (column.isNull() || column.isBlob()) return std::optional<std::string>();
    std::string text = column.getString();
    if (!is_valid_utf8(text)) return std::optional<std::string>();
    return std::optional<std::string>(std::move(text));
  });
}

Result<void, StoreError> set_setting(SQLite::Database& db, std::string_view key,
                                     std::string_view value) {
  // The ON CONFLICT(key) clause needs key to be unique in the table; an existing row keeps its key
  // and takes the new value.
  TOLVA_RETURN_IF_ERROR(execute(db,
                                "INSERT INTO setting (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                std::string(key), std::string(value)));
  return {};
}

Result<SettingsValues, StoreError> load_settings(SQLite::Database& db) {
  std::array<std::optional<std::string>, 11> texts;
  for (size_t i = 0; i < settings_keys.size(); ++i) {
    // Stops at the first failing read, leaving the rest unread.
    TOLVA_TRY(text, get_setting(db, settings_keys[i]));
    texts[i] = std::move(text);
  }
  return settings_from_texts(texts);
}

Result<void, StoreError> Tracker::save_settings(const SettingsValues& values) {
  NotifyGuard notify_at_end(*this);
  SettingsValues v = values;
  // The load reads a first weekday of 7 or more as Monday; take it the same
  // way here so no such value reaches the calendar.
  if (v.week_start >= 7) v.week_start = 0;
  // A failure leaves settings unchanged and re-applies its language, but rows written before the
  // failing one stay written.
  auto fail = [&](const StoreError& e) -> Result<void, StoreError> {
    apply_language(settings.language);
    return make_err(e);
  };
  if (auto e = validate_settings(v)) return fail(*e);
  for (const auto& [key, text] : settings_rows(v)) {
    auto r = set_setting(connection, key, text);
    if (!r) return fail(r.error());
  }
  // The in-memory record changes only after every row is stored.
  settings = v;
  apply_language(settings.language);
  return {};
}

}  // namespace tolva

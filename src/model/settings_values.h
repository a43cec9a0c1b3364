#pragma once
// The eleven user settings as one value, copied whole, named after their
// storage keys. A plain record: reading, parsing and saving them is the
// Tracker's (tracker/settings.h).
#include <cstdint>
#include <optional>

#include "i18n/i18n.h"

namespace tolva {

enum class ThemeSetting : uint8_t { System = 0, Light = 1, Dark = 2 };
enum class TimeFormat : uint8_t { HoursMinutes = 0, Decimal = 1 };
enum class ClockFormat : uint8_t { H24 = 0, H12 = 1 };

// The gap setting's highest value: the longest gap that closing short gaps
// bridges.
inline constexpr uint32_t kLongestGapSeconds = 900;

// The defaults are those of an empty table.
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

}  // namespace tolva

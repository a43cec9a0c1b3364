/*
 * Turns one stored setting into the text its Settings input field shows, chosen by the kind of
 * input.
 */
#include "clock/clock.h"
#include "model/settings_values.h"

namespace tolva {

std::string format_settings_input(SettingsInputKind kind, const SettingsValues& settings) {
  const bool twelve_hour = settings.clock_format == ClockFormat::H12;
  switch (kind) {
    case SettingsInputKind::Target: {
      // The target is shown as hours and two-digit minutes: 65 gives "1:05", 600 gives "10:00".
      const uint32_t minutes = settings.target_minutes % 60;
      return std::to_string(settings.target_minutes / 60) + (minutes < 10 ? ":0" : ":") +
             std::to_string(minutes);
    }
    case SettingsInputKind::Gaps:
      return std::to_string(settings.transition_seconds);
    case SettingsInputKind::DayStart:
      return format_hour(settings.day_start_hour, twelve_hour);
    case SettingsInputKind::DayEnd:
      return format_hour(settings.day_end_hour, twelve_hour);
  }
  // Reached only for a kind outside the named cases; gives empty text.
  return {};
}

}  // namespace tolva

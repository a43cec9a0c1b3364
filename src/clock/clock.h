#pragma once
// Clock, local calendar and the fixed text patterns of times and durations.
//
// Every function that depends on the local zone or on the current time takes
// them as parameters with defaults, so tests can fix both. Zone() is UTC.
// None of these functions throws or fails.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>
#include <date/tz.h>

#include "clock/zone.h"

namespace tolva {

// A calendar date in the local zone.
using LocalDate = date::year_month_day;

// A local date and time of day with the UTC offset in force at that instant.
struct LocalDateTime {
  LocalDate date{};
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  int32_t utc_offset = 0;  // seconds east of UTC
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The local zone, read from $TZ as the C library reads it (a leading ':'
// removed): a zone name of the tz database (also as a path into its folder),
// else a rule ("CET-1CEST,M3.5.0,M10.5.0/3"); an empty TZ is UTC. A TZ that
// is neither gives the system's zone, and says so once on standard error.
// Without TZ the system's zone, read at every call; where it cannot be read,
// UTC, said once on standard error (Zone() only when the system has no zone
// data at all).
Zone local_zone();

// Where the system's zone is read from: the date library's reading of the
// system's settings, which throws where they cannot be read. Tests put in
// one that fails; null puts the library's back. Returns the one it replaces;
// the next reading that fails is said again.
using SystemZoneReader = const date::time_zone* (*)();
SystemZoneReader set_system_zone_reader(SystemZoneReader reader);

// The current time in whole Unix seconds (fraction dropped).
int64_t now_timestamp();

// The local date of an instant; today_local() is that of now.
LocalDate local_date_from_ts(int64_t ts, Zone zone = local_zone());
LocalDate today_local();
LocalDate today_local(int64_t now, Zone zone = local_zone());

// The calendar's range in days since 1970-01-01.
inline constexpr int64_t kFirstCalendarDay =
    date::sys_days{date::year::min() / 1 / 1}.time_since_epoch().count();
inline constexpr int64_t kLastCalendarDay =
    date::sys_days{date::year::max() / 12 / 31}.time_since_epoch().count();

// The instants the clock shows as they are: from the end of the calendar's
// first day to the start of its last, so that any UTC offset still lands on
// a date of it.
inline constexpr int64_t kFirstShownTs = (kFirstCalendarDay + 1) * 86400;
inline constexpr int64_t kLastShownTs = kLastCalendarDay * 86400;
inline constexpr bool is_shown_ts(int64_t ts) { return ts >= kFirstShownTs && ts <= kLastShownTs; }

// Local date-time of the instant ts. An instant the clock does not show
// (is_shown_ts) is the Unix epoch shown in local time.
LocalDateTime local_datetime_from_ts(int64_t ts, Zone zone = local_zone());

// The instant the local day begins: its first whole hour that exists (the
// earlier reading when it exists twice); the date's midnight as UTC when none does.
int64_t day_start_timestamp(LocalDate date, Zone zone = local_zone());

// Weekday number: 0 = Monday … 6 = Sunday.
uint8_t weekday_number(LocalDate date);

// date + days, or none when the result is outside the calendar's range.
std::optional<LocalDate> add_days(LocalDate date, int64_t days);

// The first day of the week holding date, for a first weekday week_start (0..6).
LocalDate week_start_date(LocalDate date, uint8_t week_start);

// "YYYY-MM-DD".
std::string format_iso_date(LocalDate date);

// Translated abbreviations ("date.month.*", "date.weekday.*").
std::string month_name(LocalDate date);
std::string weekday_name(uint8_t weekday);

// "1h 30" from one hour on, else the translated minutes text; negatives are 0.
std::string format_duration(int64_t seconds);

// A running time as "H:MM:SS": whole hours unpadded, then minutes and
// seconds with two digits (3909 -> "1:05:09"); negatives are 0.
std::string format_elapsed(int64_t seconds);

// Decimal hours, at most two decimals, trailing zeros removed, localized
// decimal separator, no unit: 5400 -> "1.5".
std::string format_hours_decimal(int64_t seconds);

// "09:05" or "9:05 AM".
std::string format_time_of_day(int64_t ts, bool twelve_hour, Zone zone = local_zone());

// A whole hour as the Settings page shows it: "18" or "6 PM".
std::string format_hour(uint32_t hour, bool twelve_hour);

// ASCII digits with one optional leading "+", nothing else, fitting 32 bits.
std::optional<uint32_t> parse_unsigned_decimal(std::string_view text);

// An hour typed as "8", "+7", "8 pm", "12am"; none when it is not an hour up to max.
std::optional<uint32_t> parse_hour_input(std::string_view text, uint32_t max);

}  // namespace tolva

/*
 * Converts between Unix seconds and local dates and times in a zone, picks the zone to use, and
 * formats and parses the dates, durations and hours shown. local_datetime_from_ts is the base of
 * today_local, local_date_from_ts and format_time_of_day, while day_start_timestamp goes the other
 * way by asking the zone about each local hour. local_zone prefers TZ, cached per value behind a
 * mutex, and otherwise asks the system through a swappable atomic reader. An unreadable system
 * zone ends in UTC with a single warning, until set_system_zone_reader resets it.
 */
#include "clock/clock.h"

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>

#include "i18n/i18n.h"
#include "util/text.h"

namespace tolva {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Whole days since 1970-01-01; dates before it give negative counts.
int64_t days_since_epoch(LocalDate date) { return date::sys_days{date}.time_since_epoch().count(); }

LocalDate date_from_days(int64_t days) {
  return LocalDate{date::sys_days{date::days{static_cast<int>(days)}}};
}

// C++ division truncates toward zero; this one rounds toward minus infinity. For a = -1, b =
// 86400: q = 0, the remainder is nonzero and the signs differ, so q = -1, the day before the
// epoch.
int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

const date::time_zone* find_zone(std::string_view name) {
  try {
    // locate_zone throws for an unknown name; that becomes nullptr here.
    return date::locate_zone(name);
  } catch (...) {
    return nullptr;
  }
}

const date::time_zone* library_system_zone() { return date::current_zone(); }

// Atomic, so set_system_zone_reader can swap the reader while other threads call system_zone.
std::atomic<SystemZoneReader> system_zone_reader{library_system_zone};
// Whether the system's zone was found unreadable and that was said.
std::atomic<bool> said_unreadable{false};

const date::time_zone* system_zone() {
  std::string why = "no zone is set";
  try {
    // The reader may return null or throw; either way the reason is kept for the warning and UTC
    // follows.
    if (const date::time_zone* zone = system_zone_reader.load()()) return zone;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
  }
  // Never UTC without a word: the times shown would all be off.
  if (!said_unreadable.exchange(true)) {
    std::fprintf(stderr, "The system's time zone cannot be read (%s); UTC is used\n", why.c_str());
    std::fflush(stderr);
  }
  return find_zone("UTC");
}

// Offset of the zone at a representable instant; 0 when there is no zone.
int64_t offset_at(Zone zone, int64_t ts) {
  if (zone.is_utc()) return 0;
  try {
    // get_info can throw for the instant; the offset is seconds east of UTC, such as 3600 for a
    // zone one hour ahead.
    return zone.get_info(date::sys_seconds{std::chrono::seconds{ts}}).offset.count();
  } catch (...) {
    return 0;
  }
}

template <class Int>
std::string decimal(Int value) {
  // 24 chars hold any 64-bit integer (20 digits and a sign), so the error code is not checked.
  std::array<char, 24> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  (void)ec;
  return std::string(buf.data(), end);
}

std::string two_digits(int64_t value) {
  std::string text = decimal(value);
  // Pads to two chars: 7 gives "07"; longer text, such as "123", stays as it is.
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

// What TZ names, as the C library reads it: a zone of the database (by name,
// or by its path in the database's folder), else a rule; none when neither.
std::optional<Zone> zone_of_tz(std::string_view tz) {
  // The C library's form ":NAME" is read like NAME.
  if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
  // An empty TZ means UTC to the C library as well.
  if (tz.empty()) return Zone(find_zone("UTC"));
  if (const date::time_zone* named = find_zone(tz)) return Zone(named);
  if (tz.front() == '/') {
    static constexpr std::string_view kFolder = "/zoneinfo/";
    // For an absolute path, the part after the last "/zoneinfo/" is tried as a name, e.g.
    // "/usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris".
    const size_t at = tz.rfind(kFolder);
    if (at != std::string_view::npos) {
      if (const date::time_zone* named = find_zone(tz.substr(at + kFolder.size())))
        return Zone(named);
    }
  }
  return Zone::from_rule(tz);
}

}  // namespace

SystemZoneReader set_system_zone_reader(SystemZoneReader reader) {
  // A new reader gets its own chance to warn; a null reader restores the library's default, and
  // the old reader is returned so a caller can put it back.
  said_unreadable = false;
  return system_zone_reader.exchange(reader ? reader : library_system_zone);
}

Zone local_zone() {
  // A TZ is read once per value. The system's zone is asked for at every
  // call, so a change of it takes effect at once.
  static std::mutex mutex;
  static bool resolved = false;
  static std::string last_tz;
  static std::optional<Zone> cached;

  if (const char* env = std::getenv("TZ")) {
    std::lock_guard lock(mutex);
    // Only a changed TZ value is parsed again; the getenv call itself runs outside the lock.
    if (!resolved || last_tz != env) {
      resolved = true;
      last_tz = env;
      cached = zone_of_tz(last_tz);
      // Never UTC without a word: the times shown would all be off.
      if (!cached) {
        std::fprintf(stderr,
                     "TZ=\"%s\" is neither a known time zone nor a zone rule; the system's time "
                     "zone is used\n",
                     last_tz.c_str());
        std::fflush(stderr);
      }
    }
    // With an unusable TZ every call falls through to the system zone, without repeating the
    // warning.
    if (cached) return *cached;
  }
  return system_zone();
}

int64_t now_timestamp() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LocalDateTime local_datetime_from_ts(int64_t ts, Zone zone) {
  // A timestamp failing is_shown_ts is read as the epoch.
  if (!is_shown_ts(ts)) ts = 0;
  const int64_t offset = offset_at(zone, ts);
  const int64_t local = ts + offset;  // both bounded well inside 64 bits
  // E.g. ts = 3600 with offset -7200: local = -3600, days = -1, secs = 82800, giving 1969-12-31 at
  // 23:00:00.
  const int64_t days = floor_div(local, kSecondsPerDay);
  const int64_t secs = local - days * kSecondsPerDay;
  LocalDateTime result;
  result.date = date_from_days(days);
  result.hour = static_cast<uint8_t>(secs / 3600);
  result.minute = static_cast<uint8_t>(secs / 60 % 60);
  result.second = static_cast<uint8_t>(secs % 60);
  result.utc_offset = static_cast<int32_t>(offset);
  return result;
}

LocalDate local_date_from_ts(int64_t ts, Zone zone) {
  return local_datetime_from_ts(ts, zone).date;
}

LocalDate today_local() { return today_local(now_timestamp(), local_zone()); }

LocalDate today_local(int64_t now, Zone zone) { return local_date_from_ts(now, zone); }

int64_t day_start_timestamp(LocalDate date, Zone zone) {
  // A date outside the calendar cannot be asked of the zone; its days count
  // still is a small number, so the UTC midnight below cannot overflow.
  const int64_t days = days_since_epoch(date);
  const int64_t midnight = days * kSecondsPerDay;
  // Each local hour 0..23 of the date is tried in turn; the first one that exists gives the start,
  // so a day whose midnight falls in a skipped hour starts at the next whole hour that exists.
  if (zone.is_utc() || days < kFirstCalendarDay || days > kLastCalendarDay) return midnight;
  for (int64_t h = 0; h < 24; ++h) {
    const int64_t local = midnight + h * 3600;
    date::local_info info;
    try {
      info = zone.get_info(date::local_seconds{std::chrono::seconds{local}});
    } catch (...) {
      continue;
    }
    if (info.result == date::local_info::unique || info.result == date::local_info::ambiguous) {
      // For a repeated hour `first` is the earlier reading.
      return local - info.first.offset.count();
    }
  }
  // Reached when no hour of the date could be read from the zone.
  return midnight;
}

uint8_t weekday_number(LocalDate date) {
  const unsigned iso = date::weekday{date::sys_days{date}}.iso_encoding();  // 1 = Monday
  // Turns ISO 1 = Monday .. 7 = Sunday into 0 = Monday .. 6 = Sunday: (1 + 6) % 7 = 0, (7 + 6) % 7
  // = 6.
  return static_cast<uint8_t>((iso + 6) % 7);
}

std::optional<LocalDate> add_days(LocalDate date, int64_t days) {
  int64_t result = 0;
  // Empty on 64-bit overflow or when the result leaves the calendar range.
  if (__builtin_add_overflow(days_since_epoch(date), days, &result)) return std::nullopt;
  if (result < kFirstCalendarDay || result > kLastCalendarDay) return std::nullopt;
  return date_from_days(result);
}

LocalDate week_start_date(LocalDate date, uint8_t week_start) {
  // E.g. a Wednesday (2) with week_start 6: back = (2 + 7 - 6) % 7 = 3, the Sunday before; % 7
  // maps a week_start above 6 into range.
  const int back = (weekday_number(date) + 7 - week_start % 7) % 7;
  // The calendar's first days have no earlier week start; keep the date.
  return add_days(date, -back).value_or(date);
}

std::string format_iso_date(LocalDate date) {
  const int y = static_cast<int>(date.year());
  std::string text;
  if (y < 0) text += '-';
  std::string year = decimal(y < 0 ? -static_cast<int64_t>(y) : y);
  // Years get at least four digits, sign before the padding: year 5 gives "0005", year -44 gives
  // "-0044".
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  text += year;
  text += '-';
  text += two_digits(static_cast<unsigned>(date.month()));
  text += '-';
  text += two_digits(static_cast<unsigned>(date.day()));
  return text;
}

std::string month_name(LocalDate date) {
  static constexpr std::array<std::string_view, 12> keys = {
      "date.month.jan", "date.month.feb", "date.month.mar", "date.month.apr",
      "date.month.may", "date.month.jun", "date.month.jul", "date.month.aug",
      "date.month.sep", "date.month.oct", "date.month.nov", "date.month.dec"};
  const unsigned month = static_cast<unsigned>(date.month());
  // date::month can hold values outside 1..12; those give an empty name.
  if (month < 1 || month > 12) return {};
  return translate_key(keys[month - 1]);
}

std::string weekday_name(uint8_t weekday) {
  static constexpr std::array<std::string_view, 7> keys = {
      "date.weekday.mon", "date.weekday.tue", "date.weekday.wed", "date.weekday.thu",
      "date.weekday.fri", "date.weekday.sat", "date.weekday.sun"};
  if (weekday > 6) return {};
  return translate_key(keys[weekday]);
}

std::string format_duration(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // From an hour on, "1h 30" for 5400; below it whole minutes through the translation, so 59
  // seconds count as "0".
  if (seconds >= 3600) {
    return decimal(seconds / 3600) + "h " + two_digits(seconds / 60 % 60);
  }
  const std::string count = decimal(seconds / 60);
  return translate_key("time.minutes", {{"count", count}});
}

std::string format_elapsed(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Hours are neither padded nor capped: 90061 gives "25:01:01".
  return decimal(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
         two_digits(seconds % 60);
}

std::string format_hours_decimal(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const double hours = static_cast<double>(seconds) / 3600.0;
  // to_chars rounds the exact binary value, ties to even, whatever the C locale.
  std::array<char, 64> buf{};
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), hours, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return "0";
  std::string text(buf.data(), end);
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == '.') text.pop_back();
  if (text.empty()) return localize_decimal("0");
  return localize_decimal(text);
}

std::string format_time_of_day(int64_t ts, bool twelve_hour, Zone zone) {
  const LocalDateTime local = local_datetime_from_ts(ts, zone);
  if (!twelve_hour) return two_digits(local.hour) + ":" + two_digits(local.minute);
  // 0 gives 12 AM, 12 gives 12 PM, 13 gives (13 + 11) % 12 + 1 = 1 PM.
  const int hour12 = (local.hour + 11) % 12 + 1;
  return decimal(hour12) + ":" + two_digits(local.minute) + (local.hour < 12 ? " AM" : " PM");
}

std::string format_hour(uint32_t hour, bool twelve_hour) {
  if (!twelve_hour) return decimal(hour);
  // Hours run to 24: 24 gives (0 + 11) % 12 + 1 = 12 and, with 24 % 24 = 0, "12 AM"; 12 gives "12
  // PM".
  const uint32_t hour12 = (hour % 12 + 11) % 12 + 1;
  return decimal(hour12) + (hour % 24 < 12 ? " AM" : " PM");
}

std::optional<uint32_t> parse_unsigned_decimal(std::string_view text) {
  // One leading '+' is allowed; any other sign, space or empty rest is rejected, and from_chars
  // rejects values above the uint32 range.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<uint32_t> parse_hour_input(std::string_view text, uint32_t max) {
  std::string cleaned = trim_whitespace(text);
  for (char& c : cleaned) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::string_view view = cleaned;
  // A suffix without a number, such as "pm" alone, leaves an empty number and fails.
  if (view.size() >= 2 && (view.ends_with("am") || view.ends_with("pm"))) {
    const bool pm = view.ends_with("pm");
    const std::string number = trim_whitespace(view.substr(0, view.size() - 2));
    const std::optional<uint32_t> value = parse_unsigned_decimal(number);
    if (!value || *value < 1 || *value > 12) return std::nullopt;
    // 12 am is hour 0 and 12 pm is 12; "3 PM" gives 15.
    uint32_t hour = *value % 12 + (pm ? 12 : 0);
    // With max 24, "12am" means the end of the day rather than its start.
    if (hour == 0 && max == 24) hour = 24;
    if (hour > max) return std::nullopt;
    return hour;
  }
  const std::optional<uint32_t> value = parse_unsigned_decimal(view);
  if (!value || *value > max) return std::nullopt;
  return value;
}

}  // namespace tolva

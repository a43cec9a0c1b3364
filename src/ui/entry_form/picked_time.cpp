/*
 * Converts between Unix time stamps and picked wall-clock values in a zone, and formats picked
 * values for display. picked_from_timestamp and truncate_to_minute read a stamp as the zone shows
 * it. resolve_wall_clock turns a picked value back into a stamp; it returns the stored stamp
 * unchanged when the picker still shows it, and rejects times that fall in a gap. format_picked
 * expands a small strftime-like pattern by hand, and picker_display_format builds that pattern
 * from a translated date part and the clock format.
 */
#include "ui/entry_form/picked_time.h"

#include <chrono>

#include "i18n/i18n.h"

namespace tolva {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since the Unix epoch for d, through date's sys_days.
int64_t days_of(LocalDate d) { return date::sys_days{d}.time_since_epoch().count(); }

// Pads the magnitude, then puts the sign in front: padded(-5, 2) gives -05, and padded(7, 2, ' ')
// gives " 7".
std::string padded(int64_t value, size_t width, char fill = '0') {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), fill);
  return negative ? "-" + digits : digits;
}

}  // namespace

PickedTime picked_from_timestamp(int64_t ts, Zone zone) {
  const LocalDateTime local = local_datetime_from_ts(ts, zone);
  PickedTime p;
  p.date = local.date;
  p.hour = local.hour;
  p.minute = local.minute;
  return p;
}

int64_t truncate_to_minute(int64_t ts, Zone zone) {
  // Example: at UTC+2, a local 14:37:25 gives days*86400 + 14*3600 + 37*60 - 7200, the instant of
  // 14:37:00 local.
  const LocalDateTime local = local_datetime_from_ts(ts, zone);
  // The shown minute at the offset of ts itself: on a repeated hour this
  // stays on the reading ts is on.
  return days_of(local.date) * kSecondsPerDay + local.hour * 3600 + local.minute * 60 -
         local.utc_offset;
}

Result<int64_t> resolve_wall_clock(const PickedTime& picked, std::optional<int64_t> stored,
                                   Zone zone) {
  if (!picked.date) return make_err(translate_key("entry.pick_time"));
  const LocalDate day = *picked.date;
  // The match is made on what the picker shows, not on the instant, so a stored 10:30:59 still
  // matches a picker showing 10:30 and comes back with its seconds.
  if (stored) {
    const PickedTime shown = picked_from_timestamp(*stored, zone);
    if (shown.date == picked.date && shown.hour == picked.hour && shown.minute == picked.minute &&
        picked.second == 0 && picked.nanos == 0)
      return *stored;
  }
  // day.ok() rejects dates such as February 30.
  if (!day.ok() || picked.hour > 23 || picked.minute > 59 || picked.second > 59)
    return make_err(translate_key("entry.no_such_time"));
  // Seconds since the epoch, as if the wall clock were UTC.
  const int64_t local =
      days_of(day) * kSecondsPerDay + picked.hour * 3600 + picked.minute * 60 + picked.second;
  // UTC has no gaps or repeats, so no zone lookup is needed.
  if (zone.is_utc()) return local;
  date::local_info info;
  try {
    // Any exception from the lookup is reported as a time that does not exist.
    info = zone.get_info(date::local_seconds{std::chrono::seconds{local}});
  } catch (...) {
    return make_err(translate_key("entry.no_such_time"));
  }
  // Example: at a unique +01:00, a local 10:00 gives local - 3600, the instant 09:00 UTC.
  switch (info.result) {
    case date::local_info::unique:
    case date::local_info::ambiguous:
      // For a repeated time `first` is the reading on the offset before the change.
      return local - info.first.offset.count();
    case date::local_info::nonexistent:
    default:
      return make_err(translate_key("entry.no_such_time"));
  }
}

std::string format_picked(std::string_view pattern, LocalDate date, int hour, int minute,
                          int second) {
  std::string out;
  const int year = static_cast<int>(date.year());
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  const int day = static_cast<int>(static_cast<unsigned>(date.day()));
  // Maps 0 to 12, 13 to 1 and 12 to 12; for hour 0, (0+11)%12+1 = 12.
  const int hour12 = (hour + 11) % 12 + 1;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A lone % at the very end is copied as it is.
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    bool no_pad = false;
    size_t j = i + 1;
    // A '-' right after % drops the padding, unless that '-' is the last character.
    if (pattern[j] == '-' && j + 1 < pattern.size()) {
      no_pad = true;
      ++j;
    }
    const size_t width = no_pad ? 1 : 2;
    switch (pattern[j]) {
      case 'Y':
        out += padded(year, no_pad ? 1 : 4);
        break;
      case 'y':
        // Kept non-negative for years before zero: -1 gives 99.
        out += padded(((year % 100) + 100) % 100, width);
        break;
      case 'm':
        out += padded(month, width);
        break;
      case 'd':
        out += padded(day, width);
        break;
      case 'e':
        // %e always pads with a space to two places, even after '-'.
        out += padded(day, 2, ' ');
        break;
      case 'H':
        out += padded(hour, width);
        break;
      case 'I':
        out += padded(hour12, width);
        break;
      case 'M':
        out += padded(minute, width);
        break;
      case 'S':
        out += padded(second, width);
        break;
      case 'p':
        out += hour < 12 ? "AM" : "PM";
        break;
      case '%':
        out += '%';
        break;
      default:
        // An unknown code is copied with its % and any '-', so %-q stays %-q.
        out.append(pattern.substr(i, j - i + 1));
        break;
    }
    // Skips past the code just consumed.
    i = j;
  }
  return out;
}

std::string picker_display_format(ClockFormat clock) {
  // On the 12-hour clock the time reads like 9:05 PM, otherwise like 21:05.
  return translate_key("date.picker") + (clock == ClockFormat::H12 ? " %-I:%M %p" : " %H:%M");
}

}  // namespace tolva

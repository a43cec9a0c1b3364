/*
 * Turns calendar dates and wall-clock times into Unix seconds for tests, using the date library's
 * zone database. Local times go through the zone's to_sys with choose::earliest, so each reading
 * gives one instant. UTC times are counted from days since the epoch, with no zone involved.
 */
#include "support/local_time.h"

#include <chrono>

namespace tolva::test {

const date::time_zone* zone(const char* name) { return date::locate_zone(name); }

const date::time_zone* berlin() { return zone("Europe/Berlin"); }

LocalDate ymd(int y, unsigned m, unsigned d) {
  return LocalDate{date::year{y}, date::month{m}, date::day{d}};
}

int64_t local_ts(const date::time_zone* zone, LocalDate day, int h, int mi, int s) {
  const auto local = date::local_days{day} + std::chrono::hours{h} + std::chrono::minutes{mi} +
                     std::chrono::seconds{s};
  // The local time is built in seconds, so the sys time that comes back also counts seconds since
  // the epoch.
  return zone->to_sys(local, date::choose::earliest).time_since_epoch().count();
}

int64_t local_ts(const date::time_zone* zone, int y, unsigned m, unsigned d, int h, int mi, int s) {
  return local_ts(zone, ymd(y, m, d), h, mi, s);
}

int64_t berlin_ts(int y, unsigned m, unsigned d, int h, int mi, int s) {
  return local_ts(berlin(), y, m, d, h, mi, s);
}

int64_t utc_ts(int y, unsigned m, unsigned d, int h, int mi, int s) {
  // Days since the epoch times 86400, plus the time of day. For example, 2026-03-10 is day 20522,
  // and 20522 × 86400 + 9 × 3600 = 1773133200, which is kNow.
  return date::sys_days{ymd(y, m, d)}.time_since_epoch().count() * int64_t{86400} + h * 3600 +
         mi * 60 + s;
}

}  // namespace tolva::test

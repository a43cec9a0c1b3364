/*
 * Time figures for the status bar: a clock-style duration, one entry's running seconds, and the
 * seconds worked inside one local day.
 */
#include "ui/shell/elapsed.h"

#include <algorithm>
#include <cstdio>

#include "report/report.h"

namespace tolva {

std::string format_elapsed(int64_t seconds) {
  const int64_t s = std::max<int64_t>(0, seconds);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s % 3600 / 60), static_cast<long long>(s % 60));
  return buf;
}

int64_t entry_elapsed(const Entry& entry, int64_t now) {
  const int64_t end = entry.end_ts.value_or(now);
  if (end <= entry.start_ts) return 0;
  return end - entry.start_ts;
}

int64_t worked_seconds_on(const std::vector<Entry>& entries, LocalDate day, int64_t now,
                          uint32_t transition_seconds, const date::time_zone* zone) {
  const int64_t day_start = day_start_timestamp(day, zone);
  const auto next = add_days(day, 1);
  // Without a next day, the end equals the start and nothing counts.
  const int64_t day_end = next ? day_start_timestamp(*next, zone) : day_start;
  int64_t total = 0;
  for (const Entry& piece : close_short_gaps(entries, now, transition_seconds)) {
    const int64_t end = piece.end_ts.value_or(now);
    const int64_t from = std::max(piece.start_ts, day_start);
    // An end before the start counts as the start, so it adds nothing. A piece from 23:30 to 00:30
    // gives 30 minutes to each day.
    const int64_t to = std::min(std::max(end, piece.start_ts), day_end);
    if (to > from) total += to - from;
  }
  return total;
}

}  // namespace tolva

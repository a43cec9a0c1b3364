#pragma once
// Local times for tests: instants of wall-clock times in a zone, and the one
// fixed "now" of every test that needs a clock.
#include <cstdint>

#include "clock/clock.h"

namespace tolva::test {

// Tuesday 2026-03-10 10:00 in Berlin (09:00 UTC): the now of TrackerFixture.
inline constexpr int64_t kNow = 1773133200;

const date::time_zone* zone(const char* name);
const date::time_zone* berlin();

LocalDate ymd(int y, unsigned m, unsigned d);

// The instant of a wall-clock time in `zone`: the earlier one when the clocks
// go back and it occurs twice, the one after the gap when they go forward.
int64_t local_ts(const date::time_zone* zone, int y, unsigned m, unsigned d, int h = 0, int mi = 0,
                 int s = 0);
int64_t local_ts(const date::time_zone* zone, LocalDate day, int h = 0, int mi = 0, int s = 0);
int64_t berlin_ts(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0);

// Unix seconds of a UTC date and time.
int64_t utc_ts(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0);

}  // namespace tolva::test

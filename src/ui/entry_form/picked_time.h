#pragma once
// A picked wall-clock value of the local zone, its display patterns, and the
// turning of it back into a Unix time stamp.
//
// Wall-clock values are held as they were picked (date, hour, minute) and
// resolved with the zone's rules only when saved; a local-time QDateTime
// would move a time inside a daylight-saving gap without a word.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clock/clock.h"
#include "model/settings_values.h"
#include "util/result.h"

namespace tolva {

// A picked wall-clock value. No date means nothing is picked.
struct PickedTime {
  std::optional<LocalDate> date;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint32_t nanos = 0;  // fraction of a second
  friend bool operator==(const PickedTime&, const PickedTime&) = default;
};

// The local date and whole minute at which ts is shown (the Unix epoch for
// an instant outside the calendar).
PickedTime picked_from_timestamp(int64_t ts, Zone zone);

// The instant a picker filled with ts shows: ts without its local seconds.
int64_t truncate_to_minute(int64_t ts, Zone zone);

// No date: "entry.pick_time". Untouched to the minute (same date, same hour
// and minute as the stored value shows, no seconds or fraction): the stored
// value itself. Otherwise the wall-clock time in the zone: the one instant,
// the earlier of two, or "entry.no_such_time" inside a gap. Errors are
// translated text.
Result<int64_t> resolve_wall_clock(const PickedTime& picked, std::optional<int64_t> stored,
                                   Zone zone);

// strftime-like patterns without the C library: %Y %y %m %-m %d %-d %e %H %-H
// %I %-I %M %S %p %%; anything else stays as written. AM/PM are always English
// capitals.
std::string format_picked(std::string_view pattern, LocalDate date, int hour, int minute,
                          int second = 0);

// t("date.picker") then " %-I:%M %p" on the 12-hour clock, else " %H:%M".
std::string picker_display_format(ClockFormat clock);

}  // namespace tolva

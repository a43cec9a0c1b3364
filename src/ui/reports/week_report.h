#pragma once
// The Reports page's week: its entries with short gaps closed, added up with
// the Tracker's tasks and zone. Plain C++ on top of the report functions.
#include <span>
#include <vector>

#include "report/report.h"
#include "tracker/tracker.h"

namespace tolva {

inline WeekReport week_report(const Tracker& tracker, std::span<const Entry> entries,
                              LocalDate week_start, int64_t now) {
  const std::vector<Entry> closed =
      close_short_gaps(entries, now, tracker.settings.transition_seconds);
  return build_week_report(closed, tracker.tasks, week_start, now, tracker.zone());
}

}  // namespace tolva

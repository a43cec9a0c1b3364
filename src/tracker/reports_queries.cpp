/*
 * Forwards the Reports page's calls to the Tracker: week_entries turns a local week into bounds in
 * the Tracker's zone and runs the Tracker's entries_overlapping, and the note calls pass the
 * Tracker's connection through unchanged.
 */
#include "tracker/reports_queries.h"

#include "tracker/notes.h"
#include "tracker/queries.h"
#include "tracker/tracker.h"

namespace tolva {

Result<std::vector<Entry>, StoreError> week_entries(Tracker& tracker, LocalDate week_start) {
  // The Tracker's bounded walk: the same rows as the plain statement.
  const WeekBounds week = week_bounds(week_start, tracker.zone());
  return entries_overlapping(tracker, week.from, week.to);
}

Result<std::string, StoreError> load_week_notes(Tracker& tracker, LocalDate week_start) {
  return load_week_notes(tracker.connection, week_start);
}

Result<void, StoreError> save_week_note(Tracker& tracker, LocalDate week_start,
                                        std::string_view text) {
  return save_week_note(tracker.connection, week_start, text);
}

}  // namespace tolva

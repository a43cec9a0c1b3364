#pragma once
// What the Reports page reads and writes on the Tracker's connection, so the
// page holds neither SQL nor the connection: the shown week's entries in the
// Tracker's zone, and the week's note. None of them reloads, raises the
// revision or notifies.
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "model/records.h"
#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

class Tracker;

// The entries overlapping week_bounds (tracker/queries.h) of the seven local
// days from `week_start` in the Tracker's zone, as entries_overlapping
// returns them.
Result<std::vector<Entry>, StoreError> week_entries(Tracker& tracker, LocalDate week_start);

// load_week_notes and save_week_note (tracker/notes.h) on the Tracker's connection.
Result<std::string, StoreError> load_week_notes(Tracker& tracker, LocalDate week_start);
Result<void, StoreError> save_week_note(Tracker& tracker, LocalDate week_start,
                                        std::string_view text);

}  // namespace tolva

#pragma once
// The entry form's save, on top of the Tracker's editing operations.
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/records.h"
#include "tracker/tracker.h"
#include "util/result.h"

namespace tolva {

// Edit mode (`edited` given): updates that entry with the form's values; no
// end keeps it running. Add mode: adds an ended entry. An add without an end
// is refused with "entry.pick_time" and writes nothing, so the form can never
// start a second running entry. Notifies on every path.
Result<void, StoreError> save_entry_in_tracker(Tracker& tracker, std::string_view description,
                                               const std::optional<Entry>& edited, int64_t start,
                                               std::optional<int64_t> end,
                                               std::optional<int64_t> task_id);

}  // namespace tolva

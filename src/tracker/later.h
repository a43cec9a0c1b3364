#pragma once
// The entries of the Today list that start after today. The Tracker holds
// them in recent_entries only while they are few (Tracker::later_held); when
// there are more, the list reads the days it shows through these queries, a
// page at a time. None of them reloads, raises the revision or notifies.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/records.h"
#include "store/database.h"
#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

class Tracker;

// Where a later entry stands in the list's order (newest start first, then
// the higher id).
struct EntryKey {
  int64_t start_ts = 0;
  int64_t id = 0;
  friend bool operator==(const EntryKey&, const EntryKey&) = default;
};

// The entries that overlap [from, max) and start at or after `later`, newest
// first, when there are at most `most` of them; none when there are more.
Result<std::optional<std::vector<Entry>>, StoreError> few_later_entries(const Connection& db,
                                                                        int64_t from, int64_t later,
                                                                        size_t most);

// About how many later entries there are: those starting at or after
// Tracker::later_from (read from the start index alone, so a row that the
// range leaves out still counts).
Result<uint64_t, StoreError> count_later_entries(const Tracker& tracker);

// The key of the later entry `offset` places from the newest, in the same
// counting; none past the last.
Result<std::optional<EntryKey>, StoreError> later_entry_key(const Tracker& tracker,
                                                            uint64_t offset);

// At most `limit` later entries of the list, newest first, from the one at
// `from` (included) on, or from the newest without a key: the rows that
// entries_overlapping gives for the Tracker's range, from later_from on.
Result<std::vector<Entry>, StoreError> later_entries(const Tracker& tracker,
                                                     std::optional<EntryKey> from, size_t limit);

// A window of the later entries for a list that shows them by day: about
// `size` of them from place `start` on (placed as count_later_entries counts),
// moved and cut to whole days, and what counts for those days' totals and
// bars. A read that fails counts as one that found nothing.
struct LaterWindow {
  uint64_t start = 0;          // place of its first entry among the later ones (estimated)
  std::vector<Entry> entries;  // newest first, whole days unless a day alone is larger
  bool reaches_end = false;    // the Tracker's entries follow right after it
  // What overlaps its days, from a gap's length before each (a day cut by
  // the window counts what it holds).
  std::vector<Entry> context;
  uint64_t later_count = 0;  // count_later_entries
};
LaterWindow later_window(const Tracker& tracker, uint64_t start, size_t size);

}  // namespace tolva

#pragma once
// The entries that overlap a time range, found without walking the whole
// history.
//
// The plain statement has to look at every entry that starts before the end
// of the range, because any of them might end inside it. Knowing how long
// closed entries can be bounds that walk: every closed entry except a few
// long ones lasts at most `bound_` seconds, so one that starts more than
// `bound_` before the range ends before it. The long ones are fetched by id,
// the running entry through its own index, and the rows come out exactly as
// the plain statement returns them.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/records.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tracker/entry_watch.h"
#include "util/result.h"

namespace tolva {

// The entries that overlap [from, to), newest start first (higher id first
// for equal starts). Zero-length entries count when they start at or after
// from. This runs the plain statement, which reads every entry that starts
// before `to`; the Tracker's overload (tracker.h) answers the same much faster.
Result<std::vector<Entry>, StoreError> entries_overlapping(const Connection& db, int64_t from,
                                                           int64_t to);

// What one connection knows about the lengths of its closed entries, kept
// current as entry_watch.h describes. Between two scans it only ever grows,
// so a write that is rolled back afterwards never leaves it too small.
class EntrySpans {
 public:
  // How many long entries are tracked by id.
  static constexpr size_t kLongEntries = 16;

  void note_change(const RowChange& change);

  // The same rows in the same order as the plain statement; falls back to it
  // whenever the shortcut cannot answer.
  Result<std::vector<Entry>, StoreError> overlapping(const Connection& db, int64_t from,
                                                     int64_t to);

  // For tests and benchmarks: whether the last call took the shortcut, and
  // the bound it used (seconds).
  bool last_used_bound() const { return last_used_bound_; }
  int64_t bound() const { return bound_; }

 private:
  bool catch_up(const Connection& db, bool in_transaction);
  bool rescan(const Connection& db, bool keep);
  // The spans of rows this connection wrote.
  bool look_at(const Connection& db, const std::vector<int64_t>& rows);
  void raise(int64_t id, int64_t span);

  EntryWatch watch_;
  // Every closed entry not listed here lasts at most bound_ seconds.
  int64_t bound_ = 0;
  std::vector<std::pair<int64_t, int64_t>> long_;  // id, longest span seen
  bool last_used_bound_ = false;
};

}  // namespace tolva

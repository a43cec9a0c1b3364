#pragma once
// The recent entries with the short gaps closed, as of one second. The Today
// page (its timer, list and dashboard) and the status line's day total read
// the same closed entries in every tick: the Tracker closes them once for a
// revision, a second and a gap setting, and every reader shares that copy.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/records.h"

namespace tolva {

class ClosedRecent {
 public:
  // `entries` closed with `threshold` as of `now`, without their descriptions
  // (close_short_gaps_of_times); the copy of the last call while the revision,
  // the second, the threshold and the entries' storage are the same.
  const std::vector<Entry>& get(std::span<const Entry> entries, uint64_t revision, int64_t now,
                                uint32_t threshold);
  // How many times the entries were closed (for tests and benchmarks).
  uint64_t closings() const { return closings_; }

 private:
  bool filled_ = false;
  uint64_t revision_ = 0;
  int64_t now_ = 0;
  uint32_t threshold_ = 0;
  const Entry* data_ = nullptr;
  size_t size_ = 0;
  std::vector<Entry> closed_;
  uint64_t closings_ = 0;
};

}  // namespace tolva

/*
 * Memoises close_short_gaps_of_times for the Tracker: get rebuilds the closed copy only when one
 * of its inputs changed, and closings_ counts each rebuild.
 */
#include "tracker/closed_recent.h"

#include "report/report.h"
#include "tracker/tracker.h"

namespace tolva {

const std::vector<Entry>& ClosedRecent::get(std::span<const Entry> entries, uint64_t revision,
                                            int64_t now, uint32_t threshold) {
  // Pointer and size catch a different or resized entries vector even when the revision number is
  // unchanged.
  if (filled_ && revision == revision_ && now == now_ && threshold == threshold_ &&
      entries.data() == data_ && entries.size() == size_)
    return closed_;
  closed_ = close_short_gaps_of_times(entries, now, threshold);
  filled_ = true;
  revision_ = revision;
  now_ = now;
  threshold_ = threshold;
  data_ = entries.data();
  size_ = entries.size();
  ++closings_;
  return closed_;
}

const std::vector<Entry>& Tracker::closed_recent_entries(int64_t now) const {
  return closed_recent_.get(recent_entries, revision, now, settings.transition_seconds);
}

}  // namespace tolva

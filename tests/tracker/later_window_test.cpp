// A window of the entries after today, as the Today list reads it while the
// Tracker does not hold them: whole days of the plain statement's rows, and
// what counts for those days.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "later_reference.h"
#include "report/report.h"
#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/later.h"

namespace tolva {
namespace {

using test::berlin_ts;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class LaterWindows : public test::TrackerFixture {
 protected:
  // Five later days, newest first: 3, 1, 6, 2 and 3 entries (places 0-2,
  // 3, 4-9, 10-11, 12-14), and an entry of today that runs into tomorrow.
  void add_later_days() {
    insert_entry("late tonight", berlin_ts(2026, 3, 10, 23, 30), berlin_ts(2026, 3, 11, 0, 10));
    const int counts[] = {3, 2, 6, 1, 3};  // from tomorrow on
    for (int d = 0; d < 5; ++d)
      for (int i = 0; i < counts[d]; ++i)
        insert_entry("p", berlin_ts(2026, 3, 11 + d, 9 + i), berlin_ts(2026, 3, 11 + d, 9 + i, 30));
    ASSERT_TRUE(tracker->reload().ok());
  }
  std::vector<Entry> reference(int64_t from, int64_t to) {
    return *query<Entry>(db(), test::kLaterReference, map_entry_row, from, to);
  }
  // The later entries in the list's order: the reference's from later_from on.
  std::vector<Entry> later() {
    std::vector<Entry> out;
    const int64_t from = day_start_timestamp(*add_days(tracker->today, -14), zone);
    for (const Entry& e : reference(from, kMax))
      if (e.start_ts >= tracker->later_from) out.push_back(e);
    return out;
  }
  LocalDate day_of(const Entry& e) const { return local_date_from_ts(e.start_ts, zone); }
};

TEST_F(LaterWindows, WholeDaysOfThePlainStatementsRowsAndWhatCountsForThem) {
  ASSERT_NO_FATAL_FAILURE(add_later_days());
  const std::vector<Entry> all = later();
  ASSERT_EQ(all.size(), 15u);
  struct Case {
    size_t size;
    uint64_t asked_start;
    uint64_t start;
    size_t count;
    bool reaches_end;
  } cases[] = {
      {6, 0, 0, 4, false},     // the third day does not fit whole
      {6, 1, 3, 1, false},     // the rest of the first day is skipped
      {6, 4, 4, 6, false},     // one whole day
      {6, 6, 6, 6, false},     // inside a day too long to skip: cut at the top
      {6, 11, 12, 3, true},    // the last day, the Tracker's entries next
      {6, 99, 14, 1, true},    // past the end: the last entry
      {4, 4, 4, 4, false},     // a day larger than the window: cut at the bottom
      {300, 0, 0, 15, true},   // all of them
      {300, 14, 14, 1, true},  // the oldest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", from " << c.asked_start);
    const LaterWindow w = later_window(*tracker, c.asked_start, c.size);
    EXPECT_EQ(w.later_count, all.size());
    EXPECT_EQ(w.start, c.start);
    EXPECT_EQ(w.reaches_end, c.reaches_end);
    ASSERT_EQ(w.entries.size(), c.count);
    ASSERT_LE(w.start + w.entries.size(), all.size());
    const auto first = all.begin() + static_cast<std::ptrdiff_t>(w.start);
    EXPECT_EQ(w.entries, std::vector<Entry>(first, first + static_cast<std::ptrdiff_t>(c.count)));
    // Days the window cuts count what it holds of them; the others count
    // every row of the plain statement from a gap's length before them.
    const size_t end = w.start + w.entries.size();
    const bool top_cut = w.start > 0 && day_of(all[w.start - 1]) == day_of(w.entries.front());
    const bool bottom_cut =
        !w.reaches_end && end < all.size() && day_of(all[end]) == day_of(w.entries.back());
    EXPECT_TRUE(w.reaches_end || end == all.size() || bottom_cut ||
                day_of(all[end]) != day_of(w.entries.back()));
    std::set<int64_t> expected;
    for (const Entry& e : w.entries) {
      const LocalDate d = day_of(e);
      if ((top_cut && d == day_of(w.entries.front())) ||
          (bottom_cut && d == day_of(w.entries.back()))) {
        expected.insert(e.id);
        continue;
      }
      const DayBounds b = day_bounds(d, zone);
      for (const Entry& r : reference(b.start - kLongestGapSeconds - 1, b.end))
        expected.insert(r.id);
    }
    std::set<int64_t> context;
    for (const Entry& e : w.context) EXPECT_TRUE(context.insert(e.id).second) << "twice: " << e.id;
    EXPECT_EQ(context, expected);
  }
}

TEST_F(LaterWindows, WithoutLaterEntriesTheWindowIsEmptyAndReachesTheEnd) {
  insert_entry("today", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  ASSERT_TRUE(tracker->reload().ok());
  for (uint64_t start : {uint64_t{0}, uint64_t{5}, std::numeric_limits<uint64_t>::max()}) {
    const LaterWindow w = later_window(*tracker, start, 300);
    EXPECT_EQ(w.later_count, 0u);
    EXPECT_EQ(w.start, 0u);
    EXPECT_TRUE(w.entries.empty());
    EXPECT_TRUE(w.context.empty());
    EXPECT_TRUE(w.reaches_end);
  }
}

}  // namespace
}  // namespace tolva

// The entries after today: held by the Tracker while they are few, else read
// a page at a time, always the rows and the order of the plain statement.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "later_reference.h"
#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/later.h"

namespace tolva {
namespace {

using test::berlin_ts;

class LaterEntries : public test::TrackerFixture {
 protected:
  // `n` entries from tomorrow 08:00 on, 45 minutes apart.
  void add_later(int n) {
    sql("BEGIN");
    SQLite::Statement s(db(),
                        "INSERT INTO entry (description, start_ts, end_ts) VALUES ('p', ?1, ?2)");
    int64_t start = berlin_ts(2026, 3, 11, 8);
    for (int i = 0; i < n; ++i, start += 2700) {
      s.bind(1, start);
      s.bind(2, start + 2400);
      s.exec();
      s.reset();
    }
    sql("COMMIT");
  }
  std::vector<Entry> reference() {
    const int64_t from = day_start_timestamp(*add_days(tracker->today, -14), zone);
    return *query<Entry>(db(), test::kLaterReference, map_entry_row, from,
                         std::numeric_limits<int64_t>::max());
  }
};

TEST_F(LaterEntries, FewAreHeldLikeEveryOtherEntryOfTheRange) {
  insert_entry("today", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  // Just inside the longest gap after today: it may still add to today.
  insert_entry("edge", berlin_ts(2026, 3, 11, 0, 14), berlin_ts(2026, 3, 11, 1));
  add_later(static_cast<int>(Tracker::kHeldLater) - 1);
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_TRUE(tracker->later_held);
  EXPECT_EQ(tracker->later_from, berlin_ts(2026, 3, 11) + 900);
  EXPECT_EQ(tracker->recent_entries, reference());
}

TEST_F(LaterEntries, ManyStayInTheFileAndArePagedInTheStatementsOrder) {
  const int64_t today = insert_entry("today", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  const int64_t edge =
      insert_entry("edge", berlin_ts(2026, 3, 11, 0, 14), berlin_ts(2026, 3, 11, 1));
  add_later(static_cast<int>(Tracker::kHeldLater) + 1);
  // A running entry whose start lies ahead (the clock was set back) stays held.
  const int64_t running = insert_entry("ahead", berlin_ts(2026, 9, 1, 9), std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_FALSE(tracker->later_held);
  std::vector<int64_t> held;
  for (const Entry& e : tracker->recent_entries) held.push_back(e.id);
  EXPECT_EQ(held, (std::vector<int64_t>{running, edge, today}));
  ASSERT_TRUE(tracker->running.has_value());

  // Page by page from the newest, then from a key: the reference's rows
  // that start at or after later_from.
  std::vector<Entry> expected;
  for (const Entry& e : reference())
    if (e.start_ts >= tracker->later_from) expected.push_back(e);
  EXPECT_EQ(*count_later_entries(*tracker), expected.size());
  std::vector<Entry> paged = *later_entries(*tracker, std::nullopt, 300);
  while (paged.size() < expected.size()) {
    const uint64_t at = paged.size();
    const std::optional<EntryKey> key = *later_entry_key(*tracker, at);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->id, expected[at].id);
    const auto page = later_entries(*tracker, key, 300);
    ASSERT_TRUE(page.ok());
    paged.insert(paged.end(), page->begin(), page->end());
  }
  EXPECT_EQ(paged, expected);
  EXPECT_FALSE(later_entry_key(*tracker, expected.size())->has_value());

  // Fewer again: all held.
  sql("DELETE FROM entry WHERE description = 'p' AND id % 2 = 0");
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_TRUE(tracker->later_held);
  EXPECT_EQ(tracker->recent_entries, reference());
}

}  // namespace
}  // namespace tolva

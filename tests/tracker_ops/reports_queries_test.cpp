// The Reports page's reads and writes through the Tracker, on real files.
#include <gtest/gtest.h>

#include "support/tracker_fixture.h"
#include "tracker/reports_queries.h"

namespace tolva::test {
namespace {

class ReportsQueriesTest : public TrackerFixture {
 protected:
  // New York's clocks go forward on Sunday 8 March 2026, a week earlier
  // than Berlin's: the week of Monday 2 March has 167 hours there.
  const char* zone_name() const override { return "America/New_York"; }
};

TEST_F(ReportsQueriesTest, TheWeekRunsOverSevenLocalDaysOfTheTrackersZone) {
  const LocalDate monday = ymd(2026, 3, 2);
  const int64_t from = day_start_timestamp(monday, zone);
  const int64_t to = day_start_timestamp(ymd(2026, 3, 9), zone);
  ASSERT_EQ(to - from, 167 * 3600);
  const int64_t first = insert_entry("first", from, from + 60);
  const int64_t last = insert_entry("last", to - 60, to);
  insert_entry("next week", to, to + 60);
  insert_entry("the week before", from - 60, from);
  const uint64_t revision = tracker->revision;
  auto week = week_entries(*tracker, monday);
  ASSERT_TRUE(week.ok());
  ASSERT_EQ(week->size(), 2u);
  EXPECT_EQ((*week)[0].id, last);
  EXPECT_EQ((*week)[1].id, first);
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_EQ(notified, 0);
}

TEST_F(ReportsQueriesTest, NotesGoThroughTheTrackersConnectionWithoutANotification) {
  const LocalDate monday = ymd(2026, 3, 9);
  ASSERT_TRUE(save_week_note(*tracker, monday, "Plan\n").ok());
  auto loaded = load_week_notes(*tracker, monday);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(*loaded, "Plan\n");
  ASSERT_TRUE(save_week_note(*tracker, monday, "  ").ok());
  EXPECT_EQ(count("note"), 0);
  EXPECT_EQ(notified, 0);
  sql("INSERT INTO note VALUES ('2026-03-10', X'00FF')");
  EXPECT_FALSE(load_week_notes(*tracker, monday).ok());
}

}  // namespace
}  // namespace tolva::test

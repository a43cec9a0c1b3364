// The support library itself: the fixed now, local times and folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/local_time.h"
#include "support/temp_dir.h"
#include "support/tracker_fixture.h"

namespace tolva::test {
namespace {

TEST(LocalTime, TheFixedNowIsTuesdayTenOClockInBerlin) {
  EXPECT_EQ(kNow, berlin_ts(2026, 3, 10, 10));
  EXPECT_EQ(kNow, utc_ts(2026, 3, 10, 9));
  // Tuesday is expected to be number 1 as weekday_number counts the days.
  EXPECT_EQ(weekday_number(local_date_from_ts(kNow, berlin())), 1);
}

TEST(LocalTime, RepeatedAndSkippedHoursResolveToOneInstant) {
  // 2026-10-25 02:30 occurs twice in Berlin: the earlier reading (+02:00).
  EXPECT_EQ(berlin_ts(2026, 10, 25, 2, 30), utc_ts(2026, 10, 25, 0, 30));
  // 2026-03-29 02:30 does not exist: the instant the clocks jump.
  EXPECT_EQ(berlin_ts(2026, 3, 29, 2, 30), utc_ts(2026, 3, 29, 1));
  // This zone lies behind UTC, so noon there is three hours later in UTC.
  EXPECT_EQ(local_ts(zone("America/Santiago"), ymd(2024, 9, 9), 12), utc_ts(2024, 9, 9, 15));
}

TEST(TempDir, IsFreshAndGoesWithEverythingInIt) {
  std::filesystem::path kept;
  {
    TempDir dir;
    kept = dir.path();
    ASSERT_TRUE(std::filesystem::is_directory(kept));
    EXPECT_TRUE(std::filesystem::is_empty(kept));
    // A folder inside the temporary folder, holding a file, that is then made read-only.
    std::filesystem::create_directories(dir / "locked");
    std::ofstream(dir / "locked" / "file") << "x";
    // With read right only, the entries of "locked" cannot be removed until the destructor gives
    // the rights back.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read);
    // The top folder also loses its write right, so removing "locked" itself needs the rights
    // restored as well.
    std::filesystem::permissions(
        kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  // The destructor removed everything even though both folders had been locked.
  EXPECT_FALSE(std::filesystem::exists(kept));
}

using FixtureTest = TrackerFixture;

TEST_F(FixtureTest, TheTrackerRunsOnItsOwnFileAtTheFixedNow) {
  EXPECT_EQ(tracker->now(), kNow);
  EXPECT_EQ(tracker->today, ymd(2026, 3, 10));
  EXPECT_EQ(tracker->revision, 1u);
  EXPECT_TRUE(std::filesystem::exists(db_path));
  // The database path starts with the folder's path, so it sorts before it.
  EXPECT_TRUE(dir.path().string() < db_path.string());
  const int64_t id = insert_entry("raw", kNow - 60, kNow);
  // The row went in by raw SQL, not through the tracker, so no observer was told.
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(count("entry"), 1);
  EXPECT_EQ(all_entries().front().id, id);
  // The clock reads the fixture's now on every call, so one day later a tick moves today and
  // notifies once.
  now += 86400;
  tracker->tick();
  EXPECT_EQ(tracker->today, ymd(2026, 3, 11));
  EXPECT_EQ(notified, 1);
  // Reopening the same file without a load gives revision 0, and the notification count starts
  // again from zero.
  open_tracker(false);
  EXPECT_EQ(tracker->revision, 0u);
  EXPECT_EQ(notified, 0);
}

}  // namespace
}  // namespace tolva::test

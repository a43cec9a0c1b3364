// Pure parts of the shell: window bounds, elapsed time, today's worked time.
#include <gtest/gtest.h>

#include "ui/shell/bounds.h"
#include "ui/shell/elapsed.h"

namespace tolva {
namespace {

TEST(MainWindowBounds, CapsEachSideAndCentresOnThePrimaryScreen) {
  struct Case {
    std::optional<WindowBounds> screen;
    WindowBounds expected;
  };
  const Case cases[] = {
      {WindowBounds{0, 0, 1920, 1080}, {370, 160, 1180, 760}},
      {WindowBounds{1920, 0, 1280, 720}, {1970, 0, 1180, 720}},
      {WindowBounds{0, 0, 800, 600}, {0, 0, 800, 600}},
      {std::nullopt, {0, 0, 1180, 760}},
  };
  for (const Case& c : cases) EXPECT_EQ(main_window_bounds(c.screen), c.expected);
}

TEST(FormatElapsed, HoursUnpaddedMinutesAndSecondsPadded) {
  EXPECT_EQ(format_elapsed(0), "0:00:00");
  EXPECT_EQ(format_elapsed(309), "0:05:09");
  EXPECT_EQ(format_elapsed(3661), "1:01:01");
  EXPECT_EQ(format_elapsed(43200), "12:00:00");
  EXPECT_EQ(format_elapsed(360000), "100:00:00");
  EXPECT_EQ(format_elapsed(-5), "0:00:00");
}

TEST(EntryElapsed, StartAfterNowCountsAsZero) {
  Entry running{1, "x", std::nullopt, 1000, std::nullopt};
  EXPECT_EQ(entry_elapsed(running, 1100), 100);
  EXPECT_EQ(entry_elapsed(running, 900), 0);
  Entry ended{2, "y", std::nullopt, 1000, 1600};
  EXPECT_EQ(entry_elapsed(ended, 99999), 600);
}

class WorkedToday : public ::testing::Test {
 protected:
  const date::time_zone* zone = date::locate_zone("Europe/Berlin");
  LocalDate day = date::year{2026} / 3 / 10;
  int64_t at(int hour, int minute, int second = 0, int day_offset = 0) const {
    return day_start_timestamp(*add_days(day, day_offset), zone) + hour * 3600 + minute * 60 +
           second;
  }
  static Entry ended(int64_t id, int64_t start, int64_t end) {
    return Entry{id, "e", std::nullopt, start, end};
  }
};

TEST_F(WorkedToday, CountsOnlyThePartInsideTheDay) {
  const int64_t now = at(12, 0);
  // 23:00 yesterday to 01:30 today adds 1 h 30.
  EXPECT_EQ(worked_seconds_on({ended(1, at(23, 0, 0, -1), at(1, 30))}, day, now, 60, zone), 5400);
  // An entry of tomorrow and one of zero length add nothing.
  EXPECT_EQ(
      worked_seconds_on({ended(2, at(9, 0, 0, 1), at(10, 0, 0, 1)), ended(3, at(9, 0), at(9, 0))},
                        day, now, 60, zone),
      0);
}

TEST_F(WorkedToday, RunningEntryCountsToNowFromTheDayStart) {
  const int64_t now = at(2, 0);
  Entry running{1, "r", std::nullopt, at(22, 0, 0, -1), std::nullopt};
  EXPECT_EQ(worked_seconds_on({running}, day, now, 60, zone), 7200);
}

TEST_F(WorkedToday, ShortGapsInsideTheDayCountAsWorked) {
  const int64_t now = at(18, 0);
  // 09:00-10:00 then 10:00:45-11:00: the 45 s gap is closed with a threshold of 60.
  std::vector<Entry> entries = {ended(2, at(10, 0, 45), at(11, 0)), ended(1, at(9, 0), at(10, 0))};
  EXPECT_EQ(worked_seconds_on(entries, day, now, 60, zone), 7200);
  EXPECT_EQ(worked_seconds_on(entries, day, now, 30, zone), 7200 - 45);
}

}  // namespace
}  // namespace tolva

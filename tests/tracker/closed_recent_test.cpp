#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "report/report.h"
#include "support/tracker_fixture.h"

namespace tolva {
namespace {

// The closed recent entries that the status line and the Today page share in
// a tick: the Tracker closes them again whenever the answer could differ (a
// reload, another second, another gap setting), and only then.
class ClosedRecentEntries : public test::TrackerFixture {};

TEST_F(ClosedRecentEntries, AreClosedAgainExactlyWhenTheAnswerCouldDiffer) {
  insert_entry("mail", now - 3600, now - 1800);
  insert_entry("call", now - 1790, std::nullopt);  // 10 s after the mail: closed
  ASSERT_TRUE(tracker->reload().ok());

  const struct {
    const char* step;
    std::function<void()> change;
    uint64_t closings;  // in all, after the step's read
  } steps[] = {
      {"first read", [] {}, 1},
      {"the same second again", [] {}, 1},
      {"a second later", [&] { ++now; }, 2},
      // Saving settings does not reload: the revision stays.
      {"a shorter gap setting",
       [&] {
         SettingsValues s = tracker->settings;
         s.transition_seconds = 5;
         ASSERT_TRUE(tracker->save_settings(s).ok());
       },
       3},
      {"the same again", [] {}, 3},
      {"a write", [&] { ASSERT_TRUE(tracker->stop_entry().ok()); }, 4},
      {"a reload in the same second", [&] { ASSERT_TRUE(tracker->reload().ok()); }, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change();
    const std::vector<Entry>& shared = tracker->closed_recent_entries(now);
    EXPECT_EQ(shared, close_short_gaps_of_times(tracker->recent_entries, now,
                                                tracker->settings.transition_seconds));
    EXPECT_EQ(tracker->closed_recent().closings(), s.closings);
  }
}

}  // namespace
}  // namespace tolva

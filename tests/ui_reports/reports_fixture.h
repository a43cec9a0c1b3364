#pragma once
// The Reports page alone in a window, on a real database file in a fixed
// zone with a fixed now (Tuesday 10 March 2026, 10:00, Europe/Berlin: the
// week of Monday 9 March), and the week most of its tests show.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "support/local_time.h"
#include "support/window_fixture.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"
#include "ui/reports/reports_view.h"

namespace tolva {

inline int64_t at(int y, unsigned m, unsigned d, int h, int mi = 0) {
  return test::berlin_ts(y, m, d, h, mi);
}

class ReportsFixture : public test::PageFixture<ReportsView> {
 protected:
  // Project "Acme" with task "Design": 2h on Monday, 1h 30 on Tuesday; and
  // 30m without a task on Wednesday.
  void add_week() {
    acme = project("Acme");
    design = task(acme, "Design", 0x336699);
    ASSERT_GT(design, 0);
    ASSERT_TRUE(tracker->add_entry("Mockups", design, at(2026, 3, 9, 9), at(2026, 3, 9, 11)).ok());
    ASSERT_TRUE(
        tracker->add_entry("Review", design, at(2026, 3, 10, 7), at(2026, 3, 10, 8, 30)).ok());
    ASSERT_TRUE(
        tracker->add_entry("Email", std::nullopt, at(2026, 3, 11, 9), at(2026, 3, 11, 9, 30)).ok());
  }
  // Saves the stored settings with one change.
  void settings(const std::function<void(SettingsValues&)>& change) {
    SettingsValues v = tracker->settings;
    change(v);
    ASSERT_TRUE(tracker->save_settings(v).ok());
  }

  int64_t acme = 0;
  int64_t design = 0;
};

}  // namespace tolva

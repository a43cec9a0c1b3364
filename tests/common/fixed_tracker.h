#pragma once
// A Tracker on a fresh database in its own temporary folder, with a clock the
// test sets: Europe/Berlin, now = Tuesday 10 March 2026, 10:00.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "clock/clock.h"
#include "store/database.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"

namespace tolva::test {

struct FixedTracker {
  std::filesystem::path dir;
  const date::time_zone* zone = nullptr;
  int64_t now = 0;
  std::unique_ptr<Tracker> tracker;

  // Call with ASSERT_NO_FATAL_FAILURE; `prefix` names the folder.
  void open(const std::string& prefix) {
    dir = std::filesystem::temp_directory_path() /
          (prefix + "-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    auto db = open_database(dir / "tolva.db");
    ASSERT_TRUE(db.ok());
    auto settings = load_settings(*db);
    ASSERT_TRUE(settings.ok());
    zone = date::locate_zone("Europe/Berlin");
    now = day_start_timestamp(date::year{2026} / 3 / 10, zone) + 10 * 3600;
    TrackerClock clock;
    clock.now = [this] { return now; };
    clock.zone = [this] { return zone; };
    tracker = std::make_unique<Tracker>(std::move(db).value(), *settings, clock);
    ASSERT_TRUE(tracker->reload().ok());
  }

  // The Tracker closes its connection before the folder goes.
  void close() {
    tracker.reset();
    std::filesystem::remove_all(dir);
  }
};

}  // namespace tolva::test

/*
 * Gives each test a Tracker over a real database file in a fresh temporary folder, with a clock
 * that reads the member `now` and the Berlin zone, and counts the tracker's notifications in
 * `notified`. SetUp builds things in order: language, folder, database, tracker, reload,
 * subscription. TearDown releases the subscription first, then the tracker, then the folder. The
 * helpers run SQL directly on the tracker's connection and create projects and tasks through the
 * tracker.
 */
#pragma once
// A Tracker on a real database file in a fresh temporary folder, with a fixed
// now (Tuesday 2026-12-15 10:00 in Berlin) and zone, counting notifications.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "i18n/i18n.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tracker/tracker.h"

namespace tolva::testing {

inline constexpr int64_t kNow = 1797325200;  // 2026-12-15 09:00 UTC

inline std::filesystem::path make_temp_dir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tolva-ops-XXXXXX").string();
  // mkdtemp replaces the X's inside the string's own buffer. If it fails, the empty path returned
  // here makes SetUp stop at its assertion.
  char* made = mkdtemp(tmpl.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

// The display text of an error key, as the operations return it.
inline std::string text_of(const char* key) { return fmt_store_error(StoreError::message(key)); }

class TrackerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    apply_language(Language::En);
    dir = make_temp_dir();
    ASSERT_FALSE(dir.empty());
    db_path = dir / "tolva" / "tolva.db";
    auto db = open_database(db_path);
    ASSERT_TRUE(db.ok());
    TrackerClock clock;
    // The clock reads `now` on every call, so a test can move it by assigning the member.
    clock.now = [this] { return now; };
    clock.zone = [] { return date::locate_zone("Europe/Berlin"); };
    tracker = std::make_unique<Tracker>(std::move(db).value(), SettingsValues{}, clock);
    ASSERT_TRUE(tracker->reload().ok());
    // Subscribing after reload keeps any notification from the initial load out of `notified`.
    subscription = tracker->observe([this] { ++notified; });
  }

  void TearDown() override {
    subscription.reset();
    tracker.reset();
    // The error_code form of remove_all keeps a failed removal from throwing in TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  Connection& db() { return tracker->connection; }

  void sql(const std::string& statement) { db().exec(statement); }

  int64_t scalar(const std::string& statement) {
    SQLite::Statement s(db(), statement);
    // Returns -1 when there is no row or the value is NULL, which cannot be told apart from a
    // stored -1.
    if (!s.executeStep() || s.getColumn(0).isNull()) return -1;
    return s.getColumn(0).getInt64();
  }

  int64_t count(const std::string& table) { return scalar("SELECT COUNT(*) FROM " + table); }

  int64_t project(const std::string& name) {
    auto id = tracker->add_project(name);
    EXPECT_TRUE(id.ok()) << name;
    return id.ok() ? *id : -1;
  }

  int64_t task(int64_t project_id, const std::string& name, uint32_t color = 0x123456) {
    auto id = tracker->add_task(project_id, name, color);
    EXPECT_TRUE(id.ok()) << name;
    return id.ok() ? *id : -1;
  }

  int64_t position(int64_t task_id) {
    return scalar("SELECT position FROM task WHERE id = " + std::to_string(task_id));
  }

  std::filesystem::path dir;
  std::filesystem::path db_path;
  int64_t now = kNow;
  std::unique_ptr<Tracker> tracker;
  Tracker::Subscription subscription;
  int notified = 0;
};

}  // namespace tolva::testing

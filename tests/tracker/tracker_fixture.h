/*
 * Builds one Tracker per test over a database in a TempDir, with a clock whose time and zone come
 * from fields the test assigns. open_tracker connects the Tracker to an observer that counts
 * notifications. The query helpers read and write through the Tracker's own connection, so they
 * see its writes and share its transaction state.
 */
#pragma once
// A Tracker on a real database file in a temporary folder, with a clock and
// zone the test controls.
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <memory>
#include <string>

#include "store/database.h"
#include "store/rows.h"
#include "store/temp_dir.h"
#include "tracker/tracker.h"

namespace tolva::testing {

// Converts a local wall time in zone to Unix seconds; date::zoned_time throws if that local time
// falls in a gap or overlap of the zone.
inline int64_t local_ts(const date::time_zone* zone, int y, unsigned m, unsigned d, int h = 0,
                        int mi = 0, int s = 0) {
  auto local = date::local_days{date::year{y} / date::month{m} / date::day{d}} +
               std::chrono::hours{h} + std::chrono::minutes{mi} + std::chrono::seconds{s};
  auto sys = date::zoned_time<std::chrono::seconds>(zone, local).get_sys_time();
  return sys.time_since_epoch().count();
}

class TrackerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zone_ = date::locate_zone(zone_name());
    now_ = local_ts(zone_, 2024, 3, 20, 10, 0);
    open_tracker();
  }

  virtual const char* zone_name() const { return "Europe/Berlin"; }

  void open_tracker() {
    // The previous Tracker is destroyed before the same file is opened again.
    tracker_.reset();
    auto db = open_database(dir_ / "tolva.db");
    ASSERT_TRUE(db.ok()) << db.error().text;
    // The lambdas read now_ and zone_ on each call, so a test moves time by assigning now_.
    TrackerClock clock{[this] { return now_; }, [this] { return zone_; }};
    tracker_ = std::make_unique<Tracker>(std::move(db).value(), SettingsValues{}, clock);
    notifications_ = 0;
    sub_ = tracker_->observe([this] { ++notifications_; });
  }

  Tracker& t() { return *tracker_; }
  Connection& db() { return tracker_->connection; }

  void exec(const std::string& sql) { db().exec(sql); }
  int64_t scalar(const std::string& sql) {
    SQLite::Statement s(db(), sql);
    EXPECT_TRUE(s.executeStep()) << sql;
    return s.getColumn(0).getInt64();
  }
  // All entries ordered by id; on a query failure it records the failure and returns an empty
  // list.
  std::vector<Entry> all_entries() {
    auto r = query<Entry>(
        db(), "SELECT id, description, task_id, start_ts, end_ts FROM entry ORDER BY id",
        map_entry_row);
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : std::vector<Entry>{};
  }
  // Binds desc, task, start and end to ?1 to ?4 in that order, then returns the new row's id.
  int64_t add_entry(const std::string& desc, int64_t start, std::optional<int64_t> end,
                    std::optional<int64_t> task = std::nullopt) {
    auto r = execute(
        db(), "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, ?2, ?3, ?4)",
        desc, task, start, end);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text);
    return db().getLastInsertRowid();
  }

  // Declared first, so it is destroyed last, after the Tracker has closed its file.
  TempDir dir_;
  const date::time_zone* zone_ = nullptr;
  int64_t now_ = 0;
  std::unique_ptr<Tracker> tracker_;
  // Declared after tracker_, so it is destroyed before the Tracker it subscribes to.
  Tracker::Subscription sub_;
  int notifications_ = 0;
};

}  // namespace tolva::testing

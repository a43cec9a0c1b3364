#pragma once
// A Tracker on a real database file in a fresh temporary folder, with a clock
// the test sets: now starts at kNow (Tuesday 2026-03-10 10:00), the zone is
// Europe/Berlin unless a suite names another. It counts the notifications and
// offers the statements tests check the file with.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"
#include "support/local_time.h"
#include "support/temp_dir.h"
#include "tracker/tracker.h"

namespace tolva::test {

// The text of an error key as the pages show it, in the current language.
std::string error_key_text(const char* key);

class TrackerFixture : public ::testing::Test {
 protected:
  // English texts, the database "tolva/tolva.db" in the folder, the Tracker
  // built and loaded.
  void SetUp() override;
  // The Tracker (and its connection) goes before the folder.
  void TearDown() override;

  // The zone of the clock; a suite overrides it to test another.
  virtual const char* zone_name() const { return "Europe/Berlin"; }
  // False for a suite that starts as start-up does, before the first reload.
  virtual bool loads_at_start() const { return true; }
  // Builds the Tracker anew on the same file with the default settings, loaded
  // or, with `load` false, as start-up has it before the first reload
  // (revision 0, nothing read). The notification count starts again.
  void open_tracker(bool load = true);

  Connection& db() { return tracker->connection; }
  // Runs statements straight on the connection: no reload, no notification.
  void sql(const std::string& statements);
  // The first column of the first row; -1 for no row or NULL.
  int64_t scalar(const std::string& statement);
  int64_t count(const std::string& table);
  // Every entry, by id.
  std::vector<Entry> all_entries();
  // An entry inserted straight into the file (the Tracker does not know yet).
  int64_t insert_entry(const std::string& description, int64_t start, std::optional<int64_t> end,
                       std::optional<int64_t> task = std::nullopt);
  // A project or task added through the Tracker; -1 when that fails.
  int64_t project(const std::string& name);
  int64_t task(int64_t project_id, const std::string& name, uint32_t color = 0x123456);
  // The stored position of a task within its project.
  int64_t position(int64_t task_id);

  TempDir dir;
  std::filesystem::path db_path;
  const date::time_zone* zone = nullptr;
  int64_t now = kNow;
  std::unique_ptr<Tracker> tracker;
  Tracker::Subscription subscription;
  int notified = 0;
};

// The same, as start-up has it before the first reload: revision 0, nothing read.
class UnloadedTrackerFixture : public TrackerFixture {
 protected:
  bool loads_at_start() const override { return false; }
};

}  // namespace tolva::test

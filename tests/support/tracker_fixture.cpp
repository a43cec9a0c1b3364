/*
 * Gives each test a Tracker on a database file in the fixture's own folder. The tracker's clock
 * reads the fixture's now and zone. The fixture also has helpers that read and write that database
 * directly by SQL, or add rows through the tracker. open_tracker can run again in the middle of a
 * test to reopen the same file.
 */
#include "support/tracker_fixture.h"

#include <SQLiteCpp/Statement.h>

#include "i18n/i18n.h"
#include "store/rows.h"

namespace tolva::test {

std::string error_key_text(const char* key) { return fmt_store_error(StoreError::message(key)); }

void TrackerFixture::SetUp() {
  apply_language(Language::En);
  zone = date::locate_zone(zone_name());
  db_path = dir / "tolva" / "tolva.db";
  open_tracker(loads_at_start());
}

void TrackerFixture::TearDown() {
  // The subscription is dropped before the tracker it was taken from.
  subscription.reset();
  tracker.reset();
  // Puts English back for the next test, in case this one switched language.
  apply_language(Language::En);
}

void TrackerFixture::open_tracker(bool load) {
  subscription.reset();
  tracker.reset();
  auto opened = open_database(db_path);
  ASSERT_TRUE(opened.ok()) << opened.error().text;
  // Both lambdas capture this, so a test that changes now or zone moves the tracker's clock
  // without reopening it.
  TrackerClock clock{[this] { return now; }, [this] { return zone; }};
  tracker = std::make_unique<Tracker>(std::move(opened).value(), SettingsValues{}, clock);
  if (load) {
    // A failed ASSERT here returns from open_tracker alone, before the observer below is attached.
    ASSERT_TRUE(tracker->reload().ok());
  }
  // Reset after the reload, so only changes made afterwards are counted.
  notified = 0;
  subscription = tracker->observe([this] { ++notified; });
}

void TrackerFixture::sql(const std::string& statements) { db().exec(statements); }

int64_t TrackerFixture::scalar(const std::string& statement) {
  SQLite::Statement s(db(), statement);
  // -1 stands both for no row and for a NULL value; for example, the position of a task id that
  // does not exist is -1.
  if (!s.executeStep() || s.getColumn(0).isNull()) return -1;
  return s.getColumn(0).getInt64();
}

int64_t TrackerFixture::count(const std::string& table) {
  return scalar("SELECT COUNT(*) FROM " + table);
}

std::vector<Entry> TrackerFixture::all_entries() {
  auto r =
      query<Entry>(db(), "SELECT id, description, task_id, start_ts, end_ts FROM entry ORDER BY id",
                   map_entry_row);
  EXPECT_TRUE(r.ok());
  return r.ok() ? *r : std::vector<Entry>{};
}

int64_t TrackerFixture::insert_entry(const std::string& description, int64_t start,
                                     std::optional<int64_t> end, std::optional<int64_t> task) {
  auto r = execute(
      db(), "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, ?2, ?3, ?4)",
      description, task, start, end);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text);
  // The rowid of the last insert on this connection, which is the row added just above.
  return db().getLastInsertRowid();
}

int64_t TrackerFixture::project(const std::string& name) {
  auto id = tracker->add_project(name);
  EXPECT_TRUE(id.ok()) << name;
  // -1 when the tracker refused, after recording a failure that names the project.
  return id.ok() ? *id : -1;
}

int64_t TrackerFixture::task(int64_t project_id, const std::string& name, uint32_t color) {
  auto id = tracker->add_task(project_id, name, color);
  EXPECT_TRUE(id.ok()) << name;
  return id.ok() ? *id : -1;
}

int64_t TrackerFixture::position(int64_t task_id) {
  return scalar("SELECT position FROM task WHERE id = " + std::to_string(task_id));
}

}  // namespace tolva::test

/*
 * Gives each page query a name over a bare Connection or the Tracker's connection, each statement
 * run inside guarded and returned as a Result. has_older_entries chains first_shown_day,
 * day_start_timestamp and has_entries_before, and checkpoint_database turns the busy time-out off
 * for one statement and sets it back on every way out.
 */
#include "tracker/queries.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <limits>

#include "store/rows.h"
#include "tracker/tracker.h"

namespace tolva {

namespace {

constexpr const char* kEntriesBeforeSql = "SELECT EXISTS (SELECT 1 FROM entry WHERE start_ts < ?1)";
// COALESCE ends a running entry at ?1 (now) and MAX clamps a negative span to 0: start 100 with no
// end at now 160 adds 60, while start 100 with end 50 adds 0.
constexpr const char* kTaskTotalsSql =
    "SELECT task_id, SUM(MAX(COALESCE(end_ts, ?1) - start_ts, 0)) FROM entry GROUP BY task_id";
constexpr const char* kCheckpointSql = "PRAGMA wal_checkpoint(TRUNCATE)";

}  // namespace

LocalDate first_shown_day(LocalDate today, uint64_t shown_days) {
  // Beyond the int32 range the negation is never attempted and today is returned; a day that
  // add_days cannot reach also falls back to today.
  if (shown_days > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return today;
  return add_days(today, -static_cast<int64_t>(shown_days)).value_or(today);
}

Result<bool, StoreError> has_entries_before(const Connection& db, int64_t ts) {
  return guarded([&]() -> Result<bool, StoreError> {
    SQLite::Statement s(db, kEntriesBeforeSql);
    s.bind(1, ts);
    if (!s.executeStep()) return false;
    return s.getColumn(0).getInt64() != 0;
  });
}

bool has_older_entries(const Tracker& tracker) {
  const LocalDate first = first_shown_day(tracker.today, tracker.shown_days);
  auto found = has_entries_before(tracker.connection, day_start_timestamp(first, tracker.zone()));
  return found.ok() && *found;
}

Result<std::vector<TaskTotal>, StoreError> task_totals(const Connection& db, int64_t now) {
  return query<TaskTotal>(db, kTaskTotalsSql, map_task_total_row, now);
}

Result<std::vector<TaskTotal>, StoreError> task_totals(const Tracker& tracker, int64_t now) {
  if (auto rows = tracker.task_totals_.answer(tracker.connection, now)) return std::move(*rows);
  return task_totals(tracker.connection, now);
}

Result<bool, StoreError> checkpoint_database(Connection& db) {
  return guarded([&]() -> Result<bool, StoreError> {
    // No wait for another program's read or write: the engine would wait for
    // it the whole busy time-out, and the window with it. What it keeps back
    // stays in the journal, which the caller says.
    const int wait_ms = db.execAndGet("PRAGMA busy_timeout").getInt();
    struct NoWait {
      Connection& db;
      int wait_ms;
      // Runs on every exit, including an early return from TOLVA_TRY; a time-out that was already
      // zero was never changed, so nothing is set back.
      ~NoWait() {
        if (wait_ms > 0) sqlite3_busy_timeout(db.getHandle(), wait_ms);
      }
    } no_wait{db, wait_ms};
    if (wait_ms > 0) sqlite3_busy_timeout(db.getHandle(), 0);
    SQLite::Statement s(db, kCheckpointSql);
    // One row: the busy flag, the journal's frames, the frames moved.
    if (!s.executeStep()) return true;
    TOLVA_TRY(busy, column_i64(s, 0, "busy"));
    return busy == 0;
  });
}

WeekBounds week_bounds(LocalDate week_start, Zone zone) {
  // When the day a week later is outside the calendar, the end equals week_start, so from == to
  // and the range is empty.
  const LocalDate end = add_days(week_start, 7).value_or(week_start);
  return {day_start_timestamp(week_start, zone), day_start_timestamp(end, zone)};
}

}  // namespace tolva

#pragma once
// The queries the pages run on the Tracker's connection, each under its own
// name so that no page holds SQL. None of them reloads, raises the revision
// or notifies.
#include <cstdint>
#include <vector>

#include "clock/clock.h"
#include "model/records.h"
#include "store/database.h"
#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

class Tracker;

// The first local day of Tracker::recent_entries: `shown_days` before today,
// or today itself when that day is out of the calendar's range.
LocalDate first_shown_day(LocalDate today, uint64_t shown_days);

// Whether any entry starts before `ts`.
Result<bool, StoreError> has_entries_before(const Connection& db, int64_t ts);

// Whether entries start before the first day the Tracker has loaded (the
// Today page offers older entries then). A failed query counts as none.
bool has_older_entries(const Tracker& tracker);

// The tracked seconds of every task over all entries, one row per task id
// (none for the entries without a task): each entry adds max(end - start, 0),
// a running entry ending at `now`. Tasks without entries have no row. A row
// that cannot be read fails the whole query.
Result<std::vector<TaskTotal>, StoreError> task_totals(const Connection& db, int64_t now);
// The same rows, from the Tracker's running totals where they can answer
// (tracker/task_totals.h), else by the statement: what pages call.
Result<std::vector<TaskTotal>, StoreError> task_totals(const Tracker& tracker, int64_t now);

// "PRAGMA wal_checkpoint(TRUNCATE)": moves the write-ahead journal into the
// database file, before the file is shown to the user. True when all of it
// went in; false when another connection kept part of it back (the busy
// flag: it reads, or writes), which is no failure, but a copy of the file
// alone would miss that part. It does not wait for that connection: the
// busy time-out is off for it, and set back after.
Result<bool, StoreError> checkpoint_database(Connection& db);

// The seven local days from `week_start` as [from, to): from the start of
// that day to the start of the day a week later, so a week with a change of
// daylight saving time has 167 or 169 hours.
struct WeekBounds {
  int64_t from = 0;
  int64_t to = 0;
};
WeekBounds week_bounds(LocalDate week_start, Zone zone = local_zone());

}  // namespace tolva

#include "tracker/later.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <limits>

#include "store/rows.h"
#include "tracker/queries.h"
#include "tracker/tracker.h"

namespace tolva {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

constexpr const char* kCountSql =
    "SELECT COUNT(*) FROM entry WHERE start_ts >= ?1 AND start_ts < ?2";

constexpr const char* kKeySql =
    "SELECT start_ts, id FROM entry WHERE start_ts >= ?1 AND start_ts < ?2 "
    "ORDER BY start_ts DESC, id DESC LIMIT 1 OFFSET ?3";

// Above every entry: the newest entries come first.
constexpr EntryKey kNewest{kMax, kMax};

// The range's condition of entries_overlapping (?3 its start), from ?1 on,
// newest first from the key (?5, ?6) down.
constexpr const char* kFromKeySql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry "
    "WHERE start_ts >= ?1 AND start_ts < ?2 AND start_ts <= ?5 AND NOT (start_ts = ?5 AND id > ?6) "
    "AND "
    "(end_ts IS NULL OR end_ts > ?3 OR (end_ts = start_ts AND start_ts >= ?3)) "
    "ORDER BY start_ts DESC, id DESC LIMIT ?4";

// The same rows, oldest first.
constexpr const char* kOldestSql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry "
    "WHERE start_ts >= ?1 AND start_ts < ?2 AND (end_ts IS NULL OR end_ts > ?3 OR "
    "(end_ts = start_ts AND start_ts >= ?3)) "
    "ORDER BY start_ts, id LIMIT ?4";

int64_t range_start(const Tracker& tracker) {
  return day_start_timestamp(first_shown_day(tracker.today, tracker.shown_days), tracker.zone());
}

}  // namespace

Result<std::optional<std::vector<Entry>>, StoreError> few_later_entries(const Connection& db,
                                                                        int64_t from, int64_t later,
                                                                        size_t most) {
  using Found = std::optional<std::vector<Entry>>;
  TOLVA_TRY(rows, query<Entry>(db, kOldestSql, map_entry_row, later, kMax, from,
                               static_cast<int64_t>(std::min<size_t>(most, kMax - 1)) + 1));
  if (rows.size() > most) return Found();
  std::reverse(rows.begin(), rows.end());
  return Found(std::move(rows));
}

Result<uint64_t, StoreError> count_later_entries(const Tracker& tracker) {
  return guarded([&]() -> Result<uint64_t, StoreError> {
    SQLite::Statement s(tracker.connection, kCountSql);
    bind_all(s, tracker.later_from, kMax);
    if (!s.executeStep()) return uint64_t{0};
    return static_cast<uint64_t>(s.getColumn(0).getInt64());
  });
}

Result<std::optional<EntryKey>, StoreError> later_entry_key(const Tracker& tracker,
                                                            uint64_t offset) {
  return guarded([&]() -> Result<std::optional<EntryKey>, StoreError> {
    if (offset > static_cast<uint64_t>(kMax)) return std::optional<EntryKey>();
    SQLite::Statement s(tracker.connection, kKeySql);
    bind_all(s, tracker.later_from, kMax, static_cast<int64_t>(offset));
    if (!s.executeStep()) return std::optional<EntryKey>();
    return std::optional<EntryKey>(EntryKey{s.getColumn(0).getInt64(), s.getColumn(1).getInt64()});
  });
}

Result<std::vector<Entry>, StoreError> later_entries(const Tracker& tracker,
                                                     std::optional<EntryKey> from, size_t limit) {
  const EntryKey key = from.value_or(kNewest);
  return query<Entry>(tracker.connection, kFromKeySql, map_entry_row, tracker.later_from, kMax,
                      range_start(tracker), static_cast<int64_t>(std::min<size_t>(limit, kMax)),
                      key.start_ts, key.id);
}

}  // namespace tolva

/*
 * Reads the later entries (those starting at or after Tracker::later_from) straight from the entry
 * table, newest first, in pages keyed by (start_ts, id). count_later_entries and later_entry_key
 * place entries by start time alone. later_entries reads onward from such a key with the range's
 * overlap condition. later_window ties them together: it counts, fetches the key just above the
 * wanted place, reads a few extra rows, trims them to whole days, then gathers each day's context
 * through entries_overlapping. few_later_entries stands apart and returns all later entries at
 * once while they are few.
 */
#include "tracker/later.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

#include "report/report.h"
#include "store/rows.h"
#include "tracker/queries.h"
#include "tracker/tracker.h"

namespace tolva {

namespace {

// Bound as the open upper end (?2) of every range, so the ranges are [later_from, kMax).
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
  // Asks for one row more than `most`, so a result longer than `most` shows there are too many.
  // The min keeps the +1 from overflowing int64: most = 5 gives LIMIT 6.
  TOLVA_TRY(rows, query<Entry>(db, kOldestSql, map_entry_row, later, kMax, from,
                               static_cast<int64_t>(std::min<size_t>(most, kMax - 1)) + 1));
  // Six rows for most = 5 means more exist, so the result is none rather than a partial list.
  if (rows.size() > most) return Found();
  // Ascending (start_ts, id) reversed gives the list's newest-first order.
  std::reverse(rows.begin(), rows.end());
  return Found(std::move(rows));
}

Result<uint64_t, StoreError> count_later_entries(const Tracker& tracker) {
  return guarded([&]() -> Result<uint64_t, StoreError> {
    SQLite::Statement s(tracker.connection, kCountSql);
    bind_all(s, tracker.later_from, kMax);
    // COUNT(*) yields a row; the empty case reads as 0 rather than failing.
    if (!s.executeStep()) return uint64_t{0};
    return static_cast<uint64_t>(s.getColumn(0).getInt64());
  });
}

Result<std::optional<EntryKey>, StoreError> later_entry_key(const Tracker& tracker,
                                                            uint64_t offset) {
  return guarded([&]() -> Result<std::optional<EntryKey>, StoreError> {
    // An offset past int64's range cannot be bound and lies past every row anyway.
    if (offset > static_cast<uint64_t>(kMax)) return std::optional<EntryKey>();
    SQLite::Statement s(tracker.connection, kKeySql);
    // Uses the same start-only condition as kCountSql, so offsets match the places that
    // count_later_entries counts.
    bind_all(s, tracker.later_from, kMax, static_cast<int64_t>(offset));
    if (!s.executeStep()) return std::optional<EntryKey>();
    return std::optional<EntryKey>(EntryKey{s.getColumn(0).getInt64(), s.getColumn(1).getInt64()});
  });
}

Result<std::vector<Entry>, StoreError> later_entries(const Tracker& tracker,
                                                     std::optional<EntryKey> from, size_t limit) {
  // Without a key, kNewest makes the key conditions pass for every row, so reading starts at the
  // newest entry.
  const EntryKey key = from.value_or(kNewest);
  return query<Entry>(tracker.connection, kFromKeySql, map_entry_row, tracker.later_from, kMax,
                      range_start(tracker), static_cast<int64_t>(std::min<size_t>(limit, kMax)),
                      key.start_ts, key.id);
}

namespace {

// The window's whole days, each from a gap's length before it (what may
// still add to it), merged where they meet.
std::vector<std::pair<int64_t, int64_t>> day_ranges(const std::vector<Entry>& entries, Zone zone,
                                                    std::optional<LocalDate> first_cut,
                                                    std::optional<LocalDate> last_cut) {
  std::vector<std::pair<int64_t, int64_t>> ranges;
  std::optional<LocalDate> seen;
  for (const Entry& e : entries) {
    const LocalDate d = local_date_from_ts(e.start_ts, zone);
    // Entries come newest first, so a day's entries are adjacent and each day is taken once. Cut
    // days are left out because their context is only what the window holds.
    if (d == first_cut || d == last_cut || (seen && *seen == d)) continue;
    seen = d;
    const DayBounds b = day_bounds(d, zone);
    // The widened start lets entries starting up to a gap's length before the day still be found.
    // The condition guards against underflow near INT64_MIN.
    constexpr int64_t kReach = int64_t{kLongestGapSeconds} + 1;
    ranges.emplace_back(b.start > INT64_MIN + kReach ? b.start - kReach : b.start, b.end);
  }
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int64_t, int64_t>> merged;
  // Sorted ascending, a range starting at or before the previous end is folded in. Adjacent days
  // always overlap through the widening, so consecutive days become one query.
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  return merged;
}

}  // namespace

LaterWindow later_window(const Tracker& tracker, uint64_t start, size_t size) {
  Zone zone = tracker.zone();
  // Caps size so that size + 2 + size / 3 below cannot overflow.
  size = std::min(size, std::numeric_limits<size_t>::max() / 4);
  LaterWindow w;
  auto count = count_later_entries(tracker);
  w.later_count = count ? *count : 0;
  // A failed count reads as 0; start is clamped to the last entry's place.
  start = w.later_count > 0 ? std::min(start, w.later_count - 1) : 0;
  // One entry before the window tells whether its first day begins above it.
  std::optional<EntryKey> key;
  if (start > 0) {
    // The key of the entry just above the window, so rows[0] is that entry and tells which day the
    // window opens in.
    if (auto k = later_entry_key(tracker, start - 1); k && *k) key = **k;
  }
  // The rest of the day above may be skipped (a third of the window at
  // most): enough rows that one still follows the window, to cut it by.
  const size_t asked = size + 2 + size / 3;
  auto found = later_entries(tracker, key, asked);
  std::vector<Entry> rows = found ? std::move(found).value() : std::vector<Entry>();
  // Fewer rows than asked means the later entries end within what was read.
  const bool exhausted = rows.size() < asked;
  size_t first = 0;
  bool first_cut = false;
  if (key && !rows.empty()) {
    const LocalDate above = local_date_from_ts(rows[0].start_ts, zone);
    first = 1;
    size_t same = 0;
    while (first + same < rows.size() &&
           local_date_from_ts(rows[first + same].start_ts, zone) == above)
      ++same;
    // That day is shown whole from its top, unless it alone fills the window.
    if (same > 0 && same <= size / 3 && first + same < rows.size()) {
      first += same;
      start += same;
    } else {
      first_cut = same > 0;
    }
  }
  // Reaches the end only when nothing lies past what was read and the rest fits the window.
  w.reaches_end = exhausted && rows.size() - first <= size;
  size_t last = std::min(rows.size(), first + size);
  // Here rows[last] exists: either every asked row came back, which is more than first + size, or
  // the rest exceeds size.
  if (!w.reaches_end && last > first + 1) {
    // Cut before the day that does not fit whole.
    const LocalDate cut = local_date_from_ts(rows[last].start_ts, zone);
    size_t keep = last;
    while (keep > first && local_date_from_ts(rows[keep - 1].start_ts, zone) == cut) --keep;
    // If the whole window is one day (keep reaches first), it stays cut mid-day rather than
    // emptied.
    if (keep > first) last = keep;
  }
  w.start = start;
  w.entries.assign(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(first)),
                   std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(last)));
  // A day cut by the window counts what it holds.
  const LocalDate first_day =
      w.entries.empty() ? LocalDate{} : local_date_from_ts(w.entries.front().start_ts, zone);
  const LocalDate last_day =
      w.entries.empty() ? LocalDate{} : local_date_from_ts(w.entries.back().start_ts, zone);
  // True only when the row after the window still belongs to the window's last day, i.e. a single
  // day larger than the window.
  const bool last_cut = !w.reaches_end && last < rows.size() &&
                        local_date_from_ts(rows[last].start_ts, zone) == last_day;
  for (const Entry& e : w.entries) {
    const LocalDate d = local_date_from_ts(e.start_ts, zone);
    if ((first_cut && d == first_day) || (last_cut && d == last_day)) w.context.push_back(e);
  }
  // Seeds the set with the cut days' entries so overlap reads below add each entry once.
  std::unordered_set<int64_t> ids;
  for (const Entry& e : w.context) ids.insert(e.id);
  const auto ranges =
      day_ranges(w.entries, zone, first_cut ? std::optional(first_day) : std::nullopt,
                 last_cut ? std::optional(last_day) : std::nullopt);
  for (const auto& [from, to] : ranges) {
    auto got = entries_overlapping(tracker, from, to);
    // A failed read skips that range, like a read that found nothing.
    if (!got) continue;
    for (Entry& e : *got)
      if (ids.insert(e.id).second) w.context.push_back(std::move(e));
  }
  return w;
}

}  // namespace tolva

#include "tracker/overlap.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <tuple>

#include "store/rows.h"
#include "tracker/raw_statement.h"
#include "tracker/read_snapshot.h"

namespace tolva {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// A day: what the first scan takes as the bound when few entries are longer.
constexpr int64_t kScanFloor = 86400;

constexpr const char* kPlainSql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry "
    "WHERE start_ts < ?2 AND (end_ts IS NULL OR end_ts > ?1 OR "
    "(end_ts = start_ts AND start_ts >= ?1)) "
    "ORDER BY start_ts DESC, id DESC";

// Closed entries that start in [?3, ?2), newest first straight from the index.
constexpr const char* kWalkSql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry INDEXED BY entry_start "
    "WHERE start_ts >= ?3 AND start_ts < ?2 AND (end_ts > ?1 OR "
    "(end_ts = start_ts AND start_ts >= ?1)) "
    "ORDER BY start_ts DESC, id DESC";

// The long entries that start before ?3 (the walk has the others).
constexpr const char* kLongSql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry "
    "WHERE id IN (?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19) "
    "AND start_ts < ?3 AND start_ts < ?2 AND (end_ts > ?1 OR "
    "(end_ts = start_ts AND start_ts >= ?1))";
static_assert(EntrySpans::kLongEntries == 16, "kLongSql binds ?4 to ?19");

// The planner is told which index holds the running entry.
constexpr const char* kRunningSql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry INDEXED BY entry_one_running "
    "WHERE end_ts IS NULL AND start_ts < ?2";

// A span as the engine computes it. An end that is text or a blob is greater
// than every number, so such an entry reaches past every range: it counts as
// endless (9e999 reads as infinity).
#define TOLVA_SPAN "iif(end_ts > 9223372036854775807, 9e999, end_ts - start_ts)"
// The closed entries longer than ?1 seconds, at most ?2 of them: a plain scan
// that stops early, cheaper than sorting every entry by length.
constexpr const char* kLongerSql = "SELECT id, " TOLVA_SPAN
                                   " FROM entry WHERE end_ts - start_ts > ?1 OR "
                                   "end_ts > 9223372036854775807 LIMIT ?2";
constexpr const char* kLongestSql = "SELECT id, " TOLVA_SPAN
                                    " AS span FROM entry WHERE end_ts IS NOT NULL "
                                    "ORDER BY span DESC LIMIT ?1";
constexpr const char* kSpanSql =
    "SELECT " TOLVA_SPAN " FROM entry WHERE id = ?1 AND end_ts IS NOT NULL";
#undef TOLVA_SPAN

// A whole number of seconds; anything else (a real from an overflow or from a
// real stored in the row) may have been rounded down, so it bounds nothing.
int64_t span_value(const RawStatement& s, int column) {
  if (s.type(column) != SQLITE_INTEGER) return kMax;
  return std::max<int64_t>(s.integer(column), 0);
}

// Steps a statement of (id, span) rows to its end; false when it fails.
bool read_spans(RawStatement& s, std::vector<std::pair<int64_t, int64_t>>& out) {
  if (!s.prepared()) return false;
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) out.emplace_back(s.integer(0), span_value(s, 1));
  return rc == SQLITE_DONE;
}

bool newer(const Entry& a, const Entry& b) {
  return a.start_ts != b.start_ts ? a.start_ts > b.start_ts : a.id > b.id;
}

}  // namespace

Result<std::vector<Entry>, StoreError> entries_overlapping(const Connection& db, int64_t from,
                                                           int64_t to) {
  return query<Entry>(db, kPlainSql, map_entry_row, from, to);
}

void EntrySpans::note_change(const RowChange& change) {
  // A deleted row shortens nothing the overlap query relies on.
  if (change.op != SQLITE_DELETE) watch_.note(change.new_rowid);
}

void EntrySpans::raise(int64_t id, int64_t span) {
  if (span <= bound_) return;
  auto it = std::find_if(long_.begin(), long_.end(), [&](const auto& l) { return l.first == id; });
  if (it != long_.end()) {
    it->second = std::max(it->second, span);
    return;
  }
  long_.emplace_back(id, span);
  if (long_.size() <= kLongEntries) return;
  // The shortest one leaves the list; the bound grows to cover it.
  auto shortest = std::min_element(
      long_.begin(), long_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  bound_ = std::max(bound_, shortest->second);
  long_.erase(shortest);
}

bool EntrySpans::rescan(const Connection& db, bool keep) {
  if (!keep) {
    long_.clear();
    bound_ = 0;
  }
  // Most histories have only a few entries longer than a day: then those are
  // the long ones and a day is the bound. Otherwise the longest are sorted out.
  std::vector<std::pair<int64_t, int64_t>> longest;
  RawStatement longer(db, kLongerSql);
  longer.bind(1, kScanFloor);
  longer.bind(2, static_cast<int64_t>(kLongEntries + 1));
  if (!read_spans(longer, longest)) return false;
  if (longest.size() <= kLongEntries) {
    bound_ = std::max(bound_, kScanFloor);
  } else {
    longest.clear();
    RawStatement sorted(db, kLongestSql);
    sorted.bind(1, static_cast<int64_t>(kLongEntries + 1));
    if (!read_spans(sorted, longest)) return false;
    if (longest.size() > kLongEntries) {
      bound_ = std::max(bound_, longest.back().second);
      longest.pop_back();
    }
  }
  for (const auto& [id, span] : longest) raise(id, span);
  return true;
}

bool EntrySpans::catch_up(const Connection& db, bool in_transaction) {
  // Inside a transaction the rows read may still be rolled back, and the old
  // ones come back without a word: what was known stays known.
  const bool keep = in_transaction && watch_.is_filled();
  return watch_.keep_current(
      db, [&] { return rescan(db, keep); },
      [&](const std::vector<int64_t>& rows) { return look_at(db, rows); });
}

bool EntrySpans::look_at(const Connection& db, const std::vector<int64_t>& rows) {
  return read_each_row(db, kSpanSql, rows, [this](int64_t rowid, const RawStatement& span) {
    raise(rowid, span_value(span, 0));
  });
}

Result<std::vector<Entry>, StoreError> EntrySpans::overlapping(const Connection& db, int64_t from,
                                                               int64_t to) {
  last_used_bound_ = false;
  // Asked before the snapshot, whose savepoint opens a transaction.
  const bool in_transaction = inside_transaction(db);
  auto fast = guarded([&]() -> Result<std::vector<Entry>, StoreError> {
    ReadSnapshot snapshot(db);
    if (!snapshot.ok() || !catch_up(db, in_transaction))
      return make_err(StoreError::database("no snapshot"));
    // One second more than the bound: a span the engine computed from a real
    // number stored in the row may have been rounded down by less than that.
    const int64_t reach = bound_ == kMax ? kMax : bound_ + 1;
    const int64_t lo = from < kMin + reach ? kMin : from - reach;

    TOLVA_TRY(rows, query<Entry>(db, kWalkSql, map_entry_row, from, to, lo));
    std::vector<Entry> extra;
    if (lo != kMin && !long_.empty()) {
      std::array<std::optional<int64_t>, kLongEntries> ids;  // NULL where none is tracked
      for (size_t i = 0; i < long_.size(); ++i) ids[i] = long_[i].first;
      TOLVA_TRY(found, std::apply(
                           [&](const auto&... id) {
                             return query<Entry>(db, kLongSql, map_entry_row, from, to, lo, id...);
                           },
                           ids));
      extra = std::move(found);
    }
    TOLVA_TRY(running, query<Entry>(db, kRunningSql, map_entry_row, from, to));
    for (Entry& e : running) extra.push_back(std::move(e));
    if (extra.empty()) return rows;

    std::sort(extra.begin(), extra.end(), newer);
    std::vector<Entry> merged;
    merged.reserve(rows.size() + extra.size());
    std::merge(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()),
               std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()),
               std::back_inserter(merged), newer);
    return merged;
  });
  if (fast) {
    last_used_bound_ = true;
    return fast;
  }
  // Whatever stopped the shortcut (an index that is missing, a row that does
  // not map), the plain statement gives the answer, or its own error.
  return entries_overlapping(db, from, to);
}

}  // namespace tolva

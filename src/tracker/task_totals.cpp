#include "tracker/task_totals.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "tracker/read_snapshot.h"

namespace tolva {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The first key of every index on the table that is not partial (a partial
// one cannot serve a statement without WHERE). The planner may group by
// walking an index that starts with task_id, in that index's order: one that
// sorts task ids downwards, or by another collation, could give the
// statement's rows in another order, and so could one that starts with an
// expression. With such an index the statement answers.
constexpr const char* kIndexesSql =
    "SELECT ix.cid, ix.desc, ix.coll FROM pragma_index_list('entry', 'main') AS il, "
    "pragma_index_xinfo(il.name, 'main') AS ix WHERE il.partial = 0 AND ix.seqno = 0";
constexpr const char* kColumnsSql =
    "SELECT cid, name, hidden FROM pragma_table_xinfo('entry', 'main')";
constexpr const char* kScanSql = "SELECT rowid, task_id, start_ts, end_ts FROM main.entry";
constexpr const char* kRowSql = "SELECT task_id, start_ts, end_ts FROM main.entry WHERE rowid = ?1";

TaskTotalsCache::Value value_of(sqlite3_value* v) {
  const int type = sqlite3_value_type(v);
  return {type, type == SQLITE_INTEGER ? sqlite3_value_int64(v) : 0};
}

TaskTotalsCache::Value column_value(sqlite3_stmt* s, int column) {
  const int type = sqlite3_column_type(s, column);
  return {type, type == SQLITE_INTEGER ? sqlite3_column_int64(s, column) : 0};
}

}  // namespace

// What the statement makes of one row. A value that is not an integer (or
// NULL where NULL is allowed) makes the arithmetic real or the row
// unreadable, and so does a closed span past 64 bits: such rows are odd, and
// the statement answers while there are any. A span below the 64-bit range
// is a negative real number, which MAX(..., 0) turns into the integer 0.
TaskTotalsCache::Row TaskTotalsCache::classify(Value task, Value start, Value end) {
  Row row;
  if ((task.type != SQLITE_NULL && task.type != SQLITE_INTEGER) || start.type != SQLITE_INTEGER ||
      (end.type != SQLITE_NULL && end.type != SQLITE_INTEGER)) {
    row.kind = Row::Kind::kOdd;
    return row;
  }
  if (task.type == SQLITE_INTEGER) row.task = task.number;
  row.start = start.number;
  if (end.type == SQLITE_NULL) {
    row.kind = Row::Kind::kRunning;
    return row;
  }
  const __int128 span = static_cast<__int128>(end.number) - start.number;
  if (span > kMax) {
    row.kind = Row::Kind::kOdd;
    return row;
  }
  row.kind = Row::Kind::kClosed;
  row.seconds = span > 0 ? static_cast<int64_t>(span) : 0;
  return row;
}

TaskTotalsCache::Row TaskTotalsCache::column_row(sqlite3_stmt* s, int first) const {
  return classify(column_value(s, first), column_value(s, first + 1), column_value(s, first + 2));
}

void TaskTotalsCache::add(const Row& row, int64_t rowid) {
  switch (row.kind) {
    case Row::Kind::kNone:
      return;
    case Row::Kind::kOdd:
      ++odd_rows_;
      return;
    case Row::Kind::kClosed: {
      Group& g = groups_[row.task];
      ++g.rows;
      g.seconds += row.seconds;
      return;
    }
    case Row::Kind::kRunning:
      ++groups_[row.task].rows;
      running_.push_back(Running{rowid, row.task, row.start});
      return;
  }
}

void TaskTotalsCache::remove(const Row& row, int64_t rowid) {
  // A row that was never counted means the bookkeeping lost track: it is
  // filled again before the next answer.
  switch (row.kind) {
    case Row::Kind::kNone:
      return;
    case Row::Kind::kOdd:
      if (odd_rows_ == 0)
        stale_ = true;
      else
        --odd_rows_;
      return;
    case Row::Kind::kClosed:
    case Row::Kind::kRunning:
      break;
  }
  auto g = groups_.find(row.task);
  if (g == groups_.end()) {
    stale_ = true;
    return;
  }
  if (row.kind == Row::Kind::kRunning) {
    auto r = std::find_if(running_.begin(), running_.end(),
                          [&](const Running& e) { return e.rowid == rowid; });
    if (r == running_.end() || r->task != row.task || r->start != row.start) {
      stale_ = true;
      return;
    }
    running_.erase(r);
  } else {
    g->second.seconds -= row.seconds;
  }
  if (--g->second.rows == 0) {
    if (g->second.seconds != 0) stale_ = true;
    groups_.erase(g);
  }
}

bool TaskTotalsCache::mark(int64_t rowid) {
  if (changed_.size() >= kMostChanged && changed_.count(rowid) == 0) {
    stale_ = true;
    changed_ = {};
    return false;
  }
  return changed_.insert(rowid).second;
}

void TaskTotalsCache::note_change(sqlite3* db, int op, int64_t old_rowid, int64_t new_rowid) {
  if (!built_ || stale_) return;
  if (op != SQLITE_INSERT && mark(old_rowid)) {
    // Counted with these values until now; counted again when read back.
    sqlite3_value* task = nullptr;
    sqlite3_value* start = nullptr;
    sqlite3_value* end = nullptr;
    if (sqlite3_preupdate_old(db, task_column_, &task) != SQLITE_OK ||
        sqlite3_preupdate_old(db, start_column_, &start) != SQLITE_OK ||
        sqlite3_preupdate_old(db, end_column_, &end) != SQLITE_OK) {
      stale_ = true;
      return;
    }
    remove(classify(value_of(task), value_of(start), value_of(end)), old_rowid);
  }
  // A row inserted or moved to another rowid was not there before: a row
  // that was is reported deleted first.
  if (op != SQLITE_DELETE) mark(new_rowid);
}

void TaskTotalsCache::clear() {
  built_ = false;
  stale_ = false;
  groups_.clear();
  running_ = {};
  odd_rows_ = 0;
  changed_ = {};
}

std::optional<bool> TaskTotalsCache::fits(const Connection& db) {
  task_column_ = start_column_ = end_column_ = -1;
  RawStatement columns(db, kColumnsSql);
  if (!columns.s) return false;  // no such table
  int rc;
  while ((rc = sqlite3_step(columns.s)) == SQLITE_ROW) {
    // Hidden and generated columns would number the hook's values otherwise.
    if (sqlite3_column_int(columns.s, 2) != 0) return false;
    const int cid = sqlite3_column_int(columns.s, 0);
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.s, 1));
    if (name == nullptr) continue;
    if (sqlite3_stricmp(name, "task_id") == 0) task_column_ = cid;
    if (sqlite3_stricmp(name, "start_ts") == 0) start_column_ = cid;
    if (sqlite3_stricmp(name, "end_ts") == 0) end_column_ = cid;
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  if (task_column_ < 0 || start_column_ < 0 || end_column_ < 0) return false;
  RawStatement indexes(db, kIndexesSql);
  if (!indexes.s) return std::nullopt;
  while ((rc = sqlite3_step(indexes.s)) == SQLITE_ROW) {
    const int cid = sqlite3_column_int(indexes.s, 0);
    const auto* collation = reinterpret_cast<const char*>(sqlite3_column_text(indexes.s, 2));
    if (cid == -2) return false;  // an expression
    if (cid == task_column_ && (sqlite3_column_int(indexes.s, 1) != 0 || collation == nullptr ||
                                sqlite3_stricmp(collation, "BINARY") != 0))
      return false;
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return true;
}

bool TaskTotalsCache::build(const Connection& db) {
  clear();
  const std::optional<bool> fit = fits(db);
  if (!fit) return false;  // tried again next time
  unfit_ = !*fit;
  if (unfit_) return false;
  RawStatement all(db, kScanSql);
  if (!all.s) return false;
  int rc;
  while ((rc = sqlite3_step(all.s)) == SQLITE_ROW)
    add(column_row(all.s, 1), sqlite3_column_int64(all.s, 0));
  if (rc != SQLITE_DONE) {
    clear();
    return false;
  }
  built_ = true;
  // The scan filled the page cache with rows no later query needs.
  sqlite3_db_release_memory(db.getHandle());
  return true;
}

bool TaskTotalsCache::read_back(const Connection& db) {
  if (changed_.empty()) return true;
  std::vector<int64_t> rows(changed_.begin(), changed_.end());
  std::sort(rows.begin(), rows.end());  // in the table's order
  RawStatement row(db, kRowSql);
  if (!row.s) return false;
  for (const int64_t rowid : rows) {
    sqlite3_reset(row.s);
    sqlite3_bind_int64(row.s, 1, rowid);
    const int rc = sqlite3_step(row.s);
    if (rc == SQLITE_ROW) {
      add(column_row(row.s, 0), rowid);
    } else if (rc != SQLITE_DONE) {  // some rows are counted again, others not
      clear();
      return false;
    }
  }
  changed_ = {};
  return true;
}

bool TaskTotalsCache::catch_up(const Connection& db) {
  const int64_t data = data_version(db);
  const int64_t schema = pragma_integer(db, "PRAGMA main.schema_version");
  if (data < 0 || schema < 0) return false;
  if (built_ && (stale_ || data != data_version_ || schema != schema_version_)) clear();
  if (built_) return read_back(db);
  if (unfit_ && schema == schema_version_) return false;
  data_version_ = data;
  schema_version_ = schema;
  return build(db);
}

std::optional<std::vector<TaskTotal>> TaskTotalsCache::answer(const Connection& db, int64_t now) {
  last_answered_ = false;
  // Rows changed inside a transaction may still be rolled back; the cache
  // only counts rows read back once they are committed.
  if (sqlite3_get_autocommit(db.getHandle()) == 0) return std::nullopt;
  try {
    ReadSnapshot snapshot(db);
    if (!snapshot.ok() || !catch_up(db) || odd_rows_ != 0) return std::nullopt;

    // The running entries' share: COALESCE(end_ts, now) - start_ts, at
    // least 0. A share past 64 bits (a real number to the engine) takes its
    // group's sum past them too.
    std::map<std::optional<int64_t>, __int128> share;
    for (const Running& r : running_) {
      const __int128 span = static_cast<__int128>(now) - r.start;
      if (span > 0) share[r.task] += span;
    }
    std::vector<TaskTotal> out;
    out.reserve(groups_.size());
    for (const auto& [task, group] : groups_) {
      __int128 seconds = group.seconds;
      if (!share.empty()) {
        auto s = share.find(task);
        if (s != share.end()) seconds += s->second;
      }
      // The statement fails here ("integer overflow", or a real number that
      // is no count of seconds); it gives that error.
      if (seconds > kMax) return std::nullopt;
      out.push_back(TaskTotal{task, static_cast<int64_t>(seconds)});
    }
    last_answered_ = true;
    return out;
  } catch (const std::exception&) {
    clear();
    return std::nullopt;
  }
}

}  // namespace tolva

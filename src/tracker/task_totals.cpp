#include "tracker/task_totals.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "tracker/raw_statement.h"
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

TaskTotalsCache::Value column_value(const RawStatement& s, int column) {
  const int type = s.type(column);
  return {type, type == SQLITE_INTEGER ? s.integer(column) : 0};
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

TaskTotalsCache::Row TaskTotalsCache::column_row(const RawStatement& s, int first) const {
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
        watch_.drop();
      else
        --odd_rows_;
      return;
    case Row::Kind::kClosed:
    case Row::Kind::kRunning:
      break;
  }
  auto g = groups_.find(row.task);
  if (g == groups_.end()) {
    watch_.drop();
    return;
  }
  if (row.kind == Row::Kind::kRunning) {
    auto r = std::find_if(running_.begin(), running_.end(),
                          [&](const Running& e) { return e.rowid == rowid; });
    if (r == running_.end() || r->task != row.task || r->start != row.start) {
      watch_.drop();
      return;
    }
    running_.erase(r);
  } else {
    g->second.seconds -= row.seconds;
  }
  if (--g->second.rows == 0) {
    if (g->second.seconds != 0) watch_.drop();
    groups_.erase(g);
  }
}

void TaskTotalsCache::note_change(const RowChange& change) {
  const int op = change.op;
  if (op != SQLITE_INSERT && watch_.note(change.old_rowid)) {
    // Counted with these values until now; counted again when read back.
    sqlite3_value* task = nullptr;
    sqlite3_value* start = nullptr;
    sqlite3_value* end = nullptr;
    if (sqlite3_preupdate_old(change.db, task_column_, &task) != SQLITE_OK ||
        sqlite3_preupdate_old(change.db, start_column_, &start) != SQLITE_OK ||
        sqlite3_preupdate_old(change.db, end_column_, &end) != SQLITE_OK) {
      watch_.drop();
      return;
    }
    remove(classify(value_of(task), value_of(start), value_of(end)), change.old_rowid);
  }
  // A row inserted or moved to another rowid was not there before: a row
  // that was is reported deleted first. An update in place is noted above.
  if (op == SQLITE_INSERT || (op == SQLITE_UPDATE && change.new_rowid != change.old_rowid))
    watch_.note(change.new_rowid);
}

void TaskTotalsCache::clear() {
  watch_.drop();
  groups_.clear();
  running_ = {};
  odd_rows_ = 0;
}

std::optional<bool> TaskTotalsCache::fits(const Connection& db) {
  task_column_ = start_column_ = end_column_ = -1;
  RawStatement columns(db, kColumnsSql);
  if (!columns.prepared()) return false;  // no such table
  int rc;
  while ((rc = columns.step()) == SQLITE_ROW) {
    // Hidden and generated columns would number the hook's values otherwise.
    if (static_cast<int>(columns.integer(2)) != 0) return false;
    const int cid = static_cast<int>(columns.integer(0));
    const char* name = columns.c_text(1);
    if (name == nullptr) continue;
    if (sqlite3_stricmp(name, "task_id") == 0) task_column_ = cid;
    if (sqlite3_stricmp(name, "start_ts") == 0) start_column_ = cid;
    if (sqlite3_stricmp(name, "end_ts") == 0) end_column_ = cid;
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  if (task_column_ < 0 || start_column_ < 0 || end_column_ < 0) return false;
  RawStatement indexes(db, kIndexesSql);
  if (!indexes.prepared()) return std::nullopt;
  while ((rc = indexes.step()) == SQLITE_ROW) {
    const int cid = static_cast<int>(indexes.integer(0));
    const char* collation = indexes.c_text(2);
    if (cid == -2) return false;  // an expression
    if (cid == task_column_ && (static_cast<int>(indexes.integer(1)) != 0 || collation == nullptr ||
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
  cannot_answer_ = !*fit;
  if (cannot_answer_) return false;
  RawStatement all(db, kScanSql);
  if (!all.prepared()) return false;
  int rc;
  while ((rc = all.step()) == SQLITE_ROW) add(column_row(all, 1), all.integer(0));
  if (rc != SQLITE_DONE) {
    clear();
    return false;
  }
  return true;
}

bool TaskTotalsCache::read_back(const Connection& db, const std::vector<int64_t>& rows) {
  const bool read = read_each_row(db, kRowSql, rows, [this](int64_t rowid, const RawStatement& s) {
    add(column_row(s, 0), rowid);
  });
  if (!read) clear();  // some rows are counted again, others not
  return read;
}

bool TaskTotalsCache::catch_up(const Connection& db) {
  const int64_t schema = pragma_integer(db, "PRAGMA main.schema_version");
  if (schema < 0) return false;
  if (schema != schema_version_) watch_.drop();
  return watch_.keep_current(
      db,
      [&] {
        if (cannot_answer_ && schema == schema_version_) return false;
        schema_version_ = schema;
        return build(db);
      },
      [&](const std::vector<int64_t>& rows) { return read_back(db, rows); });
}

std::optional<std::vector<TaskTotal>> TaskTotalsCache::answer(const Connection& db, int64_t now) {
  last_answered_ = false;
  // The cache only counts rows read back once they are committed.
  if (inside_transaction(db)) return std::nullopt;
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

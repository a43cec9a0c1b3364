#pragma once
// The tracked seconds of every task without reading the whole history.
//
// The grouped statement (task_totals in tracker/queries.h) reads every entry
// each time. This cache keeps, per task id, how many entries there are and
// the sum of max(end - start, 0) over the closed ones, and the running
// entries apart; an answer adds the running entries' share at its own now.
//
// It stays exact by one rule. The engine reports every row of `entry` this
// connection is about to change, with the row's values before the change. A
// row reported for the first time is taken out of the sums with those values
// and marked as changed; before the next answer every marked row is read back
// as it is then and counted again. Whatever happened to those rows in between
// (more writes, foreign-key actions, a statement, a savepoint or a whole
// transaction rolled back) the sums then describe the table as it is. Answers
// are given only outside transactions, when nothing can be rolled back any
// more. Another connection's commit or a change of the schema fills the
// cache again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "model/records.h"
#include "store/database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tolva {

class TaskTotalsCache {
 public:
  // More changed rows than this before the next answer: scanning the table
  // again is cheaper than reading them back one by one.
  static constexpr size_t kMostChanged = 8192;

  // A row of main.entry the engine is about to change (its pre-update hook):
  // `old_rowid` is the row deleted or updated, whose values `db` still
  // gives, `new_rowid` the row inserted or updated.
  void note_change(sqlite3* db, int op, int64_t old_rowid, int64_t new_rowid);

  // The statement's rows at `now`, in its order, or none when the cache
  // cannot be sure of them (the caller then runs the statement): inside a
  // transaction, while the table holds a value that is not a whole number
  // where one is expected or a span past 64 bits, when a sum would pass 64
  // bits (the statement fails then), and when the table has an index that
  // could change the order of the statement's rows.
  std::optional<std::vector<TaskTotal>> answer(const Connection& db, int64_t now);

  // For tests and benchmarks: whether the last call answered, and whether
  // the cache is filled.
  bool last_answered() const { return last_answered_; }
  bool built() const { return built_; }

  // A stored value as far as the totals care: its type, and the number when
  // it is an integer.
  struct Value {
    int type = 0;
    int64_t number = 0;
  };
  // What one row adds to the totals.
  struct Row {
    enum class Kind : uint8_t { kNone, kClosed, kRunning, kOdd };
    Kind kind = Kind::kNone;
    std::optional<int64_t> task;
    int64_t start = 0;
    int64_t seconds = 0;  // closed: max(end - start, 0)
  };
  static Row classify(Value task, Value start, Value end);

 private:
  struct Group {
    int64_t rows = 0;      // closed and running
    __int128 seconds = 0;  // of the closed rows
  };
  struct Running {
    int64_t rowid = 0;
    std::optional<int64_t> task;
    int64_t start = 0;
  };

  bool catch_up(const Connection& db);
  // Whether the schema lets the cache answer; none when it cannot be read.
  std::optional<bool> fits(const Connection& db);
  bool build(const Connection& db);
  bool read_back(const Connection& db);
  Row column_row(sqlite3_stmt* s, int first) const;
  void add(const Row& row, int64_t rowid);
  void remove(const Row& row, int64_t rowid);
  bool mark(int64_t rowid);
  void clear();

  bool built_ = false;
  bool stale_ = false;  // must be filled again before it answers
  bool unfit_ = false;  // the schema as of schema_version_ does not allow answers
  bool last_answered_ = false;
  int64_t data_version_ = -1;
  int64_t schema_version_ = -1;
  // Positions of the columns in the rows the hook reports.
  int task_column_ = -1;
  int start_column_ = -1;
  int end_column_ = -1;
  std::map<std::optional<int64_t>, Group> groups_;  // no task first, then by id
  std::vector<Running> running_;
  int64_t odd_rows_ = 0;
  std::unordered_set<int64_t> changed_;  // rows taken out, to be read back
};

}  // namespace tolva

#pragma once
// The tracked seconds of every task without reading the whole history.
//
// The grouped statement (task_totals in tracker/queries.h) reads every entry
// each time. This cache keeps, per task id, how many entries there are and
// the sum of max(end - start, 0) over the closed ones, and the running
// entries apart; an answer adds the running entries' share at its own now.
//
// It is kept current as entry_watch.h describes, and stays exact by one
// rule. The engine reports each change with the row's values before it. A
// row changed for the first time since the last answer is taken out of the
// sums with those values; before the next answer every changed row is read
// back as it is then and counted again. Whatever happened to those rows in
// between (more writes, foreign-key actions, a statement, a savepoint or a
// whole transaction rolled back) the sums then describe the table as it is.
// Answers are given only outside transactions, when nothing can be rolled
// back any more. A change of the schema fills the cache again too.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "model/records.h"
#include "store/database.h"
#include "tracker/entry_watch.h"

namespace tolva {

class RawStatement;

class TaskTotalsCache {
 public:
  void note_change(const RowChange& change);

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
  bool built() const { return watch_.is_filled(); }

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
  // The rows changed since, in the table's order.
  bool read_back(const Connection& db, const std::vector<int64_t>& rows);
  Row column_row(const RawStatement& s, int first) const;
  void add(const Row& row, int64_t rowid);
  void remove(const Row& row, int64_t rowid);
  void clear();

  EntryWatch watch_;
  bool cannot_answer_ = false;  // the schema as of schema_version_ does not allow answers
  bool last_answered_ = false;
  int64_t schema_version_ = -1;
  // Positions of the columns in the rows the hook reports.
  int task_column_ = -1;
  int start_column_ = -1;
  int end_column_ = -1;
  std::map<std::optional<int64_t>, Group> groups_;  // no task first, then by id
  std::vector<Running> running_;
  int64_t odd_rows_ = 0;
};

}  // namespace tolva

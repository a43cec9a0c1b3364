#pragma once
// The Tracker keeps three caches of what the whole `entry` table holds: the
// span bound (overlap.h), the suggestion index (suggestion_index.h) and the
// task totals (task_totals.h). Each is filled by one scan on first use and
// then kept in step the same way, which an EntryWatch does for it:
//
// - The engine reports every row of `entry` this connection is about to
//   change, whichever code runs the statement (Tracker::on_row_changing).
//   Each report is one change, passed to every cache's note_change; the
//   cache notes the row, and before its next answer looks at each noted row
//   as it is then.
// - Another connection's commit is not reported; PRAGMA data_version tells
//   that there was one, and the cache is filled again.
// - Past kMostChanges changes before the next answer (a large import, one
//   statement over the whole table) scanning again is cheaper than looking
//   at each row: the noted rows are dropped and the cache is filled again.
// - The check and the answer read one state of the file (read_snapshot.h).
//
// What a change means to a cache, what it reads again, and whether it
// answers inside a transaction are its own.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "store/database.h"

namespace tolva {

// One row of main.entry the engine is about to change (its pre-update hook):
// `old_rowid` is the row deleted or updated, whose values `db` still gives,
// `new_rowid` the row inserted or updated.
struct RowChange {
  sqlite3* db = nullptr;
  int op = 0;  // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
  int64_t old_rowid = 0;
  int64_t new_rowid = 0;
};

class EntryWatch {
 public:
  static constexpr size_t kMostChanges = 4096;

  // A change of `rowid`, noted while the cache is filled. True when the row
  // was not among the changed ones yet.
  bool note(int64_t rowid);

  // Brings the cache up to date inside the answer's snapshot: `fill()` when
  // nothing is filled, another connection has committed or there were too
  // many changes, else `catch_up(rows)` with the rows changed since, in
  // ascending order (not called for none). Each returns whether it
  // succeeded; false when the cache cannot answer now. The scan of a fill
  // leaves the page cache full of rows no later query needs: that memory is
  // handed back.
  template <class Fill, class CatchUp>
  bool keep_current(const Connection& db, Fill&& fill, CatchUp&& catch_up) {
    switch (next(db)) {
      case Step::Fail:
        return false;
      case Step::Fill:
        if (!fill()) return false;
        filled_ = true;
        sqlite3_db_release_memory(db.getHandle());
        return true;
      case Step::CatchUp:
        break;
    }
    if (!changed_.empty() && !catch_up(changed())) return false;
    caught_up();
    return true;
  }

  // While filling: whether no other connection has committed since the fill
  // before.
  bool same_state() const { return same_state_; }
  // The cache lost track: it is filled again before it answers.
  void drop();
  bool is_filled() const { return filled_; }

 private:
  enum class Step {
    Fail,     // the file's counter cannot be read
    Fill,     // what was noted is forgotten; not filled until the fill succeeds
    CatchUp,  // filled; the changed rows are to be looked at
  };
  Step next(const Connection& db);
  std::vector<int64_t> changed() const;
  void caught_up();

  bool filled_ = false;
  bool too_many_ = false;
  bool same_state_ = false;
  int64_t data_version_ = -1;
  size_t changes_ = 0;
  std::unordered_set<int64_t> changed_;
};

}  // namespace tolva

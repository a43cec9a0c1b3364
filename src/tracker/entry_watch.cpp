#include "tracker/entry_watch.h"

#include <algorithm>

#include "tracker/raw_statement.h"

namespace tolva {

bool EntryWatch::note(int64_t rowid) {
  if (!filled_ || too_many_) return false;
  // The 4097th note since the last catch-up gives up on rows; next then asks for a fill.
  if (changes_ >= kMostChanges) {
    too_many_ = true;
    changed_ = {};
    return false;
  }
  ++changes_;
  return changed_.insert(rowid).second;
}

EntryWatch::Step EntryWatch::next(const Connection& db) {
  // Changes when another connection commits to the file, never for this
  // connection's own commits.
  const int64_t version = pragma_integer(db, "PRAGMA data_version");
  if (version < 0) return Step::Fail;
  if (filled_ && !too_many_ && version == data_version_) return Step::CatchUp;
  same_state_ = version == data_version_;
  data_version_ = version;
  drop();
  return Step::Fill;
}

void EntryWatch::drop() {
  filled_ = false;
  too_many_ = false;
  changes_ = 0;
  changed_ = {};
}

std::vector<int64_t> EntryWatch::changed() const {
  std::vector<int64_t> rows(changed_.begin(), changed_.end());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void EntryWatch::caught_up() {
  changes_ = 0;
  if (!changed_.empty()) changed_ = {};
}

}  // namespace tolva

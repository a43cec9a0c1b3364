#pragma once
// Description suggestions without scanning the table on every keystroke.
//
// The suggestion statement groups the entries whose description contains the
// typed text by lower(description) (A-Z folded), keeps each group's latest
// entry, puts the groups whose description starts with the text first, then
// the latest first, and keeps six. Groups whose latest entries start in the
// same second come in the order the engine feeds them to its sort, which is
// the order of their lower-cased descriptions (byte-wise); the index keeps
// that order too.
//
// The index holds one record per group (its lower-cased text, a member count
// that may err high, and its latest entry), kept current as entry_watch.h
// describes. The six answers are read back from the table by id, so their
// text and task are the stored ones.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tracker/entry_watch.h"
#include "util/result.h"

namespace tolva {

class RawStatement;

class SuggestionIndex {
 public:
  void note_change(const RowChange& change);

  // The statement's rows for `typed` (trimmed, not empty), or none when the
  // index cannot answer for this text or this table (the caller then runs
  // the statement): text that is not valid UTF-8 or holds a NUL, and tables
  // holding descriptions that are not valid UTF-8 text or starts that are
  // not integers.
  std::optional<Result<std::vector<Suggestion>, StoreError>> find(const Connection& db,
                                                                  std::string_view typed,
                                                                  size_t limit);

  // For tests: whether the last find answered, whether the index is built,
  // and its number of groups.
  bool last_answered() const { return last_answered_; }
  bool built() const { return watch_.is_filled(); }
  size_t groups() const { return groups_.size() - free_groups_.size(); }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Group {
    uint32_t key_off = 0;  // lower-cased description in keys_
    uint32_t key_len = 0;
    uint32_t match_len = 0;  // LIKE reads the text only up to a NUL
    uint32_t members = 0;    // at least 1 and at most this many entries; 0: a free slot
    int64_t latest_start = 0;
    int64_t latest_id = 0;
  };

  bool ensure_current(const Connection& db);
  bool build(const Connection& db);
  bool apply_changes(const Connection& db, const std::vector<int64_t>& changed);
  void clear();

  std::string_view key(const Group& g) const { return {keys_.data() + g.key_off, g.key_len}; }
  // The group of that lower-cased text, made when there is none.
  uint32_t group_for(std::string_view key);
  void free_group(uint32_t g);
  // An entry of that group; it leads when it is the latest.
  void join(uint32_t g, int64_t id, int64_t start);
  // The group's latest entry read from the table; the group goes when none is left.
  bool find_latest(RawStatement& latest_of, uint32_t g);
  void erase_slot(uint32_t g);
  void rehash(size_t capacity);
  static uint32_t hash_of(std::string_view key);

  EntryWatch watch_;
  bool last_answered_ = false;
  bool cannot_answer_ = false;  // the table holds rows the index cannot model
  std::vector<Group> groups_;
  std::vector<uint32_t> free_groups_;
  std::string keys_;
  size_t dead_key_bytes_ = 0;
  struct Slot {
    uint32_t group = kNone;  // kNone: empty
    uint32_t hash = 0;
  };
  std::vector<Slot> slots_;  // open addressing over groups_, linear probing
};

}  // namespace tolva

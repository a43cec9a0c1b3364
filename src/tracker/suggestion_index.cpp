#include "tracker/suggestion_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "store/rows.h"
#include "tracker/raw_statement.h"
#include "tracker/read_snapshot.h"
#include "util/text.h"

namespace tolva {

namespace {

// Longer texts go to the statement, which also knows the engine's limit on
// LIKE patterns.
constexpr size_t kLongestTyped = 1000;
constexpr const char* kScanSql = "SELECT id, description, start_ts FROM entry";
constexpr const char* kRowSql = "SELECT description, start_ts FROM entry WHERE id = ?1";
constexpr const char* kLatestOfSql =
    "SELECT id, start_ts FROM entry WHERE description <> '' AND lower(description) = ?1 ORDER BY "
    "start_ts DESC, id DESC LIMIT 1";
constexpr const char* kAnswerSql = "SELECT description, task_id FROM entry WHERE id = ?1";

// SQLite's lower() and its LIKE fold only A-Z.
void ascii_lower(std::string_view text, std::string& out) {
  out.assign(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// A row's description and start, if the index can model it: text that is
// valid UTF-8 (empty: in no group) and an integer start.
struct RowFields {
  bool usable = false;
  std::string_view description;
  int64_t start = 0;
};
RowFields read_fields(const RawStatement& s, int description_col, int start_col) {
  RowFields f;
  if (s.type(description_col) != SQLITE_TEXT) return f;
  f.description = s.text(description_col);
  if (f.description.empty()) {
    f.usable = true;
    return f;
  }
  if (s.type(start_col) != SQLITE_INTEGER || !is_valid_utf8(f.description)) return f;
  f.start = s.integer(start_col);
  f.usable = true;
  return f;
}

bool later(int64_t start_a, int64_t id_a, int64_t start_b, int64_t id_b) {
  return std::tie(start_a, id_a) > std::tie(start_b, id_b);
}

}  // namespace

void SuggestionIndex::note_change(const RowChange& change) {
  if (!watch_.is_filled()) {
    // The row that stopped the index may be gone now.
    cannot_answer_ = false;
    return;
  }
  watch_.note(change.op == SQLITE_DELETE ? change.old_rowid : change.new_rowid);
}

void SuggestionIndex::clear() {
  watch_.drop();
  groups_ = {};
  free_groups_ = {};
  keys_ = {};
  dead_key_bytes_ = 0;
  slots_ = {};
}

uint32_t SuggestionIndex::hash_of(std::string_view k) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(k));
}

uint32_t SuggestionIndex::group_for(std::string_view k) {
  const uint32_t h = hash_of(k);
  if (!slots_.empty()) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask; slots_[i].group != kNone; i = (i + 1) & mask)
      if (slots_[i].hash == h && key(groups_[slots_[i].group]) == k) return slots_[i].group;
  }
  uint32_t g;
  if (!free_groups_.empty()) {
    g = free_groups_.back();
    free_groups_.pop_back();
  } else {
    g = static_cast<uint32_t>(groups_.size());
    groups_.emplace_back();
  }
  Group& group = groups_[g];
  group.key_off = static_cast<uint32_t>(keys_.size());
  group.key_len = static_cast<uint32_t>(k.size());
  group.match_len = static_cast<uint32_t>(std::min(k.find('\0'), k.size()));
  group.members = 0;
  keys_.append(k);
  if (groups() * 2 > slots_.size()) rehash(std::max<size_t>(64, slots_.size() * 2));
  const size_t mask = slots_.size() - 1;
  size_t i = h & mask;
  while (slots_[i].group != kNone) i = (i + 1) & mask;
  slots_[i] = Slot{g, h};
  return g;
}

void SuggestionIndex::rehash(size_t capacity) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{});
  for (const Slot& s : old) {
    if (s.group == kNone) continue;
    size_t i = s.hash & (capacity - 1);
    while (slots_[i].group != kNone) i = (i + 1) & (capacity - 1);
    slots_[i] = s;
  }
}

void SuggestionIndex::erase_slot(uint32_t g) {
  const size_t mask = slots_.size() - 1;
  size_t i = hash_of(key(groups_[g])) & mask;
  while (slots_[i].group != g) i = (i + 1) & mask;
  // Linear probing: pull later entries of the run back into the hole.
  for (size_t j = (i + 1) & mask; slots_[j].group != kNone; j = (j + 1) & mask) {
    const size_t home = slots_[j].hash & mask;
    const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = Slot{};
}

void SuggestionIndex::free_group(uint32_t g) {
  erase_slot(g);
  dead_key_bytes_ += groups_[g].key_len;
  groups_[g].members = 0;
  free_groups_.push_back(g);
  if (dead_key_bytes_ > 65536 && dead_key_bytes_ * 2 > keys_.size()) {
    std::string packed;
    packed.reserve(keys_.size() - dead_key_bytes_);
    for (Group& group : groups_) {
      if (group.members == 0) continue;
      const uint32_t off = static_cast<uint32_t>(packed.size());
      packed.append(key(group));
      group.key_off = off;
    }
    keys_ = std::move(packed);
    dead_key_bytes_ = 0;
  }
}

void SuggestionIndex::join(uint32_t g, int64_t id, int64_t start) {
  Group& group = groups_[g];
  if (group.members++ == 0 || later(start, id, group.latest_start, group.latest_id)) {
    group.latest_start = start;
    group.latest_id = id;
  }
}

bool SuggestionIndex::find_latest(RawStatement& latest_of, uint32_t g) {
  latest_of.reset();
  latest_of.bind(1, key(groups_[g]));
  const int rc = latest_of.step();
  if (rc == SQLITE_DONE) {  // the count was high: nothing of the group is left
    free_group(g);
    return true;
  }
  if (rc != SQLITE_ROW) return false;
  groups_[g].latest_id = latest_of.integer(0);
  groups_[g].latest_start = latest_of.integer(1);
  return true;
}

bool SuggestionIndex::build(const Connection& db) {
  clear();
  RawStatement all(db, kScanSql);
  if (!all.prepared()) return false;
  std::string lowered;
  int rc;
  while ((rc = all.step()) == SQLITE_ROW) {
    const RowFields f = read_fields(all, 1, 2);
    if (!f.usable) {
      clear();
      cannot_answer_ = true;
      return false;
    }
    if (f.description.empty()) continue;
    ascii_lower(f.description, lowered);
    join(group_for(lowered), all.integer(0), f.start);
  }
  if (rc != SQLITE_DONE) {
    clear();
    return false;
  }
  groups_.shrink_to_fit();
  keys_.shrink_to_fit();
  return true;
}

// Each changed row is read as it is now. Only a group's latest entry can
// change what the group shows when it goes, so only then is the group's new
// latest entry looked up; a count that only errs high tells when nothing of
// the group can be left. Those lookups wait until every changed row is
// placed: done at once, one could pick a changed row not yet seen, which
// would then lead two groups.
bool SuggestionIndex::apply_changes(const Connection& db, const std::vector<int64_t>& changed) {
  RawStatement row(db, kRowSql);
  if (!row.prepared()) return false;
  RawStatement latest_of(db, kLatestOfSql);
  if (!latest_of.prepared()) return false;
  // The groups that changed rows lead, in one pass over the groups.
  std::unordered_map<int64_t, uint32_t> led_by;
  for (uint32_t g = 0; g < groups_.size(); ++g)
    if (groups_[g].members != 0 &&
        std::binary_search(changed.begin(), changed.end(), groups_[g].latest_id))
      led_by.emplace(groups_[g].latest_id, g);
  std::vector<uint32_t> lost_lead;
  std::string lowered;
  for (const int64_t id : changed) {
    row.reset();
    row.bind(1, id);
    const int rc = row.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
    const RowFields f = rc == SQLITE_ROW ? read_fields(row, 0, 1) : RowFields{true, {}, 0};
    if (!f.usable) {
      clear();
      cannot_answer_ = true;
      return false;
    }
    ascii_lower(f.description, lowered);
    if (const auto led = led_by.find(id); led != led_by.end()) {
      const uint32_t g = led->second;
      Group& group = groups_[g];
      if (!f.description.empty() && key(group) == lowered && f.start >= group.latest_start) {
        group.latest_start = f.start;  // still the latest of its group
        continue;
      }
      // It leaves the lead of its group (gone, another text, or earlier).
      if (--group.members == 0)
        free_group(g);
      else
        lost_lead.push_back(g);
    }
    if (!f.description.empty()) join(group_for(lowered), id, f.start);
  }
  // A group freed above may since serve another text; its latest entry is
  // then looked up again, which is right for any group that has members.
  for (const uint32_t g : lost_lead)
    if (groups_[g].members != 0 && !find_latest(latest_of, g)) return false;
  return true;
}

bool SuggestionIndex::ensure_current(const Connection& db) {
  return watch_.keep_current(
      db,
      [&] {
        if (cannot_answer_ && watch_.same_state()) return false;
        cannot_answer_ = false;
        return build(db);
      },
      [&](const std::vector<int64_t>& changed) { return apply_changes(db, changed); });
}

std::optional<Result<std::vector<Suggestion>, StoreError>> SuggestionIndex::find(
    const Connection& db, std::string_view typed, size_t limit) {
  last_answered_ = false;
  if (typed.empty() || typed.size() > kLongestTyped || typed.find('\0') != std::string::npos ||
      !is_valid_utf8(typed))
    return std::nullopt;
  // The index only reads committed states.
  if (inside_transaction(db)) return std::nullopt;
  try {
    ReadSnapshot snapshot(db);
    if (!snapshot.ok() || !ensure_current(db)) return std::nullopt;

    std::string text;
    ascii_lower(typed, text);
    struct Pick {
      bool prefix;
      int64_t start;
      uint32_t group;
    };
    const auto better = [&](const Pick& a, const Pick& b) {
      if (a.prefix != b.prefix) return a.prefix;
      if (a.start != b.start) return a.start > b.start;
      return key(groups_[a.group]) < key(groups_[b.group]);
    };
    std::vector<Pick> best;
    best.reserve(limit + 1);
    for (uint32_t g = 0; g < groups_.size() && limit > 0; ++g) {
      const Group& group = groups_[g];
      if (group.members == 0) continue;
      const std::string_view seen(keys_.data() + group.key_off, group.match_len);
      const Pick pick{
          seen.size() >= text.size() && std::memcmp(seen.data(), text.data(), text.size()) == 0,
          group.latest_start, g};
      if (best.size() == limit && !better(pick, best.back())) continue;
      if (!pick.prefix && seen.find(text) == std::string_view::npos) continue;
      best.insert(std::upper_bound(best.begin(), best.end(), pick, better), pick);
      if (best.size() > limit) best.pop_back();
    }

    std::vector<Suggestion> out;
    out.reserve(best.size());
    std::string stored;
    SQLite::Statement row(db, kAnswerSql);
    for (const Pick& p : best) {
      row.reset();
      row.bind(1, groups_[p.group].latest_id);
      if (!row.executeStep()) {
        clear();
        return std::nullopt;
      }
      auto found = map_suggestion_row(row);
      if (!found) {
        last_answered_ = true;  // the statement fails on the same row
        return Result<std::vector<Suggestion>, StoreError>(make_err(std::move(found).error()));
      }
      Suggestion& s = *found;
      ascii_lower(s.description, stored);
      if (stored != key(groups_[p.group])) {  // out of step: let the statement answer
        clear();
        return std::nullopt;
      }
      out.push_back(std::move(s));
    }
    last_answered_ = true;
    return Result<std::vector<Suggestion>, StoreError>(std::move(out));
  } catch (const std::exception&) {
    clear();
    return std::nullopt;
  }
}

}  // namespace tolva

#pragma once
// Entry search and description suggestions for the Today page. Both are
// read-only, never report an error (a failed query gives an empty list) and
// neither reloads nor notifies.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "store/database.h"
#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

class Tracker;

inline constexpr int64_t kSearchLimit = 200;
inline constexpr int64_t kSuggestionLimit = 6;

// Makes typed text match only itself in a LIKE ... ESCAPE '\' pattern:
// "\" -> "\\", then "%" -> "\%", then "_" -> "\_".
std::string escape_like(std::string_view text);

// Entries whose description contains the trimmed text (LIKE: A-Z without
// regard to case), newest first, at most 200. Blank text: no query, empty.
std::vector<Entry> search_entries(const Connection& db, std::string_view search_text);
std::vector<Entry> search_entries(const Tracker& tracker, std::string_view search_text);

// The suggestion statement alone: one row per description group (A-Z case
// folded), its latest entry's description and task; those starting with the
// text first, then latest first; at most 6. `typed` must already be trimmed
// and non-empty.
Result<std::vector<Suggestion>, StoreError> query_suggestions(const Connection& db,
                                                              std::string_view typed);
// The same rows, answered from the Tracker's index of description groups
// where it can (tracker/suggestion_index.h), else by the statement.
Result<std::vector<Suggestion>, StoreError> query_suggestions(const Tracker& tracker,
                                                              std::string_view typed);

// Drops the suggestion that merely repeats the typed text unless picking it
// would give the entry another active task.
std::vector<Suggestion> filter_suggestions(std::vector<Suggestion> suggestions,
                                           std::string_view typed,
                                           std::optional<int64_t> current_task,
                                           const std::vector<Task>& tasks,
                                           const std::vector<Project>& projects);

// What the description input proposes for `typed` (trimmed here). The current
// task is the running entry's task while one runs, else `selected_task`.
std::vector<Suggestion> load_suggestions(const Tracker& tracker, std::string_view typed,
                                         std::optional<int64_t> selected_task);

}  // namespace tolva

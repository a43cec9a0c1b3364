/*
 * Builds escaped LIKE patterns from typed text and runs the entry search and the description
 * suggestion statements. search_entries trims, escapes and wraps the text in %, turning any
 * failure into an empty list. load_suggestions trims the text, gets rows from the Tracker's
 * suggestion index or the statement, and hands them to filter_suggestions, with the running
 * entry's task as the current one when an entry runs.
 */
#include "tracker/search.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

#include "store/rows.h"
#include "tracker/tracker.h"
#include "util/text.h"

namespace tolva {

namespace {

// The pattern starts with "%", so every row is read either way. Walking the
// start index to spare the sort visits each row through a second b-tree
// lookup and is about three times slower when few rows match; a plain scan
// keeps the worst case (a text found nowhere) down. Same rows, same order.
constexpr const char* kSearchSql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry NOT INDEXED WHERE description "
    "LIKE ?1 ESCAPE '\\'\n"
    "       ORDER BY start_ts DESC, id DESC LIMIT ?2";

// ROW_NUMBER per lower(description) keeps only each group's newest entry (latest start, then
// highest id), so "Email" at 10 and "email" at 20 give one row, "email". ?2 is 1 for prefix
// matches, so DESC puts them first.
constexpr const char* kSuggestionSql =
    "SELECT description, task_id FROM (\n"
    "  SELECT description, task_id, start_ts,\n"
    "  ROW_NUMBER() OVER (PARTITION BY lower(description) ORDER BY start_ts DESC, id DESC) AS "
    "latest\n"
    "  FROM entry WHERE description <> '' AND description LIKE ?1 ESCAPE '\\'\n"
    "  ) WHERE latest = 1\n"
    "  ORDER BY description LIKE ?2 ESCAPE '\\' DESC, start_ts DESC\n"
    "  LIMIT ?3";

// Resumes after the inserted text, so a replacement that contains `from` (a backslash into two) is
// not matched again.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

}  // namespace

std::string escape_like(std::string_view text) {
  std::string out(text);
  // Backslashes go first; done later they would double the ones just added before % and _.
  // Example: 5%_a\b becomes 5\%\_a\\b.
  replace_all(out, "\\", "\\\\");
  replace_all(out, "%", "\\%");
  replace_all(out, "_", "\\_");
  return out;
}

std::vector<Entry> search_entries(const Connection& db, std::string_view search_text) {
  std::string text = trim_whitespace(search_text);
  if (text.empty()) return {};
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "%" + string at -O3.
  std::string pattern = "%";
  pattern += escape_like(text);
  pattern += '%';
  auto rows = guarded([&]() -> Result<std::vector<Entry>, StoreError> {
    SQLite::Statement s(db, kSearchSql);
    s.bind(1, pattern);
    s.bind(2, kSearchLimit);
    return collect_rows<Entry>(s, map_entry_row);
  });
  // A failed query gives the same empty list as no match.
  if (!rows) return {};
  return std::move(rows).value();
}

Result<std::vector<Suggestion>, StoreError> query_suggestions(const Connection& db,
                                                              std::string_view typed) {
  std::string escaped = escape_like(typed);
  // ?1 decides which rows match; ?2 only orders the prefix matches first.
  std::string contains = "%" + escaped + "%";
  std::string prefix = escaped + "%";
  return guarded([&]() -> Result<std::vector<Suggestion>, StoreError> {
    SQLite::Statement s(db, kSuggestionSql);
    s.bind(1, contains);
    s.bind(2, prefix);
    s.bind(3, kSuggestionLimit);
    return collect_rows<Suggestion>(s, map_suggestion_row);
  });
}

Result<std::vector<Suggestion>, StoreError> query_suggestions(const Tracker& tracker,
                                                              std::string_view typed) {
  auto found = tracker.suggestion_index_.find(tracker.connection, typed,
                                              static_cast<size_t>(kSuggestionLimit));
  if (found) return std::move(*found);
  return query_suggestions(tracker.connection, typed);
}

std::vector<Suggestion> filter_suggestions(std::vector<Suggestion> suggestions,
                                           std::string_view typed,
                                           std::optional<int64_t> current_task,
                                           const std::vector<Task>& tasks,
                                           const std::vector<Project>& projects) {
  auto keeps = [&](const Suggestion& s) {
    // The comparison is exact, so a description differing from the typed text even in case alone
    // is always kept.
    if (s.description != typed) return true;
    // Repeating the typed text is only useful when it brings another task.
    if (!s.task_id) return false;
    auto task =
        std::find_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t.id == *s.task_id; });
    if (task == tasks.end() || task->archived) return false;
    auto project = std::find_if(projects.begin(), projects.end(),
                                [&](const Project& p) { return p.id == task->project_id; });
    if (project == projects.end() || project->archived) return false;
    // With no current task, any active task is enough to keep the repeat.
    return !current_task || *current_task != *s.task_id;
  };
  std::vector<Suggestion> out;
  out.reserve(suggestions.size());
  for (auto& s : suggestions) {
    if (keeps(s)) out.push_back(std::move(s));
  }
  return out;
}

std::vector<Entry> search_entries(const Tracker& tracker, std::string_view search_text) {
  return search_entries(tracker.connection, search_text);
}

std::vector<Suggestion> load_suggestions(const Tracker& tracker, std::string_view typed,
                                         std::optional<int64_t> selected_task) {
  std::string text = trim_whitespace(typed);
  if (text.empty()) return {};
  auto rows = query_suggestions(tracker, text);
  if (!rows) return {};
  std::optional<int64_t> current = tracker.running ? tracker.running->task_id : selected_task;
  return filter_suggestions(std::move(rows).value(), text, current, tracker.tasks,
                            tracker.projects);
}

}  // namespace tolva

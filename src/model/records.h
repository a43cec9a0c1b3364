#pragma once
// Plain records read from the database. They are values: copied out of the
// Tracker or a query, they never refer back to the database.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolva {

// One time entry. `end_ts` is absent while the entry runs.
struct Entry {
  int64_t id = 0;
  std::string description;         // trimmed before it is stored; may be empty
  std::optional<int64_t> task_id;  // none = no task
  int64_t start_ts = 0;            // Unix seconds (UTC)
  std::optional<int64_t> end_ts;   // none = running

  bool running() const { return !end_ts.has_value(); }
  friend bool operator==(const Entry&, const Entry&) = default;
};

struct Project {
  int64_t id = 0;
  std::string name;
  bool archived = false;
  friend bool operator==(const Project&, const Project&) = default;
};

struct Task {
  int64_t id = 0;
  int64_t project_id = 0;
  std::string name;
  uint32_t color = 0;  // 0xRRGGBB
  bool archived = false;
  friend bool operator==(const Task&, const Task&) = default;
};

// A task named with its project, as every page shows it: "{project} › {task}".
inline std::string project_task_label(std::string_view project, std::string_view task) {
  std::string label(project);
  label += " \u203A ";
  label += task;
  return label;
}

// Tracked seconds of one task over all entries; none = entries without a task.
struct TaskTotal {
  std::optional<int64_t> task_id;
  int64_t seconds = 0;
  friend bool operator==(const TaskTotal&, const TaskTotal&) = default;
};

// A description used before, with the task of the entry it came from.
struct Suggestion {
  std::string description;
  std::optional<int64_t> task_id;
  friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

// The free text of one week, keyed by the ISO date (YYYY-MM-DD) of its first day.
struct WeekNote {
  std::string week_start;
  std::string body;
  friend bool operator==(const WeekNote&, const WeekNote&) = default;
};

}  // namespace tolva

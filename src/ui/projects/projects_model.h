#pragma once
// What the Projects page shows and decides, worked out from plain values: the
// rows of both tabs with their times, the colour of a new task, where a
// dragged task lands and what a submitted name writes. No Qt here, so every
// rule can be tested as a table.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/records.h"
#include "tracker/moving.h"

namespace tolva::projects {

// The record (project or task) with that id, or null.
template <class Record>
const Record* find_by_id(const std::vector<Record>& records, int64_t id) {
  auto it =
      std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
  return it == records.end() ? nullptr : &*it;
}

// --- totals -------------------------------------------------------------

// Tracked seconds by task id; the key none holds the entries without a task.
// A task without entries has no key.
using TaskTotals = std::unordered_map<std::optional<int64_t>, int64_t>;

// One key per row; a later row with the same key replaces an earlier one.
TaskTotals totals_from_rows(const std::vector<TaskTotal>& rows);

// The total of the key, 0 when it has none.
int64_t total_of(const TaskTotals& totals, std::optional<int64_t> task_id);

// --- colours ------------------------------------------------------------

// The first palette colour no task has (archived tasks and every project
// count); with all in use, the palette entry at the number of tasks mod 22.
uint32_t next_task_color(const std::vector<Task>& tasks);

// The translation key naming a palette colour for screen readers
// ("projects.swatch.red"); null for a colour outside the palette.
const char* swatch_name_key(uint32_t color);

// A move of the keyboard focus in the colour grid.
enum class GridStep : uint8_t { Left, Right, Up, Down, First, Last };

// The index the focus moves to from `index` in a grid of `count` cells laid
// out `columns` to a row. A step off the grid stays where it is.
int grid_step(int index, int count, int columns, GridStep step);

// --- naming -------------------------------------------------------------

// What the one name input is editing.
struct NameTarget {
  enum class Kind : uint8_t { Project, Task, NewProject, NewTask };
  Kind kind = Kind::NewProject;
  int64_t id = 0;  // the project (Project, NewTask) or the task (Task); 0 for NewProject

  static NameTarget project(int64_t id) { return {Kind::Project, id}; }
  static NameTarget task(int64_t id) { return {Kind::Task, id}; }
  static NameTarget new_project() { return {Kind::NewProject, 0}; }
  static NameTarget new_task(int64_t project_id) { return {Kind::NewTask, project_id}; }
  friend bool operator==(const NameTarget&, const NameTarget&) = default;
};

// "Project(3)", "Task(5)", "NewProject", "NewTask(7)": the add rows' ids use it.
std::string debug_text(const NameTarget& target);

// The input's placeholder key: "projects.name" for an existing name,
// "projects.project_name" or "projects.task_name" for a new one.
const char* placeholder_key(const NameTarget& target);

// The text the input starts with: the current name of the project or task,
// empty for a new one or one that has vanished.
std::string initial_text(const NameTarget& target, const std::vector<Project>& projects,
                         const std::vector<Task>& tasks);

// The one write a submitted name leads to; None closes the naming unwritten.
struct NamingWrite {
  enum class Kind : uint8_t { None, RenameProject, RenameTask, AddProject, AddTask };
  Kind kind = Kind::None;
  Project project;         // RenameProject: the project with its new name
  Task task;               // RenameTask: the task with its new name
  std::string name;        // AddProject, AddTask: the trimmed name
  int64_t project_id = 0;  // AddTask
  uint32_t color = 0;      // AddTask: next_task_color
  friend bool operator==(const NamingWrite&, const NamingWrite&) = default;
};

// What submitting `typed` (untrimmed) for the target writes. A name that shows
// nothing (empty, or only blanks and zero-width characters), a
// name equal byte for byte to the current one, and a project or task that has
// vanished (for a new task: its project) write nothing.
NamingWrite plan_submit(const NameTarget& target, std::string_view typed,
                        const std::vector<Project>& projects, const std::vector<Task>& tasks);

// How a submit ended: by leaving the input (`finish`) or by Enter, whether
// its write succeeded, and the id add_project returned.
struct SubmitEnd {
  bool finish = false;
  bool succeeded = false;
  std::optional<int64_t> created_project;
};

// What the input edits after a submit: Enter after a creation names the next
// task of the project concerned; a failed write stays on the target after
// Enter and closes after leaving the input; everything else closes.
std::optional<NameTarget> after_submit(const NameTarget& target, const NamingWrite& write,
                                       const SubmitEnd& end);

// --- dropping -----------------------------------------------------------

// What a row offers a dragged task: one target for its upper half, one for
// its lower half.
struct DropZone {
  DropTarget upper;
  DropTarget lower;
  friend bool operator==(const DropZone&, const DropZone&) = default;
};

// A rectangle in one coordinate system: origin and size.
struct Bounds {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// Left and top edges inside, right and bottom edges outside.
bool contains(const Bounds& bounds, double px, double py);

// The zone's target under the pointer: none outside the bounds, `lower` from
// half the height down, else `upper`.
std::optional<DropTarget> zone_hit(const DropZone& zone, const Bounds& bounds, double px,
                                   double py);

// --- rows ---------------------------------------------------------------

enum class RowKind : uint8_t {
  Project,       // a project's header
  ProjectLabel,  // Archived tab: the name over an active project's archived tasks
  Task,
  AddTask,
  AddProject,
  WithoutTask,  // Active tab: the time of entries without a task
};

// One row of the list, with everything its widgets show.
struct Row {
  RowKind kind = RowKind::Project;
  int64_t id = 0;                    // project (Project, ProjectLabel, AddTask) or task (Task)
  std::string name;                  // the project's or task's name as stored
  uint32_t color = 0;                // Task
  bool archived = false;             // the project's (Project, ProjectLabel) or the task's flag
  bool project_active = false;       // Task: its project is not archived
  std::optional<int64_t> next_task;  // Task, Active tab: the next listed task
  int64_t seconds = 0;               // the time column
  std::optional<DropZone> zone;
  // What the row's buttons act on, for a screen reader: the task label
  // "{project} › {task}" (Task), the project's name (Project, AddTask).
  std::string subject;

  // Task rows: the grip starts a drag; the archive button is shown.
  bool draggable() const { return kind == RowKind::Task && project_active && !archived; }
  bool shows_archive() const { return kind == RowKind::Task && (project_active || archived); }
  // The target whose naming this row shows in place of its name or button.
  std::optional<NameTarget> name_target() const;
  // Whether the row draws the drop line at its top edge for that target.
  bool marks(const std::optional<DropTarget>& drop_target) const;
  // Rows keep their widgets across redraws by this key.
  struct Key {
    RowKind kind;
    int64_t id;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  Key key() const { return {kind, id}; }

  friend bool operator==(const Row&, const Row&) = default;
};

struct Page {
  int64_t archived_count = 0;  // archived projects + archived tasks of active projects
  bool empty_state = false;    // the tab's empty state is shown
  bool list = true;            // the headings and the list are shown
  std::vector<Row> rows;
  friend bool operator==(const Page&, const Page&) = default;
};

// The page of one tab from the Tracker's projects (active first, then by
// name) and tasks (by position), in their order.
Page build_page(const std::vector<Project>& projects, const std::vector<Task>& tasks,
                const TaskTotals& totals, bool show_archived);

}  // namespace tolva::projects

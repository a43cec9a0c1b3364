/*
 * Computes the Projects page from plain records: task totals, the next task colour and its
 * screen-reader key, focus steps in the colour grid, the naming flow and drop hit-testing.
 * build_page groups the tasks by project once, then emits rows in the order of the given vectors.
 * plan_submit decides the write for a typed name; after_submit takes that plan together with how
 * the write ended and picks what is named next.
 */
#include "ui/projects/projects_model.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "model/task_palette.h"
#include "util/text.h"

namespace tolva::projects {

namespace {

// A copy of the record with that id under the new name; none when it is gone
// or already has that name.
template <class Record>
std::optional<Record> renamed(const std::vector<Record>& records, int64_t id,
                              const std::string& name) {
  const Record* found = find_by_id(records, id);
  // An unchanged name gives none, so a rename that changes nothing makes no write; the comparison
  // is byte for byte.
  if (!found || found->name == name) return std::nullopt;
  Record copy = *found;
  copy.name = name;
  return copy;
}

bool is_creation(NamingWrite::Kind kind) {
  return kind == NamingWrite::Kind::AddProject || kind == NamingWrite::Kind::AddTask;
}

// A target with no task to stand before: the end of that project's task list.
DropTarget end_of(int64_t project_id) { return DropTarget{project_id, std::nullopt}; }

}  // namespace

// --- totals -------------------------------------------------------------

TaskTotals totals_from_rows(const std::vector<TaskTotal>& rows) {
  TaskTotals totals;
  totals.reserve(rows.size());
  // With duplicate task ids the later row's seconds win; nothing is summed.
  for (const TaskTotal& row : rows) totals[row.task_id] = row.seconds;
  return totals;
}

int64_t total_of(const TaskTotals& totals, std::optional<int64_t> task_id) {
  auto it = totals.find(task_id);
  return it == totals.end() ? 0 : it->second;
}

// --- colours ------------------------------------------------------------

uint32_t next_task_color(const std::vector<Task>& tasks) {
  std::array<bool, task_palette.size()> used{};
  for (const Task& t : tasks) {
    auto it = std::find(task_palette.begin(), task_palette.end(), t.color);
    if (it != task_palette.end()) used[static_cast<size_t>(it - task_palette.begin())] = true;
  }
  // The first free slot in palette order wins; with every colour taken and 25 tasks, the entry is
  // 25 % 22 = 3.
  for (size_t i = 0; i < task_palette.size(); ++i)
    if (!used[i]) return task_palette[i];
  return task_palette[tasks.size() % task_palette.size()];
}

const char* swatch_name_key(uint32_t color) {
  // Kelly's names for his colours of maximum contrast, in palette order.
  static constexpr std::array<const char*, task_palette.size()> keys = {
      "projects.swatch.red",
      "projects.swatch.reddish_orange",
      "projects.swatch.yellowish_pink",
      "projects.swatch.orange",
      "projects.swatch.orange_yellow",
      "projects.swatch.yellow",
      "projects.swatch.greenish_yellow",
      "projects.swatch.yellow_green",
      "projects.swatch.green",
      "projects.swatch.olive_green",
      "projects.swatch.light_blue",
      "projects.swatch.blue",
      "projects.swatch.violet",
      "projects.swatch.purple",
      "projects.swatch.purplish_red",
      "projects.swatch.purplish_pink",
      "projects.swatch.reddish_brown",
      "projects.swatch.yellowish_brown",
      "projects.swatch.sand",
      "projects.swatch.grey",
      "projects.swatch.white",
      "projects.swatch.black"};
  auto it = std::find(task_palette.begin(), task_palette.end(), color);
  // keys is indexed by the colour's palette position, so both arrays must keep the same length and
  // order.
  return it == task_palette.end() ? nullptr : keys[static_cast<size_t>(it - task_palette.begin())];
}

int grid_step(int index, int count, int columns, GridStep step) {
  // An empty grid or zero columns leaves the index unchanged.
  if (count <= 0 || columns <= 0) return index;
  int to = index;
  switch (step) {
    case GridStep::Left:
      // Left and Right stop at the edge instead of wrapping: with 4 columns, Right from 3 stays at
      // 3 and Left from 4 stays at 4.
      to = index % columns == 0 ? index : index - 1;
      break;
    case GridStep::Right:
      to = index % columns == columns - 1 ? index : index + 1;
      break;
    case GridStep::Up:
      to = index - columns;
      break;
    case GridStep::Down:
      to = index + columns;
      break;
    case GridStep::First:
      return 0;
    case GridStep::Last:
      return count - 1;
  }
  // Up or Down off the grid stays put: with 10 cells and 4 columns, Down from 7 gives 11, which is
  // at least 10, so 7 is returned.
  return to >= 0 && to < count ? to : index;
}

// --- naming -------------------------------------------------------------

std::string debug_text(const NameTarget& target) {
  // NewProject carries no meaningful id, so it returns its bare name before any formatting.
  const char* name = "NewProject";
  switch (target.kind) {
    case NameTarget::Kind::Project:
      name = "Project";
      break;
    case NameTarget::Kind::Task:
      name = "Task";
      break;
    case NameTarget::Kind::NewProject:
      return name;
    case NameTarget::Kind::NewTask:
      name = "NewTask";
      break;
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s(%lld)", name, static_cast<long long>(target.id));
  return buf;
}

const char* placeholder_key(const NameTarget& target) {
  switch (target.kind) {
    case NameTarget::Kind::NewProject:
      return "projects.project_name";
    case NameTarget::Kind::NewTask:
      return "projects.task_name";
    case NameTarget::Kind::Project:
    case NameTarget::Kind::Task:
      break;
  }
  return "projects.name";
}

std::string initial_text(const NameTarget& target, const std::vector<Project>& projects,
                         const std::vector<Task>& tasks) {
  // A vanished project or task falls through to the empty string, as a new target does.
  if (target.kind == NameTarget::Kind::Project) {
    if (const Project* p = find_by_id(projects, target.id)) return p->name;
  } else if (target.kind == NameTarget::Kind::Task) {
    if (const Task* t = find_by_id(tasks, target.id)) return t->name;
  }
  return {};
}

NamingWrite plan_submit(const NameTarget& target, std::string_view typed,
                        const std::vector<Project>& projects, const std::vector<Task>& tasks) {
  NamingWrite write;
  // Trimmed before both the nothing-shown check and the comparison, so submitting "  Foo " for a
  // task named "Foo" writes nothing.
  std::string name = trim_whitespace(typed);
  if (shows_nothing(name)) return write;
  switch (target.kind) {
    case NameTarget::Kind::Task:
      if (auto task = renamed(tasks, target.id, name)) {
        write.kind = NamingWrite::Kind::RenameTask;
        write.task = std::move(*task);
      }
      return write;
    case NameTarget::Kind::Project:
      if (auto project = renamed(projects, target.id, name)) {
        write.kind = NamingWrite::Kind::RenameProject;
        write.project = std::move(*project);
      }
      return write;
    case NameTarget::Kind::NewProject:
      // A new project is written with the trimmed name; no duplicate-name check happens here.
      write.kind = NamingWrite::Kind::AddProject;
      write.name = std::move(name);
      return write;
    case NameTarget::Kind::NewTask:
      // A project deleted meanwhile closes the naming like any vanished target.
      if (!find_by_id(projects, target.id)) return write;
      write.kind = NamingWrite::Kind::AddTask;
      write.name = std::move(name);
      write.project_id = target.id;
      // The colour is chosen among all tasks, not only this project's.
      write.color = next_task_color(tasks);
      return write;
  }
  return write;
}

std::optional<NameTarget> after_submit(const NameTarget& target, const NamingWrite& write,
                                       const SubmitEnd& end) {
  if (write.kind == NamingWrite::Kind::None) return std::nullopt;
  // A failed write after Enter returns the same target; after leaving the input it returns none.
  if (!end.succeeded) return end.finish ? std::nullopt : std::optional<NameTarget>(target);
  // On success, renames and any submit ended by leaving the input close.
  if (end.finish || !is_creation(write.kind)) return std::nullopt;
  // Enter after adding a task names another new task in the same project; after adding a project,
  // its first task, but only when the created id came back.
  if (write.kind == NamingWrite::Kind::AddTask) return NameTarget::new_task(write.project_id);
  if (end.created_project) return NameTarget::new_task(*end.created_project);
  return std::nullopt;
}

// --- dropping -----------------------------------------------------------

bool contains(const Bounds& b, double px, double py) {
  // Half-open: with x 0 and w 10, px 0 is inside and px 10 is not.
  return !(px < b.x || px >= b.x + b.w || py < b.y || py >= b.y + b.h);
}

std::optional<DropTarget> zone_hit(const DropZone& zone, const Bounds& bounds, double px,
                                   double py) {
  if (!contains(bounds, px, py)) return std::nullopt;
  // With y 100 and h 40, py from 120 down goes to lower, and 100 up to just below 120 goes to
  // upper.
  return py >= bounds.y + bounds.h / 2 ? zone.lower : zone.upper;
}

// --- rows ---------------------------------------------------------------

std::optional<NameTarget> Row::name_target() const {
  switch (kind) {
    case RowKind::Project:
      return NameTarget::project(id);
    case RowKind::Task:
      return NameTarget::task(id);
    case RowKind::AddTask:
      return NameTarget::new_task(id);
    case RowKind::AddProject:
      return NameTarget::new_project();
    case RowKind::ProjectLabel:
    case RowKind::WithoutTask:
      break;
  }
  return std::nullopt;
}

bool Row::marks(const std::optional<DropTarget>& drop_target) const {
  // Rows without a zone never mark, and that includes every row of the Archived tab.
  if (!drop_target || !zone) return false;
  // The place before a task is marked on that task's row; the end of a
  // project on its add row; a header never marks itself.
  if (kind == RowKind::Task) return *drop_target == zone->upper;
  // The project header has a zone but returns false: its target is the first active task, whose
  // row draws the line, or the add row when the project has no active task.
  if (kind == RowKind::AddTask) return *drop_target == end_of(id);
  return false;
}

namespace {

struct ProjectTasks {
  std::vector<const Task*> all;  // stored order, archived ones included
  // Seconds of all the project's tasks, archived ones included; archived_total is the archived
  // share alone.
  int64_t total = 0;
  int64_t archived_total = 0;
};

// The row of a project or a task with its id, name and flag.
template <class Record>
Row record_row(RowKind kind, const Record& record) {
  Row row;
  row.kind = kind;
  row.id = record.id;
  row.name = record.name;
  row.archived = record.archived;
  return row;
}

Row project_row(const Project& p, const ProjectTasks& pt, bool show_archived) {
  Row row = record_row(RowKind::Project, p);
  row.subject = p.name;
  row.seconds = pt.total;
  // Only active projects on the Active tab get a zone, with both halves at the same place: before
  // the first unarchived task or, with none, at the project's end.
  if (!p.archived && !show_archived) {
    DropTarget first = end_of(p.id);
    for (const Task* t : pt.all) {
      if (t->archived) continue;
      first.before_task = t->id;
      break;
    }
    row.zone = DropZone{first, first};
  }
  return row;
}

Row task_row(const Task& t, const Project& p, bool project_active, const TaskTotals& totals) {
  Row row = record_row(RowKind::Task, t);
  row.subject = project_task_label(p.name, t.name);
  row.color = t.color;
  row.project_active = project_active;
  row.seconds = total_of(totals, t.id);
  return row;
}

Row add_task_row(const Project& p) {
  Row row;
  row.kind = RowKind::AddTask;
  row.id = p.id;
  row.subject = p.name;
  // Both halves of the add row drop at the end of the project.
  row.zone = DropZone{end_of(p.id), end_of(p.id)};
  return row;
}

}  // namespace

Page build_page(const std::vector<Project>& projects, const std::vector<Task>& tasks,
                const TaskTotals& totals, bool show_archived) {
  std::unordered_map<int64_t, ProjectTasks> by_project;
  by_project.reserve(projects.size());
  // Every project gets an entry first, so tasks whose project_id matches no project are skipped
  // and later by_project[p.id] lookups insert nothing.
  for (const Project& p : projects) by_project.try_emplace(p.id);
  for (const Task& t : tasks) {
    auto it = by_project.find(t.project_id);
    if (it == by_project.end()) continue;
    int64_t seconds = total_of(totals, t.id);
    // The pointers point into `tasks`, which must outlive this call; the rows copy every value
    // they show.
    it->second.all.push_back(&t);
    it->second.total += seconds;
    if (t.archived) it->second.archived_total += seconds;
  }

  Page page;
  bool any_active = false;
  for (const Project& p : projects) {
    if (p.archived) {
      // An archived project counts once and its tasks not at all; an active project adds each of
      // its archived tasks.
      ++page.archived_count;
      continue;
    }
    any_active = true;
    for (const Task* t : by_project[p.id].all) page.archived_count += t->archived ? 1 : 0;
  }

  if (!show_archived) {
    // On the Active tab the empty state means no active project, yet list stays true and the
    // add-project row is still emitted.
    page.empty_state = !any_active;
    for (const Project& p : projects) {
      if (p.archived) continue;
      const ProjectTasks& pt = by_project[p.id];
      page.rows.push_back(project_row(p, pt, false));
      std::vector<const Task*> listed;
      for (const Task* t : pt.all)
        if (!t->archived) listed.push_back(t);
      for (size_t i = 0; i < listed.size(); ++i) {
        Row row = task_row(*listed[i], p, true, totals);
        if (i + 1 < listed.size()) row.next_task = listed[i + 1]->id;
        // The upper half drops before this task, the lower half before the next one or, for the
        // last task, at the project's end; with tasks 5 and 8, row 5 gets {5, 8} and row 8 gets
        // {8, end}.
        row.zone = DropZone{DropTarget{p.id, listed[i]->id}, DropTarget{p.id, row.next_task}};
        page.rows.push_back(std::move(row));
      }
      page.rows.push_back(add_task_row(p));
    }
    Row add_project;
    add_project.kind = RowKind::AddProject;
    page.rows.push_back(add_project);
    // The without-task row appears only when the none key has a positive total.
    int64_t without = total_of(totals, std::nullopt);
    if (without > 0) {
      Row row;
      row.kind = RowKind::WithoutTask;
      row.seconds = without;
      page.rows.push_back(row);
    }
    return page;
  }

  // The Archived tab lists rows only when something is archived; otherwise it returns just the
  // empty state, with no rows.
  page.empty_state = page.archived_count == 0;
  page.list = !page.empty_state;
  if (!page.list) return page;
  for (const Project& p : projects) {
    const ProjectTasks& pt = by_project[p.id];
    if (p.archived) {
      page.rows.push_back(project_row(p, pt, true));
      // An archived project lists all of its tasks, archived or not, with project_active false, so
      // none of them is draggable.
      for (const Task* t : pt.all) page.rows.push_back(task_row(*t, p, false, totals));
      continue;
    }
    if (std::none_of(pt.all.begin(), pt.all.end(), [](const Task* t) { return t->archived; }))
      continue;
    Row label;
    label.kind = RowKind::ProjectLabel;
    label.id = p.id;
    label.name = p.name;
    label.seconds = pt.archived_total;
    page.rows.push_back(std::move(label));
    for (const Task* t : pt.all)
      if (t->archived) page.rows.push_back(task_row(*t, p, true, totals));
  }
  return page;
}

}  // namespace tolva::projects

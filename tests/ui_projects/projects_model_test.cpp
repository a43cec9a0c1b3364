// The Projects page's rules: rows and times of both tabs, the colour of a new
// task, the naming decisions and where a dragged task lands.
#include "ui/projects/projects_model.h"

#include <gtest/gtest.h>

#include <set>

#include "i18n/i18n.h"
#include "model/task_palette.h"

namespace tolva::projects {
namespace {

using Kind = NamingWrite::Kind;

// Builds a Task in aggregate order (id, project, name, colour, archived); the colour defaults to 0
// and the task to active.
Task task(int64_t id, int64_t project, std::string name, uint32_t color = 0,
          bool archived = false) {
  return Task{id, project, std::move(name), color, archived};
}

// Formats a row as Kind(id) for readable expectations. The names index RowKind by value, so they
// must follow its enum order.
std::string describe(const Row& r) {
  const char* kinds[] = {"Project", "Label", "Task", "AddTask", "AddProject", "Without"};
  return std::string(kinds[static_cast<int>(r.kind)]) + "(" + std::to_string(r.id) + ")";
}

std::vector<std::string> shape(const Page& page) {
  std::vector<std::string> out;
  for (const Row& r : page.rows) out.push_back(describe(r));
  return out;
}

// Returns the first row with that kind and id. When there is none it records a test failure and
// returns a static default Row, so the caller can keep reading fields without a dangling
// reference.
const Row& row_of(const Page& page, RowKind kind, int64_t id) {
  for (const Row& r : page.rows)
    if (r.kind == kind && r.id == id) return r;
  ADD_FAILURE() << "no row " << static_cast<int>(kind) << " " << id;
  static Row none;
  return none;
}

TEST(ProjectsModel, TotalsKeepOneValuePerKeyAndReadMissingAsZero) {
  // Key 1 appears twice and the later value, 90, replaces 60, so two keys remain. A key with no
  // entry, 2 here, reads as 0.
  TaskTotals totals = totals_from_rows({{1, 60}, {std::nullopt, 30}, {1, 90}});
  EXPECT_EQ(totals.size(), 2u);
  EXPECT_EQ(total_of(totals, 1), 90);
  EXPECT_EQ(total_of(totals, std::nullopt), 30);
  EXPECT_EQ(total_of(totals, 2), 0);
}

TEST(ProjectsModel, NewTaskTakesTheFirstFreePaletteColor) {
  std::vector<Task> all_used;
  // Thirty tasks cycle through the 22 palette colours, so the first 8 colours are used twice and
  // the rest once.
  for (int i = 0; i < 30; ++i) {
    std::string name("t");
    name += std::to_string(i);
    all_used.push_back(task(i + 1, 1 + i % 3, name, task_palette[i % 22]));
  }
  std::vector<Task> every_color_once;
  for (int i = 0; i < 22; ++i) every_color_once.push_back(task(i + 1, 1, "t", task_palette[i]));
  struct Case {
    const char* what;
    std::vector<Task> tasks;
    uint32_t expected;
  } cases[] = {
      {"no tasks", {}, 0xbe0032},
      {"two taken", {task(1, 1, "a", 0xbe0032), task(2, 1, "b", 0xf99379)}, 0xe25822},
      {"archived tasks count",
       {task(1, 1, "a", 0xbe0032, true), task(2, 2, "b", 0xe25822)},
       0xf99379},
      {"other colours do not count", {task(1, 1, "a", 0x123456)}, 0xbe0032},
      {"all 22 used by 30 tasks", all_used, 0x008856},
      {"all 22 used by 22 tasks", every_color_once, 0xbe0032},
  };
  // The rules shown: an archived task's colour still counts as taken, and colours outside the
  // palette do not count. With every colour used once the pick equals the no-task pick, while the
  // 30-task case, with uneven use, expects another colour.
  for (const Case& c : cases) EXPECT_EQ(next_task_color(c.tasks), c.expected) << c.what;
}

TEST(ProjectsModel, TargetsNameTheirIdsAndPlaceholders) {
  EXPECT_EQ(debug_text(NameTarget::new_project()), "NewProject");
  EXPECT_EQ(debug_text(NameTarget::new_task(7)), "NewTask(7)");
  EXPECT_EQ(debug_text(NameTarget::project(3)), "Project(3)");
  // 9007199254740993 is 2^53 + 1, so printing it exactly shows the id does not pass through a
  // double.
  EXPECT_EQ(debug_text(NameTarget::task(9007199254740993)), "Task(9007199254740993)");
  EXPECT_STREQ(placeholder_key(NameTarget::project(1)), "projects.name");
  EXPECT_STREQ(placeholder_key(NameTarget::task(1)), "projects.name");
  EXPECT_STREQ(placeholder_key(NameTarget::new_project()), "projects.project_name");
  EXPECT_STREQ(placeholder_key(NameTarget::new_task(1)), "projects.task_name");
  // Equal ids under different kinds are different targets.
  EXPECT_NE(NameTarget::project(1), NameTarget::new_task(1));
}

class ProjectsNaming : public ::testing::Test {
 protected:
  std::vector<Project> projects = {{1, "Work", false}, {2, "Old", true}};
  // Project 2 and task 11 are archived, so the cases below also reach archived targets.
  std::vector<Task> tasks = {task(10, 1, "api", 0xbe0032), task(11, 2, "Mail", 0xe25822, true)};
};

TEST_F(ProjectsNaming, InputStartsWithTheCurrentName) {
  EXPECT_EQ(initial_text(NameTarget::task(10), projects, tasks), "api");
  EXPECT_EQ(initial_text(NameTarget::project(2), projects, tasks), "Old");
  // An unknown id and both new targets start empty.
  EXPECT_EQ(initial_text(NameTarget::task(99), projects, tasks), "");
  EXPECT_EQ(initial_text(NameTarget::new_task(1), projects, tasks), "");
  EXPECT_EQ(initial_text(NameTarget::new_project(), projects, tasks), "");
}

TEST_F(ProjectsNaming, SubmitWritesOnlyANewNonEmptyNameOfAnExistingTarget) {
  struct Case {
    NameTarget target;
    const char* typed;
    Kind kind;
    const char* name;  // the name written
  } cases[] = {
      {NameTarget::task(10), "api", Kind::None, ""},
      {NameTarget::task(10), "  api\t", Kind::None, ""},
      {NameTarget::task(10), "   ", Kind::None, ""},
      {NameTarget::task(10), "", Kind::None, ""},
      {NameTarget::task(10), "\u200b", Kind::None, ""},
      {NameTarget::task(10), " \u2060\ufeff ", Kind::None, ""},
      {NameTarget::task(10), "api\u200b", Kind::RenameTask, "api\u200b"},
      {NameTarget::task(10), "API", Kind::RenameTask, "API"},
      {NameTarget::task(10), "\u00a0docs\u2003", Kind::RenameTask, "docs"},
      {NameTarget::task(99), "docs", Kind::None, ""},
      {NameTarget::project(1), "Work", Kind::None, ""},
      {NameTarget::project(1), "work", Kind::RenameProject, "work"},
      {NameTarget::project(2), "Older", Kind::RenameProject, "Older"},
      {NameTarget::project(5), "Gone", Kind::None, ""},
      {NameTarget::new_project(), " ", Kind::None, ""},
      {NameTarget::new_project(), "\u200d", Kind::None, ""},
      {NameTarget::project(1), "\u200b ", Kind::None, ""},
      {NameTarget::new_project(), " Work ", Kind::AddProject, "Work"},
      {NameTarget::new_task(1), "", Kind::None, ""},
      {NameTarget::new_task(1), "\u200b\u200c", Kind::None, ""},
      {NameTarget::new_task(1), "Mail", Kind::AddTask, "Mail"},
      {NameTarget::new_task(2), "R&D", Kind::AddTask, "R&D"},
      {NameTarget::new_task(5), "Mail", Kind::None, ""},  // its project was deleted
  };
  // The rules the table shows: leading and trailing spaces, including no-break and em spaces, are
  // trimmed. Text made only of spaces and zero-width or format characters writes nothing. A name
  // equal to the current one writes nothing, but a change of case or a kept zero-width character
  // counts. Unknown targets, and new tasks under a missing project, write nothing, while an
  // archived project still takes a new task.
  for (const Case& c : cases) {
    NamingWrite w = plan_submit(c.target, c.typed, projects, tasks);
    SCOPED_TRACE(debug_text(c.target) + " '" + c.typed + "'");
    EXPECT_EQ(w.kind, c.kind);
    switch (w.kind) {
      case Kind::RenameTask:
        // Tasks 10 and 11 sit at index id minus 10, so the expected task copies project, colour
        // and archived from the original and changes only the name.
        EXPECT_EQ(w.task, (Task{c.target.id, tasks[c.target.id - 10].project_id, c.name,
                                tasks[c.target.id - 10].color, tasks[c.target.id - 10].archived}));
        break;
      case Kind::RenameProject:
        EXPECT_EQ(w.project.id, c.target.id);
        EXPECT_EQ(w.project.name, c.name);
        // Project 2 is archived, and a rename keeps that flag.
        EXPECT_EQ(w.project.archived, c.target.id == 2);
        break;
      case Kind::AddProject:
        EXPECT_EQ(w.name, c.name);
        break;
      case Kind::AddTask:
        EXPECT_EQ(w.name, c.name);
        EXPECT_EQ(w.project_id, c.target.id);
        // The fixture's tasks hold the same two colours as the "archived tasks count" case, the
        // archived one included, so the expected new colour is the same.
        EXPECT_EQ(w.color, 0xf99379u);
        break;
      case Kind::None:
        break;
    }
  }
}

TEST_F(ProjectsNaming, AfterASubmitEnterNamesTheNextTaskAndAFailureKeepsEnterOpen) {
  NamingWrite rename;
  rename.kind = Kind::RenameTask;
  NamingWrite add_project;
  add_project.kind = Kind::AddProject;
  NamingWrite add_task;
  add_task.kind = Kind::AddTask;
  add_task.project_id = 4;
  NamingWrite nothing{};
  const NameTarget task10 = NameTarget::task(10);
  const NameTarget fresh = NameTarget::new_project();
  const NameTarget fresh_task = NameTarget::new_task(4);
  struct Case {
    const char* what;
    NameTarget target;
    NamingWrite write;
    bool finish;
    bool ok;
    std::optional<NameTarget> next;
  } cases[] = {
      {"nothing written, Enter", task10, nothing, false, true, std::nullopt},
      {"nothing written, blur", task10, nothing, true, true, std::nullopt},
      {"rename, Enter", task10, rename, false, true, std::nullopt},
      {"rename, blur", task10, rename, true, true, std::nullopt},
      {"rename refused, Enter", task10, rename, false, false, task10},
      {"rename refused, blur", task10, rename, true, false, std::nullopt},
      {"project created, Enter", fresh, add_project, false, true, NameTarget::new_task(21)},
      {"project created, blur", fresh, add_project, true, true, std::nullopt},
      {"project refused, Enter", fresh, add_project, false, false, fresh},
      {"task created, Enter", fresh_task, add_task, false, true, fresh_task},
      {"task created, blur", fresh_task, add_task, true, true, std::nullopt},
      {"task refused, blur", fresh_task, add_task, true, false, std::nullopt},
  };
  // Rules shown: a blur always ends the naming. Enter ends it after nothing was written or after a
  // rename. A refused write on Enter keeps the same target open. A created project on Enter moves
  // on to a new task in that project, and a created task on Enter opens another new task in the
  // same project.
  for (const Case& c : cases) {
    // Only AddProject reports a created id; 21 here, which is why the expected next target is
    // NewTask(21).
    std::optional<int64_t> created =
        c.write.kind == Kind::AddProject ? std::optional<int64_t>(21) : std::nullopt;
    EXPECT_EQ(after_submit(c.target, c.write,
                           {.finish = c.finish, .succeeded = c.ok, .created_project = created}),
              c.next)
        << c.what;
  }
}

TEST(ProjectsModel, ZoneHitSplitsTheRowAtHalfItsHeight) {
  const DropZone zone{DropTarget{1, 10}, DropTarget{1, 11}};
  // The row spans x 10 to 210 and y 100 to 140, both ends exclusive; y below 120 is the upper half
  // and 120 onward the lower.
  const Bounds b{10, 100, 200, 40};
  struct Case {
    double x;
    double y;
    std::optional<DropTarget> hit;
  } cases[] = {
      {10, 100, zone.upper},     {209.5, 119.5, zone.upper}, {10, 120, zone.lower},
      {100, 139.9, zone.lower},  {9.9, 110, std::nullopt},   {210, 110, std::nullopt},
      {100, 99.9, std::nullopt}, {100, 140, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(zone_hit(zone, b, c.x, c.y), c.hit) << c.x << "," << c.y;
  // An odd height splits at the exact half.
  EXPECT_EQ(zone_hit(zone, Bounds{0, 0, 10, 41}, 5, 20), zone.upper);
  // 41 splits at 20.5: y 20 is upper, and the half itself, 20.5, is already lower.
  EXPECT_EQ(zone_hit(zone, Bounds{0, 0, 10, 41}, 5, 20.5), zone.lower);
  // A zero-width row has no inside, so even x 0 hits nothing.
  EXPECT_EQ(zone_hit(zone, Bounds{0, 0, 0, 40}, 0, 10), std::nullopt);
}

// Work (active: api, docs, old archived), Home (active, no tasks),
// Archive (archived: kept, gone archived), in the Tracker's order.
class ProjectsRows : public ::testing::Test {
 protected:
  std::vector<Project> projects = {{1, "Home", false}, {2, "Work", false}, {3, "Archive", true}};
  std::vector<Task> tasks = {task(20, 2, "old", 1, true),  task(21, 2, "api", 2),
                             task(22, 2, "docs", 3),       task(30, 3, "kept", 4),
                             task(31, 3, "gone", 5, true), task(40, 9, "orphan", 6)};
  // Task 40 belongs to project 9, which does not exist, and the nullopt key holds 7 seconds
  // tracked without a task.
  TaskTotals totals = {{20, 100}, {21, 200}, {22, 300}, {30, 40}, {31, 50}, {std::nullopt, 7}};
};

TEST_F(ProjectsRows, ActiveTabListsActiveProjectsWithTheirActiveTasksThenNewProjectAndWithoutTask) {
  Page page = build_page(projects, tasks, totals, false);
  EXPECT_EQ(shape(page),
            (std::vector<std::string>{"Project(1)", "AddTask(1)", "Project(2)", "Task(21)",
                                      "Task(22)", "AddTask(2)", "AddProject(0)", "Without(0)"}));
  EXPECT_FALSE(page.empty_state);
  EXPECT_TRUE(page.list);
  // One archived project, one archived task of an active project; the archived
  // task of the archived project is not counted again.
  EXPECT_EQ(page.archived_count, 2);
  // Work's 600 is 100 (archived "old") plus 200 plus 300; Home has no tasks, so 0; orphan task 40
  // appears nowhere.
  EXPECT_EQ(row_of(page, RowKind::Project, 2).seconds, 600);  // the archived task counts
  EXPECT_EQ(row_of(page, RowKind::Project, 1).seconds, 0);
  EXPECT_EQ(row_of(page, RowKind::Task, 22).seconds, 300);
  EXPECT_EQ(row_of(page, RowKind::WithoutTask, 0).seconds, 7);

  const Row& api = row_of(page, RowKind::Task, 21);
  EXPECT_TRUE(api.draggable());
  EXPECT_TRUE(api.shows_archive());
  EXPECT_EQ(api.next_task, 22);
  // A task's upper half drops before itself and its lower half before the next task; the last
  // task's lower half targets the project's end, a nullopt task.
  EXPECT_EQ(api.zone, (DropZone{DropTarget{2, 21}, DropTarget{2, 22}}));
  EXPECT_EQ(row_of(page, RowKind::Task, 22).zone,
            (DropZone{DropTarget{2, 22}, DropTarget{2, std::nullopt}}));
  // A header's zone targets its first listed task, or the project's end.
  EXPECT_EQ(row_of(page, RowKind::Project, 2).zone,
            (DropZone{DropTarget{2, 21}, DropTarget{2, 21}}));
  EXPECT_EQ(row_of(page, RowKind::Project, 1).zone,
            (DropZone{DropTarget{1, std::nullopt}, DropTarget{1, std::nullopt}}));
  EXPECT_EQ(row_of(page, RowKind::AddTask, 2).zone,
            (DropZone{DropTarget{2, std::nullopt}, DropTarget{2, std::nullopt}}));
  // Rows outside any project take no drop.
  EXPECT_EQ(row_of(page, RowKind::AddProject, 0).zone, std::nullopt);
  EXPECT_EQ(row_of(page, RowKind::WithoutTask, 0).zone, std::nullopt);
}

TEST_F(ProjectsRows, ArchivedTabListsArchivedProjectsWholeAndArchivedTasksUnderALabel) {
  // Work is active but holds archived task 20, so it appears as a Label row over that task alone;
  // Archive is listed whole, its archived task 31 included.
  Page page = build_page(projects, tasks, totals, true);
  EXPECT_EQ(shape(page), (std::vector<std::string>{"Label(2)", "Task(20)", "Project(3)", "Task(30)",
                                                   "Task(31)"}));
  // Project 3's 90 is 40 plus 50.
  EXPECT_EQ(row_of(page, RowKind::ProjectLabel, 2).seconds, 100);  // archived tasks only
  EXPECT_EQ(row_of(page, RowKind::Project, 3).seconds, 90);
  for (const Row& r : page.rows) {
    EXPECT_EQ(r.zone, std::nullopt) << describe(r);
    EXPECT_FALSE(r.draggable()) << describe(r);
    EXPECT_EQ(r.next_task, std::nullopt) << describe(r);
  }
  // An archived task restores; an active task of an archived project only deletes.
  EXPECT_TRUE(row_of(page, RowKind::Task, 20).shows_archive());
  // Task 20's project, Work, is active, so the task can be restored into it; task 30's project is
  // archived, so it can only be deleted.
  EXPECT_TRUE(row_of(page, RowKind::Task, 20).project_active);
  EXPECT_TRUE(row_of(page, RowKind::Task, 31).shows_archive());
  EXPECT_FALSE(row_of(page, RowKind::Task, 30).shows_archive());
  EXPECT_FALSE(row_of(page, RowKind::Task, 30).project_active);
}

TEST_F(ProjectsRows, EmptyStatesFollowTheTab) {
  struct Case {
    const char* what;
    std::vector<Project> projects;
    std::vector<Task> tasks;
    TaskTotals totals;
    bool show_archived;
    bool empty;
    bool list;
    std::vector<std::string> rows;
  } cases[] = {
      {"nothing, Active", {}, {}, {}, false, true, true, {"AddProject(0)"}},
      {"nothing but untasked time, Active",
       {},
       {},
       {{std::nullopt, 5}},
       false,
       true,
       true,
       {"AddProject(0)", "Without(0)"}},
      {"zero untasked time, Active",
       {},
       {},
       {{std::nullopt, 0}},
       false,
       true,
       true,
       {"AddProject(0)"}},
      {"nothing, Archived", {}, {}, {}, true, true, false, {}},
      {"only archived, Active", {{3, "A", true}}, {}, {}, false, true, true, {"AddProject(0)"}},
      {"only active, Archived", {{1, "A", false}}, {task(1, 1, "t")}, {}, true, true, false, {}},
  };
  // On Active the new-project row is always listed, and Without only for nonzero untasked time.
  // Archived projects do not fill the Active tab. On Archived, with nothing archived, there is no
  // list and there are no rows.
  for (const Case& c : cases) {
    Page page = build_page(c.projects, c.tasks, c.totals, c.show_archived);
    EXPECT_EQ(page.empty_state, c.empty) << c.what;
    EXPECT_EQ(page.list, c.list) << c.what;
    EXPECT_EQ(shape(page), c.rows) << c.what;
  }
}

TEST_F(ProjectsRows, TheDropLineIsDrawnByTheRowThatOwnsTheTarget) {
  Page page = build_page(projects, tasks, totals, false);
  struct Case {
    std::optional<DropTarget> target;
    std::vector<std::string> marking;
  } cases[] = {
      {std::nullopt, {}},
      {DropTarget{2, 21}, {"Task(21)"}},
      {DropTarget{2, 22}, {"Task(22)"}},
      {DropTarget{2, std::nullopt}, {"AddTask(2)"}},
      {DropTarget{1, std::nullopt}, {"AddTask(1)"}},
      {DropTarget{1, 21}, {}},  // not a place any row offers
  };
  // A target is marked by exactly one row: a task target by that task's row and a project's end by
  // its AddTask row, though headers and last tasks also produce these targets.
  for (const Case& c : cases) {
    std::vector<std::string> marking;
    for (const Row& r : page.rows)
      if (r.marks(c.target)) marking.push_back(describe(r));
    EXPECT_EQ(marking, c.marking);
  }
}

TEST_F(ProjectsRows, EachRowHostsTheNamingOfItsOwnTarget) {
  Page page = build_page(projects, tasks, totals, false);
  EXPECT_EQ(row_of(page, RowKind::Project, 2).name_target(), NameTarget::project(2));
  EXPECT_EQ(row_of(page, RowKind::Task, 21).name_target(), NameTarget::task(21));
  EXPECT_EQ(row_of(page, RowKind::AddTask, 1).name_target(), NameTarget::new_task(1));
  EXPECT_EQ(row_of(page, RowKind::AddProject, 0).name_target(), NameTarget::new_project());
  // Time without a task has nothing to name.
  EXPECT_EQ(row_of(page, RowKind::WithoutTask, 0).name_target(), std::nullopt);
}

// --- the colour grid ----------------------------------------------------------

TEST(ProjectsModel, GridStepsMoveWithinTheGridAndStopAtItsEdges) {
  // 22 cells, 5 to a row: the last row holds 20 and 21.
  struct Case {
    int from;
    GridStep step;
    int lands;
  } cases[] = {
      {7, GridStep::Right, 8},   {7, GridStep::Left, 6},   {7, GridStep::Up, 2},
      {7, GridStep::Down, 12},   {4, GridStep::Right, 4},  {5, GridStep::Left, 5},
      {2, GridStep::Up, 2},      {17, GridStep::Down, 17}, {16, GridStep::Down, 21},
      {21, GridStep::Right, 21}, {20, GridStep::Up, 15},   {13, GridStep::First, 0},
      {3, GridStep::Last, 21},
  };
  // Steps that would leave the grid stay put: Right at 4, the row's end; Left at 5, the row's
  // start; Up in row 0; Down from 17, whose cell below, 22, does not exist. Down from 16 lands on
  // 21, and First and Last jump to 0 and 21.
  for (const Case& c : cases)
    EXPECT_EQ(grid_step(c.from, 22, 5, c.step), c.lands)
        << c.from << " step " << static_cast<int>(c.step);
  // With no cells, a step from 0 stays at 0.
  EXPECT_EQ(grid_step(0, 0, 5, GridStep::Right), 0);
}

TEST(ProjectsModel, EveryPaletteColorHasItsOwnTranslatedName) {
  // A colour outside the palette has no key. For each language every palette colour needs a key
  // whose text differs from the key itself, and all texts differ, so the set's size equals the
  // palette's.
  EXPECT_EQ(swatch_name_key(0x123456), nullptr);
  for (Language language : {Language::En, Language::De, Language::Fr, Language::Es}) {
    apply_language(language);
    std::set<std::string> names;
    for (uint32_t c : task_palette) {
      const char* key = swatch_name_key(c);
      ASSERT_NE(key, nullptr) << c;
      const std::string name = translate_key(key);
      EXPECT_NE(name, key) << language_code(language) << " has no text for " << key;
      names.insert(name);
    }
    EXPECT_EQ(names.size(), task_palette.size()) << language_code(language);
  }
  // The language is set back to English so later tests read English texts.
  apply_language(Language::En);
}

}  // namespace
}  // namespace tolva::projects

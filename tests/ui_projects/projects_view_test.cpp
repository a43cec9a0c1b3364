// The Projects page driven through its widgets by element id under the
// offscreen platform, on a real database file with a fixed now.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "support/access_events.h"
#include "support/hands_focus_on.h"
#include "tracker/moving.h"
#include "tracker/tracker.h"

#include <set>

#include <QAccessible>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <SQLiteCpp/Statement.h>

#include "i18n/i18n.h"
#include "model/task_palette.h"
#include "ui/kit/button.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/dialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/text_input.h"
#include "ui/kit/theme.h"
#include "ui/kit/toggle_group.h"
#include "ui/projects/color_picker.h"
#include "ui/projects/drop_wrap.h"
#include "ui/projects/grip.h"
#include "ui/projects/list_row.h"
#include "ui/projects/swatch.h"
#include "ui/projects/task_drag.h"
#include "ui/projects/time_label.h"
#include "ui_projects/projects_fixture.h"

namespace tolva {
namespace {

using projects::NameTarget;

using test::settle;

// Fixture for the Projects page: helpers that find widgets by element id, type and press keys in
// the name input, read the list's rows top to bottom, advance the fixed clock, and send synthetic
// drag events to the list's viewport.
class ProjectsPage : public ProjectsFixture {
 protected:
  // Every click here lets the list build what it posts.
  void click(const QString& name) {
    // The assertion makes a failed lookup in the base click return from this helper before
    // settling; the calling test goes on and fails on its own checks.
    ASSERT_NO_FATAL_FAILURE(PageFixture::click(name));
    settle();
  }

  // A widget that exists and is shown.
  QWidget* shown(const QString& name) const {
    QWidget* w = by_id(name);
    // Visibility is judged relative to the page, so a widget hidden by any ancestor up to the page
    // counts as not shown, the same as one that does not exist.
    return w && w->isVisibleTo(view) ? w : nullptr;
  }
  kit::TextInput* input() const { return find<kit::TextInput>("name-input"); }
  // Typing does not settle; the text stays in the input until a key, a click or a focus change
  // commits it.
  void type(const QString& text) { QTest::keyClicks(input(), text); }
  void key(Qt::Key k) {
    // Each key is followed by a settle, so a Return or Escape has reached the tracker and the
    // rebuilt list before the test reads them.
    QTest::keyClick(input(), k);
    settle();
  }
  // Focus to the list's empty part below the rows.
  void click_away() {
    QWidget* rows = find("projects-rows");
    // The click lands at the horizontal centre, two pixels above the bottom of the rows widget,
    // below the last row; the input loses focus there, which commits or closes the naming.
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(rows->width() / 2, rows->height() - 2));
    settle();
  }

  std::vector<std::string> task_names(int64_t project_id) const {
    std::vector<std::string> out;
    // The tracker's task order is kept, so the result doubles as the order of a project's tasks
    // that the reorder and move tests check.
    for (const Task& t : tracker->tasks)
      if (t.project_id == project_id) out.push_back(t.name);
    return out;
  }
  // The rows of the list top to bottom, as "kind id".
  std::vector<std::string> rows() const {
    std::vector<std::pair<int, std::string>> found;
    for (projects::ListRow* r : find("projects-rows")->findChildren<projects::ListRow*>()) {
      if (!r->isVisibleTo(view)) continue;
      // Indexed by the row kind's integer value, so this list must stay in the same order as that
      // enum; a kind beyond it would read past the array.
      const char* kinds[] = {"project", "label", "task", "add-task", "new-project", "without"};
      // Pairs sort by y first, so sorting below yields the on-screen order whatever order
      // findChildren returned. Hidden rows, kept alive but not shown, are skipped.
      found.emplace_back(r->y(), std::string(kinds[static_cast<int>(r->row().kind)]) + " " +
                                     std::to_string(r->row().id));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  void tick(int64_t seconds) {
    // The fixture's fixed now moves forward first, so the tracker's tick sees the later time;
    // settle lets the page redraw.
    now += seconds;
    tracker->tick();
    settle();
  }

  // --- synthetic drags on the list ---
  QWidget* viewport() const { return find<QScrollArea>("projects")->viewport(); }
  QPoint at_part(const QString& part, double fraction) const {
    QWidget* w = find(part);
    EXPECT_TRUE(w) << part.toStdString();
    if (!w) return {};
    // The point is in viewport coordinates, centred across the part and a fraction down it: with a
    // 40 px row, 0.25 gives y 10, the upper half, and 0.75 gives y 30, the lower half. A missing
    // part fails the expectation and yields the origin.
    return w->mapTo(viewport(), QPoint(w->width() / 2, static_cast<int>(w->height() * fraction)));
  }
  void drag_enter(QMimeData* mime, QPoint p) {
    // Sent straight to the viewport with no drag session; the mime data stays owned by the caller,
    // which is why the helpers keep it in a unique_ptr or on the stack.
    QDragEnterEvent e(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
  }
  bool drag_move(QMimeData* mime, QPoint p) {
    QDragMoveEvent e(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
    // Acceptance tells whether the point is a drop zone: the time column and the new-project row
    // are refused.
    return e.isAccepted();
  }
  void drag_leave() {
    QDragLeaveEvent e;
    QApplication::sendEvent(viewport(), &e);
  }
  void drop(QMimeData* mime, QPoint p) {
    QDropEvent e(QPointF(p), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
    // A drop writes to the tracker, so settling lets the list rebuild before the test reads it.
    settle();
  }
  // Drags the task onto a fraction of a part's height and drops it there.
  void drag_drop(int64_t task_id, const QString& part, double fraction) {
    // The mime data carries the task's id and current name, as the page's own drags build it.
    std::unique_ptr<QMimeData> mime(projects::task_mime_data({task_id, task_of(task_id)->name}));
    const QPoint p = at_part(part, fraction);
    // Enter, move and drop in the order a real drag sends them: enter starts the page's drag
    // state, move sets the drop target, drop acts on it.
    drag_enter(mime.get(), p);
    drag_move(mime.get(), p);
    drop(mime.get(), p);
  }
  // Space on the focused control, as the keyboard presses it.
  void press_space() {
    // Sent to whichever widget holds the focus, so the caller must have put it on a control first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
  }
  // The whole widget lies in the visible part of the list.
  bool in_sight(QWidget* w) const {
    if (!w || !w->isVisibleTo(view)) return false;
    // The widget's full rectangle must lie inside the viewport; one clipped by even a pixel at an
    // edge is out of sight.
    const QRect r(w->mapTo(viewport(), QPoint(0, 0)), w->size());
    return viewport()->rect().contains(r);
  }
  QScrollBar* scroll_bar() const { return find<QScrollArea>("projects")->verticalScrollBar(); }
  // Scrolls so that row `index` of the list is the last one in sight.
  void scroll_to_bottom_edge(int index) {
    // Puts the bottom of row `index` on the viewport's bottom edge, with every row taken as
    // kRowHeight tall: row 23 ends at 24 row heights, minus the viewport height.
    scroll_bar()->setValue((index + 1) * projects::kRowHeight - viewport()->height());
    settle();
  }

  // The accessibility tree from the page down, as a screen reader walks it:
  // every object reached, and the ids (or classes) of the shown controls that
  // take the focus and have no name.
  struct Walk {
    // Also keeps the walk from visiting an object twice when the tree links back to an ancestor.
    std::set<QObject*> reached;
    // Object ids, or class names for widgets without an id, of the controls a reader would
    // announce with no name.
    std::vector<std::string> unnamed;
  };
  Walk walk_tree() const {
    Walk out;
    walk(QAccessible::queryAccessibleInterface(view), out, 0);
    return out;
  }
  static void walk(QAccessibleInterface* a, Walk& out, int depth) {
    // Stops on a missing or invalid interface, below depth 64, or on an object already reached:
    // insert's second member is false for one seen before.
    if (!a || !a->isValid() || depth > 64 || !out.reached.insert(a->object()).second) return;
    auto* w = qobject_cast<QWidget*>(a->object());
    // Only visible widgets that take the focus and whose name is empty after trimming are
    // reported; other objects are walked through but never listed.
    if (w && w->isVisible() && a->state().focusable &&
        a->text(QAccessible::Name).trimmed().isEmpty())
      out.unnamed.push_back(w->objectName().isEmpty() ? w->metaObject()->className()
                                                      : w->objectName().toStdString());
    // Children are walked depth first, each level one deeper.
    for (int i = 0; i < a->childCount(); ++i) walk(a->child(i), out, depth + 1);
  }
  static QString name_of(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    // A missing interface yields a readable text that no expected name matches, so the comparison
    // fails with it shown.
    return a ? a->text(QAccessible::Name) : QString("<no interface>");
  }

  std::vector<QString> marked() const {
    std::vector<QString> out;
    // Lists every shown wrap carrying the drop line, in findChildren order; the tests expect at
    // most one.
    for (projects::DropWrap* w : find("projects-rows")->findChildren<projects::DropWrap*>())
      if (w->marked() && w->isVisibleTo(view)) out.push_back(w->objectName());
    return out;
  }
};

// --- totals -----------------------------------------------------------------

TEST_F(ProjectsPage, TotalsArePresentOnFirstShowAndFollowOnlyRevisions) {
  // Set-up: one hour on api, a zero-length entry on api, ten minutes with no task, and an entry on
  // docs running from now.
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  const int64_t docs = task(work, "docs");
  ASSERT_TRUE(tracker->add_entry("a", api, now - 7200, now - 3600).ok());
  ASSERT_TRUE(tracker->add_entry("backwards", api, now - 100, now - 100).ok());
  ASSERT_TRUE(tracker->add_entry("none", std::nullopt, now - 600, now).ok());
  ASSERT_TRUE(tracker->start_entry("running", docs).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  // The first show queried the totals of the tracker's current revision.
  EXPECT_EQ(view->seen_revision(), tracker->revision);
  EXPECT_EQ(label_text(id("task-name", api)), "api");
  // Both task rows hold the same number of labels, so a running task's row gains no extra label.
  EXPECT_EQ(find<QWidget>(id("task-drop", api))->parentWidget()->findChildren<QLabel*>().size(),
            find<QWidget>(id("task-drop", docs))->parentWidget()->findChildren<QLabel*>().size());
  auto time_of = [&](const QString& part) {
    QWidget* row = find(part)->parentWidget();
    auto* label = row->findChild<projects::TimeLabel*>();
    return label ? label->text() : QString("<none>");
  };
  // One hour from the finished entry; the zero-length entry adds nothing.
  EXPECT_EQ(time_of(id("task-drop", api)), "1h 00");
  EXPECT_EQ(time_of(id("task-drop", docs)), "0m");  // running since now
  // The project's total is its tasks' sum: 3600 s on api plus nothing yet on docs.
  EXPECT_EQ(time_of(id("project-drop", work)), "1h 00");
  // The entry with no task adds the last row of the list.
  EXPECT_EQ(rows().back(), "without 0");

  // A tick only redraws: the running entry's time is what the last query saw.
  const uint64_t revision = tracker->revision;
  tick(1800);
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_EQ(time_of(id("task-drop", docs)), "0m");
  // The next reload brings it up to date.
  ASSERT_TRUE(tracker->add_entry("later", api, now - 60, now - 60).ok());
  settle();
  EXPECT_EQ(time_of(id("task-drop", docs)), "30m");
}

TEST_F(ProjectsPage, AHiddenPageQueriesWhenShownWithTheTimeOfTheChange) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  ASSERT_NO_FATAL_FAILURE(show_page());
  // Hidden after the first show, so the changes below reach a page that is not shown.
  view->hide();
  ASSERT_TRUE(tracker->add_entry("a", api, now - 600, now).ok());
  ASSERT_TRUE(tracker->start_entry("running", api).ok());
  settle();
  EXPECT_TRUE(view->task_totals().empty());  // not queried while hidden
  // An hour passes while the page is hidden.
  tick(3600);
  view->show();
  settle();
  EXPECT_EQ(view->seen_revision(), tracker->revision);
  // Only the finished 600 s: the running entry is counted up to the time of the change, when it
  // had just started, not up to the later show.
  EXPECT_EQ(projects::total_of(view->task_totals(), api), 600);
}

TEST_F(ProjectsPage, AFailedTotalsQueryShowsNoTimesAndNoErrorUntilTheNextRevision) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  ASSERT_TRUE(tracker->add_entry("a", api, now - 3600, now).ok());
  ASSERT_TRUE(tracker->add_entry("b", std::nullopt, now - 3600, now).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The two entries give two totals: one for api and one for entries without a task.
  EXPECT_EQ(view->task_totals().size(), 2u);

  // With the entry table renamed, the totals query fails; reload fails too and its result is
  // dropped, and notify makes the page requery.
  tracker->connection.exec("ALTER TABLE entry RENAME TO entry_gone");
  (void)tracker->reload();
  tracker->notify();
  settle();
  // No totals and no toast: a failed query is not reported to the user.
  EXPECT_TRUE(view->task_totals().empty());
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(rows().back(), "new-project 0");  // no "without a task" row

  // The table restored, the next revision queries again and the untasked row comes back.
  tracker->connection.exec("ALTER TABLE entry_gone RENAME TO entry");
  ASSERT_TRUE(tracker->reload().ok());
  tracker->notify();
  settle();
  EXPECT_EQ(projects::total_of(view->task_totals(), api), 3600);
  EXPECT_EQ(rows().back(), "without 0");
}

// --- layout -----------------------------------------------------------------

TEST_F(ProjectsPage, TabsListActiveThenArchivedInTheDatabaseOrder) {
  const int64_t zeta = project("zeta");
  const int64_t alpha = project("Alpha");
  const int64_t old = project("old");
  const int64_t t1 = task(zeta, "one");
  const int64_t t2 = task(zeta, "two");
  const int64_t kept = task(old, "kept");
  // Archives the project "old"; the trailing true on the task update archives "two".
  ASSERT_TRUE(tracker->update_project(Project{old, "old", true}).ok());
  ASSERT_TRUE(tracker->update_task(Task{t2, zeta, "two", 0xbe0032, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  auto* tabs = find<kit::ToggleGroup>("projects-view");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->toggle(0)->text(), "Active");
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (2)");
  EXPECT_EQ(tabs->states(), (std::vector<bool>{true, false}));
  // Active tab: an archived task is left out, a project without tasks still has its add row, and
  // the new-project row ends the list; nothing is tracked without a task, so no such row.
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "project " + std::to_string(alpha), "add-task " + std::to_string(alpha),
                        "project " + std::to_string(zeta), "task " + std::to_string(t1),
                        "add-task " + std::to_string(zeta), "new-project 0"}));
  EXPECT_TRUE(shown("add-NewProject"));
  EXPECT_TRUE(shown(QString("add-drop-NewTask(%1)").arg(zeta)));
  EXPECT_TRUE(shown(QString("add-NewTask(%1)").arg(zeta)));
  EXPECT_FALSE(shown("projects-empty"));

  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_TRUE(view->show_archived());
  EXPECT_EQ(tabs->states(), (std::vector<bool>{false, true}));
  // Archived tab: the active project zeta shows only as a label row above its archived task, and
  // the archived project brings all its tasks, the active "kept" among them.
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "label " + std::to_string(zeta), "task " + std::to_string(t2),
                        "project " + std::to_string(old), "task " + std::to_string(kept)}));
  EXPECT_EQ(label_text(id("task-name", t2)), "two (archived)");
  EXPECT_FALSE(shown("add-NewProject"));
  EXPECT_TRUE(shown(id("project-label", zeta)));
  // An active task of an archived project can only be deleted.
  EXPECT_FALSE(shown(id("archive-task", kept)));
  EXPECT_TRUE(shown(id("delete-task", kept)));
  EXPECT_TRUE(shown(id("archive-task", t2)));
  // On this tab the archive buttons restore and say so in their tips.
  EXPECT_EQ(find(id("archive-task", t2))->toolTip(), "Restore");
  EXPECT_EQ(find(id("archive-project", old))->toolTip(), "Restore");

  // The tab already shown changes nothing.
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_TRUE(view->show_archived());
}

TEST_F(ProjectsPage, EmptyStatesOfBothTabs) {
  ASSERT_TRUE(tracker->add_entry("loose", std::nullopt, now - 900, now).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_TRUE(shown("projects-empty"));
  EXPECT_EQ(label_text("projects-empty-title"), "No projects yet");
  EXPECT_EQ(label_text("projects-empty-text"), "Add a project, then the tasks you track time on.");
  EXPECT_TRUE(shown("projects"));
  // With no projects the list still shows the new-project row and the row for time without a task,
  // under the empty state.
  EXPECT_EQ(rows(), (std::vector<std::string>{"new-project 0", "without 0"}));

  auto* tabs = find<kit::ToggleGroup>("projects-view");
  // The count in the tab counts archived projects and tasks; none here.
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (0)");
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(label_text("projects-empty-title"), "Nothing archived");
  // An empty Archived tab hides the list altogether.
  EXPECT_FALSE(shown("projects"));
}

TEST_F(ProjectsPage, TheEmptyStateIconFollowsTheTabAndTheTheme) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  QLabel* icon = nullptr;
  for (QLabel* l : find("projects-empty")->findChildren<QLabel*>())
    if (l->objectName().isEmpty()) icon = l;
  ASSERT_NE(icon, nullptr);
  auto shows = [&](const char* path) {
    // Renders the expected icon at two rem in the current palette's muted colour and at pixel
    // ratio 1, in the same format as the label's pixmap, so the images compare pixel by pixel.
    const QSize size(kit::rem(2), kit::rem(2));
    const QImage want = kit::render_icon(path, kit::palette().muted_foreground, size, 1.0)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == want;
  };
  EXPECT_TRUE(shows("icons/folder.svg"));
  // The icon is rendered again in the new theme's colour.
  kit::Theme::instance().apply(kit::ThemeChoice::Dark);
  settle();
  EXPECT_TRUE(shows("icons/folder.svg"));
  // The Archived tab's empty state shows another icon.
  QTest::mouseClick(find<kit::ToggleGroup>("projects-view")->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_TRUE(shows("icons/archive.svg"));
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
  settle();
  EXPECT_TRUE(shows("icons/archive.svg"));
}

TEST_F(ProjectsPage, ALanguageChangeSetsEveryTextAgain) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  const int64_t old = task(work, "old");
  // Archived, so the Archived tab's count is 1 and its name gets the translated suffix.
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  ASSERT_TRUE(tracker->add_entry("a", std::nullopt, now - 600, now).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto time_of = [&](const QString& part) {
    return find(part)->parentWidget()->findChild<projects::TimeLabel*>()->text();
  };
  // A task with no entries shows zero minutes.
  EXPECT_EQ(time_of(id("task-drop", api)), "0m");

  apply_language(Language::De);
  tracker->notify();  // as a saved setting does
  settle();
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  EXPECT_EQ(tabs->toggle(0)->text(), "Aktiv");
  // The tab label, the time format, the tips and the button labels all follow the new language.
  EXPECT_EQ(tabs->toggle(1)->text(), "Archiviert (1)");
  EXPECT_EQ(time_of(id("task-drop", api)), "0 min");
  EXPECT_EQ(find(id("archive-task", api))->toolTip(), "Archivieren");
  EXPECT_EQ(label_text("projects-without-task"), "Ohne Aufgabe");
  EXPECT_EQ(find<kit::Button>(QString("add-NewTask(%1)").arg(work))->label(),
            "Aufgabe hinzuf\u00fcgen");
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(label_text(id("task-name", old)), "old (archiviert)");
}

TEST_F(ProjectsPage, UserNamesShowAsTyped) {
  // Names with markup and ampersands, to check that they are shown as text and never interpreted.
  const int64_t rd = project("R&D <b>x</b>");
  const int64_t t = task(rd, "&Fix <i>it</i>");
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* name = find<QLabel>(id("project-name", rd));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), "R&D <b>x</b>");
  // Plain text format, so the markup shows literally in the labels.
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  EXPECT_EQ(find<QLabel>(id("task-name", t))->textFormat(), Qt::PlainText);
  click(id("delete-project", rd));
  kit::Dialog* dialog = root->topmost();
  ASSERT_TRUE(dialog);
  // The dialog's title also keeps the name as typed.
  EXPECT_EQ(dialog->title_label()->text(), "Delete R&D <b>x</b>?");
  EXPECT_EQ(dialog->title_label()->textFormat(), Qt::PlainText);
  // Closes the dialog without answering, leaving the project.
  root->close_topmost();
}

// --- naming -----------------------------------------------------------------

TEST_F(ProjectsPage, EnterOnANewProjectNamesItsFirstTaskThenTheNext) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  click("add-NewProject");
  // The page names a new project; the new-project row gives way to the input.
  ASSERT_EQ(view->name_target(), NameTarget::new_project());
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(input()->placeholderText(), "Project name");
  EXPECT_FALSE(shown("add-NewProject"));
  // The surrounding spaces are trimmed before the project is written.
  type("  Work ");
  key(Qt::Key_Return);
  ASSERT_EQ(tracker->projects.size(), 1u);
  const int64_t work = tracker->projects[0].id;
  EXPECT_EQ(tracker->projects[0].name, "Work");
  // After the project is written the naming moves on to its first task, in the project's add row.
  ASSERT_EQ(view->name_target(), NameTarget::new_task(work));
  EXPECT_EQ(input()->text(), "");
  EXPECT_EQ(input()->placeholderText(), "Task name");
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(input()->parentWidget()->objectName(), QString("add-drop-NewTask(%1)").arg(work));

  type("Mail");
  key(Qt::Key_Return);
  ASSERT_EQ(task_names(work), (std::vector<std::string>{"Mail"}));
  // The first new task gets 0xbe0032 and the next 0xe25822; the colours are not typed.
  EXPECT_EQ(tracker->tasks[0].color, 0xbe0032u);
  EXPECT_EQ(view->name_target(), NameTarget::new_task(work));
  type("Calls");
  // The keypad's Enter commits like Return.
  key(Qt::Key_Enter);
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"Mail", "Calls"}));
  EXPECT_EQ(tracker->tasks[1].color, 0xe25822u);

  const uint64_t revision = tracker->revision;
  // Return on an empty input closes the naming without a write, a toast or a revision.
  key(Qt::Key_Return);  // empty: closes
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_FALSE(input()->isVisibleTo(view));
  EXPECT_TRUE(shown(QString("add-NewTask(%1)").arg(work)));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ProjectsPage, LeavingTheInputSavesAndCloses) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  click("add-NewProject");
  type("Home");
  // Leaving the input writes the typed name and closes the naming.
  click_away();
  ASSERT_EQ(tracker->projects.size(), 1u);
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_FALSE(input()->isVisibleTo(view));
}

TEST_F(ProjectsPage, RenamesWriteOnlyAChangedName) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  ASSERT_NO_FATAL_FAILURE(show_page());

  struct Case {
    const char* typed;
    bool writes;
    const char* after;
  } cases[] = {
      {"api", false, "api"}, {"   ", false, "api"}, {"", false, "api"}, {" API ", true, "API"}};
  for (const Case& c : cases) {
    click(id("task-name", api));
    ASSERT_EQ(view->name_target(), NameTarget::task(api)) << c.typed;
    EXPECT_EQ(input()->placeholderText(), "Name");
    input()->selectAll();
    // Backspace clears the selected prefilled name, so only the case's text is in the input.
    QTest::keyClick(input(), Qt::Key_Backspace);
    type(c.typed);
    const uint64_t revision = tracker->revision;
    key(Qt::Key_Return);
    // Whether the revision moved tells whether a write happened.
    EXPECT_EQ(tracker->revision != revision, c.writes) << c.typed;
    EXPECT_EQ(task_of(api)->name, c.after) << c.typed;
    EXPECT_EQ(view->name_target(), std::nullopt) << c.typed;
    EXPECT_EQ(label_text(id("task-name", api)), c.after) << c.typed;
  }
  // Enter leaves the focus on the name it edited.
  EXPECT_TRUE(find(id("task-name", api))->hasFocus());

  click(id("project-name", work));
  // A rename opens prefilled with the current name.
  EXPECT_EQ(input()->text(), "Work");
  input()->selectAll();
  type("Office");
  key(Qt::Key_Return);
  EXPECT_EQ(project_of(work)->name, "Office");
  EXPECT_EQ(label_text(id("project-name", work)), "Office");
}

TEST_F(ProjectsPage, AUsedNameStaysAfterEnterAndClosesOnLeaving) {
  const int64_t work = project("Work");
  task(work, "api");
  const int64_t docs = task(work, "docs");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(id("task-name", docs));
  input()->selectAll();
  // "API" clashes with "api", so names count as used regardless of case.
  type("API");
  key(Qt::Key_Return);
  EXPECT_EQ(toasts(), QStringList{"That name is already used"});
  // After the refused Enter, the naming stays open with the typed text and the focus, and nothing
  // is written.
  EXPECT_EQ(view->name_target(), NameTarget::task(docs));
  EXPECT_EQ(input()->text(), "API");
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(task_of(docs)->name, "docs");

  click_away();
  // Leaving the input tries the write once more, shows a second toast and then closes without
  // writing.
  EXPECT_EQ(toasts().size(), 2u);
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_EQ(task_of(docs)->name, "docs");
}

TEST_F(ProjectsPage, AnotherNameClickedSavesTheFirstAndEscapeKeepsTheOldName) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  const int64_t docs = task(work, "docs");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(id("task-name", api));
  input()->selectAll();
  type("rest");
  // A click on another name commits the first rename and opens the second, prefilled.
  click(id("task-name", docs));
  EXPECT_EQ(task_of(api)->name, "rest");
  EXPECT_EQ(view->name_target(), NameTarget::task(docs));
  EXPECT_EQ(input()->text(), "docs");
  EXPECT_TRUE(input()->hasFocus());

  input()->selectAll();
  type("manual");
  const uint64_t revision = tracker->revision;
  // Escape closes without a write and leaves the old name.
  key(Qt::Key_Escape);
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_EQ(task_of(docs)->name, "docs");
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_EQ(label_text(id("task-name", docs)), "docs");
}

TEST_F(ProjectsPage, ATabSwitchAbandonsTheNaming) {
  const int64_t work = project("Work");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(id("project-name", work));
  input()->selectAll();
  type("Changed");
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  // A tab switch drops the typed name unwritten, unlike leaving the input by clicking the list.
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_EQ(project_of(work)->name, "Work");
  QTest::mouseClick(tabs->toggle(0), Qt::LeftButton);
  settle();
  // Back on the Active tab the naming is not reopened.
  EXPECT_FALSE(input()->isVisibleTo(view));
  EXPECT_EQ(label_text(id("project-name", work)), "Work");
}

TEST_F(ProjectsPage, ANewTaskOfAProjectDeletedMeanwhileClosesTheNamingQuietly) {
  const int64_t work = project("Work");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(QString("add-NewTask(%1)").arg(work));
  type("Mail");
  // Deleted elsewhere while the name is typed.
  ASSERT_TRUE(tracker->delete_project(work).ok());
  settle();
  // The Return commits to a project that is gone: the page closes the naming without a task or a
  // toast.
  key(Qt::Key_Return);
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_TRUE(tracker->tasks.empty());
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ProjectsPage, ATickKeepsTheRowsTheInputAndItsText) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  ASSERT_TRUE(tracker->start_entry("running", api).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  QWidget* row_before = find(id("task-drop", api));
  click(id("task-name", api));
  input()->selectAll();
  type("ap");
  input()->setCursorPosition(1);
  tick(1);
  tick(1);
  // The same row widget before and after the ticks: ticks redraw and do not rebuild rows, so the
  // input keeps its text, cursor and focus.
  EXPECT_EQ(find(id("task-drop", api)), row_before);
  EXPECT_EQ(input()->text(), "ap");
  EXPECT_EQ(input()->cursorPosition(), 1);
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(view->name_target(), NameTarget::task(api));
}

// --- colours ----------------------------------------------------------------

TEST_F(ProjectsPage, ASwatchPickWritesAndClosesAlsoForArchivedTasks) {
  const int64_t work = project("Work");
  // The third argument sets the task's colour.
  const int64_t api = task(work, "api", 0xf99379);
  const int64_t old = task(work, "old", 0x123456);
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  click(id("dot", api));
  auto* picker = find<projects::ColorPicker>(id("colour", api));
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->is_open());
  std::vector<uint32_t> marked;
  for (auto* s : picker->findChildren<projects::Swatch*>())
    if (s->current()) marked.push_back(s->color());
  EXPECT_EQ(marked, (std::vector<uint32_t>{0xf99379}));
  // The palette has 22 swatches.
  EXPECT_EQ(picker->findChildren<projects::Swatch*>().size(), 22u);
  tick(1);  // the popover survives a redraw
  EXPECT_TRUE(picker->is_open());

  // A QPointer, since the pick may delete the popup as well as close it; the check below accepts
  // either.
  QPointer<projects::ColorPicker> alive(picker);
  QTest::mouseClick(picker->findChild<QWidget*>(QString("swatch-%1").arg(0x008856)),
                    Qt::LeftButton);
  settle();
  EXPECT_EQ(task_of(api)->color, 0x008856u);
  EXPECT_TRUE(!alive || !alive->is_open());

  // The colour already set is written again.
  click(id("dot", api));
  const uint64_t revision = tracker->revision;
  QTest::mouseClick(
      find(id("colour", api))->findChild<QWidget*>(QString("swatch-%1").arg(0x008856)),
      Qt::LeftButton);
  settle();
  // Picking the colour already set still writes, unlike a rename to the same name.
  EXPECT_GT(tracker->revision, revision);

  // Archived: from the Archived tab; its colour is outside the palette.
  QTest::mouseClick(find<kit::ToggleGroup>("projects-view")->toggle(1), Qt::LeftButton);
  settle();
  click(id("dot", old));
  auto* archived = find<projects::ColorPicker>(id("colour", old));
  ASSERT_TRUE(archived);
  // The archived task's colour is not one of the swatches, so none is marked current.
  for (auto* s : archived->findChildren<projects::Swatch*>()) EXPECT_FALSE(s->current());
  QTest::mouseClick(archived->findChild<QWidget*>(QString("swatch-%1").arg(0x222222)),
                    Qt::LeftButton);
  settle();
  EXPECT_EQ(task_of(old)->color, 0x222222u);
  // The colour changes and the task stays archived.
  EXPECT_TRUE(task_of(old)->archived);
}

// --- archive, restore, delete -------------------------------------------------

TEST_F(ProjectsPage, ArchiveAndRestoreFlipOnlyTheirOwnRow) {
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  const int64_t c = task(work, "c");
  ASSERT_NO_FATAL_FAILURE(show_page());

  // Archiving hides the task from the Active tab and raises the Archived tab's count.
  click(id("archive-task", b));
  EXPECT_TRUE(task_of(b)->archived);
  EXPECT_FALSE(shown(id("task-name", b)));
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (1)");
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  // The active project shows as a label row above its archived task.
  EXPECT_EQ(rows(), (std::vector<std::string>{"label " + std::to_string(work),
                                              "task " + std::to_string(b)}));
  click(id("archive-task", b));  // restore
  EXPECT_FALSE(task_of(b)->archived);
  QTest::mouseClick(tabs->toggle(0), Qt::LeftButton);
  settle();
  // Restored, b is back in its place between a and c.
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"a", "b", "c"}));

  // A project goes with its tasks; restoring it brings back the ones that
  // were active before.
  click(id("archive-task", c));
  click(id("archive-project", work));
  EXPECT_TRUE(project_of(work)->archived);
  // Archiving the project leaves its tasks' own flags alone.
  EXPECT_FALSE(task_of(a)->archived);
  // The only project archived, the Active tab is empty.
  EXPECT_TRUE(shown("projects-empty"));
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (1)");
  // The archived project's header and its three tasks.
  EXPECT_EQ(rows().size(), 4u);
  click(id("archive-project", work));
  EXPECT_FALSE(project_of(work)->archived);
  // Restoring the project leaves c archived and a active.
  EXPECT_TRUE(task_of(c)->archived);
  EXPECT_FALSE(task_of(a)->archived);
}

TEST_F(ProjectsPage, DeletesAskFirstAndKeepTheEntriesWithoutATask) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  const int64_t docs = task(work, "docs");
  // A finished half hour on api, and an entry running on docs.
  ASSERT_TRUE(tracker->add_entry("a", api, now - 3600, now - 1800).ok());
  ASSERT_TRUE(tracker->start_entry("running", docs).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  click(id("delete-task", api));
  kit::Dialog* dialog = root->topmost();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title_label()->text(), "Delete api?");
  EXPECT_EQ(dialog->findChild<QLabel*>("dialog-description")->text(),
            "Its time entries are kept, without a task. This cannot be undone.");
  EXPECT_EQ(dialog->ok_button()->label(), "Delete");
  EXPECT_EQ(dialog->ok_button()->variant(), kit::Variant::Danger);
  EXPECT_EQ(dialog->cancel_button()->label(), "Cancel");
  // Cancel closes the dialog and deletes nothing.
  dialog->cancel_button()->click();
  settle();
  EXPECT_TRUE(task_of(api));

  click(id("delete-task", api));
  root->topmost()->press_ok();
  settle();
  EXPECT_FALSE(task_of(api));
  EXPECT_EQ(root->topmost(), nullptr);
  // The deleted task's entry is kept without a task, so the untasked row appears.
  EXPECT_EQ(rows().back(), "without 0");

  // The running entry keeps running, without its task.
  click(id("delete-project", work));
  dialog = root->topmost();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title_label()->text(), "Delete Work?");
  EXPECT_EQ(dialog->findChild<QLabel*>("dialog-description")->text(),
            "Its tasks are deleted too. Their time entries are kept, without a task. This "
            "cannot be undone.");
  // Deleting the project deletes docs with it while its entry is running.
  dialog->press_ok();
  settle();
  EXPECT_TRUE(tracker->projects.empty());
  EXPECT_TRUE(tracker->tasks.empty());
  ASSERT_TRUE(tracker->running);
  EXPECT_EQ(tracker->running->task_id, std::nullopt);
  EXPECT_EQ(tracker->running->description, "running");
  EXPECT_TRUE(toasts().empty());
}

// --- drag and drop ----------------------------------------------------------

TEST_F(ProjectsPage, DropsReorderAndMoveTasksWhereTheLineShows) {
  const int64_t work = project("Work");
  const int64_t home = project("Home");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  const int64_t c = task(work, "c");
  const int64_t h = task(home, "h");
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_TRUE(find<projects::Grip>(id("grip", a))->draggable());

  // Dragging b; the mime data lives for the whole sequence below.
  std::unique_ptr<QMimeData> mime(projects::task_mime_data({b, "b"}));
  drag_enter(mime.get(), at_part(id("task-drop", a), 0.25));
  EXPECT_TRUE(view->drag_in_progress());
  // The upper quarter of a's row marks a: the drop goes before a.
  EXPECT_EQ(marked(), (std::vector<QString>{id("task-drop", a)}));
  // The lower half marks the next task's row; the last one's marks the add row.
  drag_move(mime.get(), at_part(id("task-drop", b), 0.75));
  // The lower half of b marks the row after it, c.
  EXPECT_EQ(marked(), (std::vector<QString>{id("task-drop", c)}));
  drag_move(mime.get(), at_part(id("task-drop", c), 0.75));
  EXPECT_EQ(marked(), (std::vector<QString>{QString("add-drop-NewTask(%1)").arg(work)}));
  // A header marks its first task; the time column is no zone.
  drag_move(mime.get(), at_part(id("project-drop", work), 0.9));
  EXPECT_EQ(marked(), (std::vector<QString>{id("task-drop", a)}));
  // The drop target pairs the project with the task to insert before.
  EXPECT_EQ(view->drop_target(), (DropTarget{work, a}));
  drag_leave();
  // Leaving the list clears the line and the target.
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(view->drop_target(), std::nullopt);

  drag_enter(mime.get(), at_part(id("task-drop", a), 0.25));
  drop(mime.get(), at_part(id("task-drop", a), 0.25));
  // Dropped before a, b moves up to first place.
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(marked().empty());

  // The add row puts the task at the end of its project.
  drag_drop(b, QString("add-drop-NewTask(%1)").arg(work), 0.5);
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"a", "c", "b"}));
  drag_drop(a, id("task-drop", a), 0.25);  // onto itself
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"a", "c", "b"}));
  // Onto another project's header: before its first listed task.
  drag_drop(c, id("project-drop", home), 0.5);
  EXPECT_EQ(task_names(home), (std::vector<std::string>{"c", "h"}));
  EXPECT_EQ(task_of(c)->project_id, home);
  (void)h;
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ProjectsPage, AMoveOntoAUsedNameFailsWithOneNotification) {
  const int64_t work = project("Work");
  const int64_t home = project("Home");
  const int64_t api = task(work, "api");
  const int64_t other = task(home, "API");
  // The clashing task is archived and in the other project, yet the move is still refused.
  ASSERT_TRUE(tracker->update_task(Task{other, home, "API", 0xbe0032, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  drag_drop(api, QString("add-drop-NewTask(%1)").arg(home), 0.5);
  EXPECT_EQ(toasts(), QStringList{"That name is already used"});
  // The task stays in its project.
  EXPECT_EQ(task_of(api)->project_id, work);
}

TEST_F(ProjectsPage, DragsOfOtherKindsAreRefused) {
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  task(work, "b");
  ASSERT_NO_FATAL_FAILURE(show_page());
  QMimeData text;
  text.setText("a");
  // Plain text is not a task drag, so no drag starts.
  drag_enter(&text, at_part(id("task-drop", a), 0.25));
  EXPECT_FALSE(view->drag_in_progress());
  QMimeData foreign;
  foreign.setData(projects::kTaskMimeType, "1\n1\nb");  // another process
  // Data of the task type that the page did not create is refused too, leaving no drop target.
  drag_enter(&foreign, at_part(id("task-drop", a), 0.25));
  EXPECT_FALSE(view->drag_in_progress());
  EXPECT_EQ(view->drop_target(), std::nullopt);

  // Archived tasks and tasks of archived projects have no grip.
  ASSERT_TRUE(tracker->update_project(Project{work, "Work", true}).ok());
  settle();
  QTest::mouseClick(find<kit::ToggleGroup>("projects-view")->toggle(1), Qt::LeftButton);
  settle();
  // The grip is still shown, so the row keeps its layout, but it no longer drags.
  EXPECT_FALSE(find<projects::Grip>(id("grip", a))->draggable());
  EXPECT_TRUE(find<projects::Grip>(id("grip", a))->isVisibleTo(view));
}

// The grip shows the grip icon in the muted colour of the theme in force,
// also after the theme changed.
TEST(Grip, PaintsTheMutedIconOfTheCurrentTheme) {
  projects::Grip grip;
  grip.set_draggable(true);
  auto painted = [&] {
    // Renders the grip alone, outside any window, over a transparent image.
    QImage image(grip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    grip.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  };
  auto expected = [&] {
    // The icon as expected: the grip icon in the current palette's muted colour, at the grip's
    // size and pixel ratio 1.
    return kit::render_icon("icons/grip-vertical.svg", kit::palette().muted_foreground, grip.size(),
                            1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
  const QImage light = painted();
  EXPECT_EQ(light, expected());
  kit::Theme::instance().apply(kit::ThemeChoice::Dark);
  const QImage dark = painted();
  EXPECT_EQ(dark, expected());
  // The themes' muted colours differ, so the images differ too.
  EXPECT_NE(dark, light);
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
  // Back in the light theme the grip paints as it first did.
  EXPECT_EQ(painted(), light);
  grip.set_draggable(false);
  QImage empty(grip.size(), QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  // A grip that does not drag paints nothing.
  EXPECT_EQ(painted(), empty);
}

TEST_F(ProjectsPage, TheTimeHeadingStandsOverTheTimesWhenTheListScrolls) {
  const int64_t work = project("Work");
  // Thirty tasks, enough to make the list scroll.
  for (int i = 0; i < 30; ++i) task(work, "task " + std::to_string(i));
  ASSERT_NO_FATAL_FAILURE(show_page());
  ASSERT_GT(find<QScrollArea>("projects")->verticalScrollBar()->maximum(), 0);
  QLabel* heading = nullptr;
  for (QLabel* l : view->findChildren<QLabel*>())
    if (l->text() == "Time" && !qobject_cast<projects::TimeLabel*>(l)) heading = l;
  ASSERT_NE(heading, nullptr);
  auto* time = view->findChild<projects::TimeLabel*>();
  ASSERT_NE(time, nullptr);
  auto right = [this](QWidget* w) { return w->mapTo(view, QPoint(w->width(), 0)).x(); };
  // Right edges are compared in the page's coordinates, so a scroll bar taking room inside the
  // list would show as a mismatch.
  EXPECT_EQ(right(heading), right(time));
}

TEST_F(ProjectsPage, LongListsBuildTheRowsInSightAndTabReachesTheOthers) {
  const int64_t work = project("Work");
  std::vector<int64_t> ids;
  // Eighty tasks, more than one screen of rows.
  for (int i = 0; i < 80; ++i) ids.push_back(task(work, "task " + std::to_string(i)));
  ASSERT_NO_FATAL_FAILURE(show_page());
  size_t built = 0;
  while (built < ids.size() && by_id(id("task-name", ids[built]))) ++built;
  ASSERT_GT(built, 10u);
  // Some rows are built but not all: only those in sight or near it.
  ASSERT_LT(built, ids.size());
  for (size_t i = built; i < ids.size(); ++i) EXPECT_FALSE(by_id(id("task-name", ids[i])));

  // Tab from the last built row goes on to the next one, which is built for it.
  QWidget* last = find(id("task-name", ids[built - 1]));
  last->setFocus();
  QTest::keyClick(last, Qt::Key_Tab);
  // Tab runs through a row's controls: from the name to its archive button.
  EXPECT_EQ(QApplication::focusWidget(), find(id("archive-task", ids[built - 1])));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Two more Tabs pass the delete button and reach the next row's colour button, built for the
  // focus.
  ASSERT_TRUE(find(id("dot", ids[built])));
  EXPECT_EQ(QApplication::focusWidget(), find(id("dot", ids[built])));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  // Backtab goes back to the previous row's last control.
  EXPECT_EQ(QApplication::focusWidget(), find(id("delete-task", ids[built - 1])));

  // Scrolled to the end, the last rows are there; a rename far down works.
  auto* area = find<QScrollArea>("projects");
  // Scrolled to the end, the last rows are built.
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  settle();
  ASSERT_TRUE(shown(id("task-name", ids.back())));
  QWidget* name = find(id("task-name", ids.back()));
  name->setFocus();
  // Return on a focused name opens its rename, like a click.
  QTest::keyClick(name, Qt::Key_Return);
  settle();
  EXPECT_EQ(view->name_target(), NameTarget::task(ids.back()));
  type(" b");
  key(Qt::Key_Return);
  // The prefilled text keeps the cursor at its end, so the typed text is appended.
  EXPECT_EQ(task_of(ids.back())->name, "task 79 b");
}

// --- keyboard, focus and screen readers ---------------------------------------

TEST_F(ProjectsPage, ArchiveAndRestoreKeepTheFocusOnTheNextRowOfTheList) {
  const int64_t home = project("Home");
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  const int64_t c = task(work, "c");
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* tabs = find<kit::ToggleGroup>("projects-view");

  // Active tab. The mouse: the next row's button of the same kind.
  click(id("archive-task", a));
  ASSERT_TRUE(task_of(a)->archived);
  // After a mouse archive, the focus goes to the same button of the row that moves up.
  EXPECT_EQ(test::focused_id(), id("archive-task", b));
  // The keyboard; after the last task comes its project's add row.
  find(id("archive-task", c))->setFocus(Qt::TabFocusReason);
  // The same by the keyboard; c is the last active task, so the focus goes to the add row.
  press_space();
  ASSERT_TRUE(task_of(c)->archived);
  EXPECT_EQ(test::focused_id(), QString("add-NewTask(%1)").arg(work));
  // A project goes with its rows: the next project's header.
  click(id("archive-project", home));
  ASSERT_TRUE(project_of(home)->archived);
  // Home's rows all go, so the focus goes to the next project's archive button.
  EXPECT_EQ(test::focused_id(), id("archive-project", work));

  // Archived tab: Work's label, a, c; then the archived Home.
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  click(id("archive-task", a));
  ASSERT_FALSE(task_of(a)->archived);
  // Restoring a on the Archived tab hands the focus to c, the next archived row.
  EXPECT_EQ(test::focused_id(), id("archive-task", c));
  // Work's label goes with its last archived task.
  press_space();
  ASSERT_FALSE(task_of(c)->archived);
  // c was Work's last archived task, so its label row goes too, and the focus skips to Home's
  // header.
  EXPECT_EQ(test::focused_id(), id("archive-project", home));
  // Nothing left to list: the tabs.
  press_space();
  ASSERT_FALSE(project_of(home)->archived);
  // The tab is empty now, so the focus goes to the Archived tab's button.
  EXPECT_EQ(QApplication::focusWidget(), tabs->toggle(1));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ProjectsPage, TheFocusMovingWhileThePageGoesIsLeftAlone) {
  // The page is deleted with the focus on a row; the first child of the list
  // to go hands it to another row when the page is only a QWidget (the
  // sanitizer build reports a call on it).
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  ASSERT_NO_FATAL_FAILURE(show_page());
  QWidget* rows = find("projects-rows");
  // A helper child of the list that, when deleted, hands the focus to b's archive button.
  auto* mover = new test::HandsFocusOn(find(id("archive-task", b)), rows);
  // Lowered to the front of the list's children, so it is the first deleted.
  mover->lower();  // the first of the list's children to be deleted
  ASSERT_EQ(rows->children().front(), mover);
  find(id("archive-task", a))->setFocus(Qt::TabFocusReason);
  QStringList moves;
  // Records every focus change; the window is the connection's context, so the connection lasts
  // while the window does.
  QObject::connect(qApp, &QApplication::focusChanged, window.get(), [&](QWidget*, QWidget* now) {
    moves << (now ? now->objectName() : QStringLiteral("none"));
  });
  delete view;
  view = nullptr;
  // Only the helper's hand-off and then no focus: the page moves the focus nowhere else while it
  // is deleted.
  EXPECT_EQ(moves, QStringList({id("archive-task", b), "none"}));
}

TEST_F(ProjectsPage, ScreenReadersReadTheTabsAsTabsAndTheShownOneAsSelected) {
  const int64_t work = project("Work");
  const int64_t old = task(work, "old");
  // One archived task, so the second tab reads "Archived (1)".
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  // Checks the roles and states a screen reader gets for the tabs with the given tab shown.
  auto expect_shown = [&](int shown, const char* when) {
    SCOPED_TRACE(when);
    settle();
    ASSERT_EQ(view->show_archived(), shown == 1);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabs);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    for (int i = 0; i < 2; ++i) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tabs->toggle(i));
      ASSERT_TRUE(a);
      EXPECT_EQ(a->role(), QAccessible::PageTab) << i;
      EXPECT_EQ(a->text(QAccessible::Name), i == 0 ? "Active" : "Archived (1)");
      EXPECT_TRUE(a->state().selectable) << i;
      // Only the shown tab is selected; the tabs are not checkable buttons to a reader.
      EXPECT_EQ(bool(a->state().selected), i == shown) << i;
      EXPECT_FALSE(a->state().checkable) << i;
    }
  };
  ASSERT_NO_FATAL_FAILURE(expect_shown(0, "shown"));
  // Records accessibility events from here on.
  test::AccessEvents events;
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(expect_shown(1, "clicked"));
  // A reader hears of the change: the state alone is read only when asked.
  auto selections = [&events] {
    std::vector<std::pair<QObject*, QAccessible::Event>> out;
    for (const test::AccessEvents::Heard& h : events.heard())
      if (h.type == QAccessible::Selection || h.type == QAccessible::SelectionRemove)
        out.emplace_back(h.object.data(), h.type);
    return out;
  };
  // One deselection on Active then one selection on Archived, in that order.
  EXPECT_EQ(selections(), (std::vector<std::pair<QObject*, QAccessible::Event>>{
                              {tabs->toggle(0), QAccessible::SelectionRemove},
                              {tabs->toggle(1), QAccessible::Selection}}));
  events.clear();
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(expect_shown(1, "clicked again"));
  // A click on the shown tab sends no events.
  EXPECT_TRUE(selections().empty()) << "nothing changed";
  tabs->toggle(0)->setFocus(Qt::TabFocusReason);
  press_space();
  ASSERT_NO_FATAL_FAILURE(expect_shown(0, "by the keyboard"));
  QAccessibleInterface* archived = QAccessible::queryAccessibleInterface(tabs->toggle(1));
  ASSERT_TRUE(archived && archived->actionInterface());
  // The reader's press action switches tabs like a click.
  archived->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_NO_FATAL_FAILURE(expect_shown(1, "by the reader's action"));
}

TEST_F(ProjectsPage, ATabClickedWhileTheFocusIsInTheListKeepsItOnThatTabUnringed) {
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  const int64_t c = task(work, "c");
  // c archived, so the Archived tab has a row to restore.
  ASSERT_TRUE(tracker->update_task(Task{c, work, "c", 0, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  // Where the focus is after a tab was clicked: on that tab, with no ring,
  // and Space there leaves the page as it is.
  auto expect_on_tab = [&](int tab) {
    settle();
    ASSERT_EQ(view->show_archived(), tab == 1);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, tabs->toggle(tab)) << test::focused_id().toStdString();
    // A focus the mouse brought draws no ring.
    EXPECT_FALSE(kit::keyboard_focus(focus));
    press_space();
    EXPECT_EQ(view->show_archived(), tab == 1);
    EXPECT_EQ(QApplication::focusWidget(), tabs->toggle(tab));
  };

  // Archived with the mouse: the focus went to the next row's button.
  click(id("archive-task", a));
  ASSERT_EQ(test::focused_id(), id("archive-task", b));
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  // The focus leaves the list's button for the clicked tab.
  ASSERT_NO_FATAL_FAILURE(expect_on_tab(1));

  // Restored there, then back to the other tab.
  click(id("archive-task", a));
  ASSERT_FALSE(task_of(a)->archived);
  // After the restore, c is the next archived row, so it takes the focus.
  ASSERT_EQ(test::focused_id(), id("archive-task", c));
  QTest::mouseClick(tabs->toggle(0), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(expect_on_tab(0));

  // From a name clicked in the list, and from the name input.
  click(id("task-name", b));
  ASSERT_TRUE(input()->hasFocus());
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  // A tab click from the open input moves the focus to the tab, and the rename is dropped.
  ASSERT_NO_FATAL_FAILURE(expect_on_tab(1));
  EXPECT_EQ(task_of(b)->name, "b");
  // Focus given by the mouse reason also ends on the clicked tab.
  find(id("dot", c))->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(tabs->toggle(0), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(expect_on_tab(0));

  // The keyboard's switch rings the tab it stays on.
  tabs->toggle(1)->setFocus(Qt::TabFocusReason);
  press_space();
  ASSERT_TRUE(view->show_archived());
  EXPECT_EQ(QApplication::focusWidget(), tabs->toggle(1));
  // A keyboard focus keeps its ring.
  EXPECT_TRUE(kit::keyboard_focus(tabs->toggle(1)));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ProjectsPage, DeletesKeepTheFocusInTheListAndCancelGivesItBack) {
  const int64_t home = project("Home");
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  const int64_t c = task(work, "c");
  const int64_t old = project("Old");
  // Old is archived, so it is not on the Active tab.
  ASSERT_TRUE(tracker->update_project(Project{old, "Old", true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  // Opens the row's delete dialog with the mouse or with Space on the button.
  auto ask = [&](const QString& button, bool keyboard) -> kit::Dialog* {
    if (keyboard) {
      find(button)->setFocus(Qt::TabFocusReason);
      press_space();
    } else {
      click(button);
    }
    return root->topmost();
  };
  // Answers it the same way: its OK or Cancel button.
  auto answer = [&](kit::Dialog* dialog, bool ok, bool keyboard) {
    ASSERT_TRUE(dialog);
    kit::Button* button = ok ? dialog->ok_button() : dialog->cancel_button();
    if (keyboard) {
      button->setFocus(Qt::TabFocusReason);
      QTest::keyClick(button, Qt::Key_Space);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    settle();
    ASSERT_EQ(root->topmost(), nullptr);
    // The window manager activates the window again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settle();
  };

  // Cancel is tried both ways.
  for (const bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "mouse");
    // Cancel: back on the button the dialog came from.
    answer(ask(id("delete-task", b), keyboard), false, keyboard);
    EXPECT_TRUE(task_of(b));
    // Cancel gives the focus back to the button that opened the dialog.
    EXPECT_EQ(test::focused_id(), id("delete-task", b));
  }

  // Confirmed: the same button of the row that takes the deleted one's place,
  // framed when the keyboard answered.
  answer(ask(id("delete-task", a), false), true, false);
  ASSERT_FALSE(task_of(a));
  // The next row's delete button takes the focus, with no ring after a mouse answer.
  EXPECT_EQ(test::focused_id(), id("delete-task", b));
  EXPECT_FALSE(kit::keyboard_focus(QApplication::focusWidget()));
  answer(ask(id("delete-task", b), true), true, true);
  ASSERT_FALSE(task_of(b));
  EXPECT_EQ(test::focused_id(), id("delete-task", c));
  // Answered by the keyboard, the new focus is ringed.
  EXPECT_TRUE(kit::keyboard_focus(QApplication::focusWidget()));
  // The last task of its project: its add row has no such button, so the next
  // row that has one.
  answer(ask(id("delete-task", c), true), true, true);
  ASSERT_FALSE(task_of(c));
  EXPECT_EQ(test::focused_id(), QString("add-NewTask(%1)").arg(work));
  // The project's header row: what comes after its rows.
  answer(ask(id("delete-project", work), false), true, false);
  ASSERT_FALSE(project_of(work));
  // Home sorts before Work, and Old is archived, so after Work's rows comes the new-project row.
  EXPECT_EQ(test::focused_id(), "add-NewProject");

  // A failed delete leaves the row and gives the focus back to its button.
  {
    // A second connection to the same database file holds the write lock; with the page's busy
    // timeout cut to 20 ms, the delete fails fast.
    Connection other(db_path.string(), SQLite::OPEN_READWRITE);
    other.exec("BEGIN IMMEDIATE");
    db().setBusyTimeout(20);
    answer(ask(id("delete-project", home), true), true, true);
    ASSERT_TRUE(project_of(home));
    EXPECT_EQ(toasts().size(), 1u);
    // The failed delete keeps the row, shows one toast, and puts the focus back on its button.
    EXPECT_EQ(test::focused_id(), id("delete-project", home));
  }

  // The Archived tab: Old's rows are the last, so the rows above; then
  // nothing is left to list but the tabs.
  const int64_t kept = task(old, "kept");
  ASSERT_TRUE(tracker->update_task(Task{kept, old, "kept", 0x123456, true}).ok());
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  const int64_t gone = task(old, "gone");
  ASSERT_TRUE(tracker->update_task(Task{gone, old, "gone", 0x123456, true}).ok());
  settle();
  answer(ask(id("delete-task", gone), false), true, false);
  ASSERT_FALSE(task_of(gone));
  // gone is the last row, so the focus moves up to kept's button.
  EXPECT_EQ(test::focused_id(), id("delete-task", kept));
  answer(ask(id("delete-project", old), true), true, true);
  ASSERT_FALSE(project_of(old));
  // Nothing is left to list, so the focus goes to the tab button.
  EXPECT_EQ(QApplication::focusWidget(), tabs->toggle(1));
}

TEST_F(ProjectsPage, RowsThatTakeTheFocusScrollIntoSight) {
  // Each project lists its header, "one", "two" and its add row.
  std::vector<int64_t> ids;
  // Twelve projects, "Project b" to "Project m"; ids[0] is b.
  for (char c = 'b'; c <= 'm'; ++c) {
    const int64_t p = project(std::string("Project ") + c);
    task(p, "one");
    task(p, "two");
    ids.push_back(p);
  }
  ASSERT_NO_FATAL_FAILURE(show_page());
  ASSERT_GT(scroll_bar()->maximum(), 0);

  // Enter on a new task in the last add row in sight: the next input is a
  // row further down. Opening the input there scrolls nothing.
  const int64_t fifth = ids[5];
  // Projects take four rows each, so row 23 is the sixth project's add row; it is scrolled to the
  // bottom edge.
  scroll_to_bottom_edge(4 * 5 + 3);
  const int scrolled = scroll_bar()->value();
  click(QString("add-NewTask(%1)").arg(fifth));
  ASSERT_TRUE(in_sight(input()));
  // The add row is already in sight, so opening the input there scrolls nothing.
  EXPECT_EQ(scroll_bar()->value(), scrolled);
  type("three");
  key(Qt::Key_Return);
  ASSERT_EQ(task_names(fifth).size(), 3u);
  ASSERT_EQ(view->name_target(), NameTarget::new_task(fifth));
  // The third task pushes the add row one row down, below the edge, so the list scrolls to keep
  // the input in sight.
  EXPECT_TRUE(in_sight(input()));
  key(Qt::Key_Escape);

  // A new project named to the top of the list while its end is shown.
  scroll_bar()->setValue(scroll_bar()->maximum());
  settle();
  click("add-NewProject");
  type("Aardvark");
  key(Qt::Key_Return);
  // "Aardvark" sorts first, at the top, far from the end shown.
  ASSERT_EQ(tracker->projects.front().name, "Aardvark");
  EXPECT_EQ(view->name_target(), NameTarget::new_task(tracker->projects.front().id));
  EXPECT_TRUE(in_sight(input()));
  key(Qt::Key_Escape);

  // A rename that sorts the project to the end: its name keeps the focus.
  scroll_bar()->setValue(0);
  settle();
  click(id("project-name", ids[0]));
  input()->selectAll();
  type("Zulu");
  key(Qt::Key_Return);
  // "Zulu" sorts after every other project, so the row moves to the end, and the list follows its
  // name.
  ASSERT_EQ(project_of(ids[0])->name, "Zulu");
  EXPECT_EQ(test::focused_id(), id("project-name", ids[0]));
  EXPECT_TRUE(in_sight(find(id("project-name", ids[0]))));

  // A drop on the last header in sight puts the task below it.
  scroll_bar()->setValue(0);
  settle();
  // Aardvark's two rows, then Project c, d and e (its header is row 10).
  const int64_t target = ids[3];
  scroll_to_bottom_edge(10);
  ASSERT_TRUE(in_sight(find(id("project-drop", target))));
  const int64_t moved = tracker->tasks.back().id;  // a task of the last project
  drag_drop(moved, id("project-drop", target), 0.5);
  // The moved task lands first under that header, one row below the bottom edge.
  ASSERT_EQ(task_of(moved)->project_id, target);
  EXPECT_EQ(test::focused_id(), id("task-name", moved));
  // The focus moves to the moved task's name, scrolled into sight.
  EXPECT_TRUE(in_sight(find(id("task-name", moved))));
}

TEST_F(ProjectsPage, TabFromTheTabsGoesStraightToTheFirstRow) {
  const int64_t work = project("Work");
  task(work, "api");
  const int64_t old = task(work, "old");
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  QWidget* archived = tabs->toggle(1);

  archived->setFocus(Qt::TabFocusReason);
  QTest::keyClick(archived, Qt::Key_Tab);
  // Tab from the tabs reaches the first row's first control, the project's name.
  EXPECT_EQ(test::focused_id(), id("project-name", work));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), archived);

  // The Archived tab: the label row has no control, the task's colour is first.
  press_space();
  ASSERT_TRUE(view->show_archived());
  ASSERT_EQ(QApplication::focusWidget(), archived);
  QTest::keyClick(archived, Qt::Key_Tab);
  // On the Archived tab the first row is Work's label with no control, so Tab reaches the archived
  // task's colour button.
  EXPECT_EQ(test::focused_id(), id("dot", old));
}

TEST_F(ProjectsPage, TheColorPopupWorksWithTheKeyboard) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api", task_palette[7]);
  const int64_t odd = task(work, "odd", 0x123456);
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The steps below take five swatches to a row: 22 swatches fill rows of 5, 5, 5, 5 and 2, so the
  // last index is 21.
  ASSERT_EQ(projects::ColorPicker::columns(), 5);
  auto swatch = [](QWidget* picker, size_t index) -> QWidget* {
    return picker ? picker->findChild<QWidget*>(QString("swatch-%1").arg(task_palette[index]))
                  : nullptr;
  };

  // Opened from the keyboard, on the current colour.
  find(id("dot", api))->setFocus(Qt::TabFocusReason);
  press_space();
  QPointer<projects::ColorPicker> picker = find<projects::ColorPicker>(id("colour", api));
  ASSERT_TRUE(picker && picker->is_open());
  // Opened by the keyboard, the focus starts on the task's own colour, index 7.
  EXPECT_EQ(QApplication::focusWidget(), swatch(picker, 7));
  struct Step {
    Qt::Key key;
    size_t lands;
  } steps[] = {{Qt::Key_Right, 8}, {Qt::Key_Down, 13},  {Qt::Key_Left, 12}, {Qt::Key_Up, 7},
               {Qt::Key_Home, 0},  {Qt::Key_Left, 0},   {Qt::Key_Up, 0},    {Qt::Key_End, 21},
               {Qt::Key_Down, 21}, {Qt::Key_Right, 21}, {Qt::Key_Up, 16}};
  for (const Step& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(QApplication::focusWidget(), swatch(picker, step.lands))
        << "key " << step.key << " to " << step.lands;
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle();
  // Return picks the focused swatch, 16.
  EXPECT_EQ(task_of(api)->color, task_palette[16]);
  EXPECT_TRUE(!picker || !picker->is_open());
  // The focus returns to the colour button.
  EXPECT_EQ(test::focused_id(), id("dot", api)) << "back where the popup opened";

  // A colour outside the palette starts on the first swatch; Escape writes nothing.
  click(id("dot", odd));
  picker = find<projects::ColorPicker>(id("colour", odd));
  ASSERT_TRUE(picker);
  // A colour outside the palette has no current swatch, so the focus starts on the first.
  EXPECT_EQ(QApplication::focusWidget(), swatch(picker, 0));
  const uint64_t revision = tracker->revision;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  settle();
  EXPECT_TRUE(!picker || !picker->is_open());
  // Escape closes without writing.
  EXPECT_EQ(tracker->revision, revision);
  // Space picks.
  click(id("dot", odd));
  picker = find<projects::ColorPicker>(id("colour", odd));
  ASSERT_TRUE(picker);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  settle();
  // Down moves from index 0 to 5, and Space picks it.
  EXPECT_EQ(task_of(odd)->color, task_palette[5]);
}

TEST_F(ProjectsPage, AColourButtonReadsItsColourAsThePopupNamesIt) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api", task_palette[11]);
  const int64_t odd = task(work, "odd", 0x123456);
  ASSERT_NO_FATAL_FAILURE(show_page());
  // What a screen reader reads of a task's colour button: "name, description".
  auto reads = [&](int64_t task_id) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find(id("dot", task_id)));
    return a ? (a->text(QAccessible::Name) + ", " + a->text(QAccessible::Description)).toStdString()
             : std::string();
  };
  // The colour's name is read as the description, after the project and task names joined by the
  // separator.
  EXPECT_EQ(reads(api), "Colour, Blue, Work \u203A api");
  // Outside the palette, as the popup's swatches show colours in their tips.
  EXPECT_EQ(reads(odd), "Colour, #123456, Work \u203A odd");

  // The popup names the task's colour the same.
  click(id("dot", api));
  auto* picker = find<projects::ColorPicker>(id("colour", api));
  ASSERT_TRUE(picker);
  QWidget* current = picker->findChild<QWidget*>(QString("swatch-%1").arg(task_palette[11]));
  ASSERT_TRUE(current);
  // The button reads its colour the way the popup's swatch of that colour is named.
  EXPECT_EQ(
      "Colour, " +
          QAccessible::queryAccessibleInterface(current)->text(QAccessible::Name).toStdString() +
          ", Work \u203A api",
      reads(api));
  // A pick: the button reads the new colour.
  QTest::mouseClick(picker->findChild<QWidget*>(QString("swatch-%1").arg(task_palette[0])),
                    Qt::LeftButton);
  settle();
  ASSERT_EQ(task_of(api)->color, task_palette[0]);
  // After a pick the button reads the new colour.
  EXPECT_EQ(reads(api), "Colour, Red, Work \u203A api");

  apply_language(Language::De);
  tracker->notify();  // as a saved setting does
  settle();
  // The button's name and the colour's name both follow the language; the hex code does not
  // change.
  EXPECT_EQ(reads(api), "Farbe, Rot, Work \u203A api");
  EXPECT_EQ(reads(odd), "Farbe, #123456, Work \u203A odd");
}

TEST_F(ProjectsPage, TheColourControlsRingOnlyAFocusTheKeyboardBrought) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api", task_palette[7]);
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* dot = find<QAbstractButton>(id("dot", api));
  // The button's look with no focus, to compare against below.
  const QImage plain = dot->grab().toImage();
  auto current = [&]() -> QWidget* {
    auto* picker = find<projects::ColorPicker>(id("colour", api));
    return picker ? picker->findChild<QWidget*>(QString("swatch-%1").arg(task_palette[7]))
                  : nullptr;
  };

  // Opened and picked with the mouse: no ring on the swatch or on the dot.
  click(id("dot", api));
  QWidget* swatch = current();
  ASSERT_TRUE(swatch && swatch->hasFocus());
  // Opened by a click, the swatch has the focus but no ring.
  EXPECT_FALSE(kit::keyboard_focus(swatch));
  QTest::mouseClick(swatch, Qt::LeftButton);
  settle();
  ASSERT_EQ(test::focused_id(), id("dot", api));
  EXPECT_FALSE(kit::keyboard_focus(dot));
  // After a mouse pick the button has the focus and looks as before.
  EXPECT_EQ(dot->grab().toImage(), plain);

  // By the keyboard: both ringed.
  press_space();
  swatch = current();
  ASSERT_TRUE(swatch && swatch->hasFocus());
  EXPECT_TRUE(kit::keyboard_focus(swatch));
  press_space();
  ASSERT_EQ(test::focused_id(), id("dot", api));
  EXPECT_TRUE(kit::keyboard_focus(dot));
  // Picked by the keyboard, the button is ringed and so looks different.
  EXPECT_NE(dot->grab().toImage(), plain);
}

TEST_F(ProjectsPage, EveryControlHasANameInTheAccessibilityTree) {
  const int64_t work = project("Work");
  // A colour with a palette name, checked in the names below.
  const int64_t api = task(work, "api", 0xf2f3f4);
  const int64_t old = task(work, "old");
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  const int64_t gone = project("Gone");
  task(gone, "kept");
  ASSERT_TRUE(tracker->update_project(Project{gone, "Gone", true}).ok());
  // An entry without a task, so the untasked row appears too.
  ASSERT_TRUE(tracker->add_entry("loose", std::nullopt, now - 600, now).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  // A new task being named, and the colour popup open over it.
  click(QString("add-NewTask(%1)").arg(work));
  ASSERT_TRUE(input()->hasFocus());
  auto* dot = find<QAbstractButton>(id("dot", api));
  // A programmatic click opens the popup while the new-task naming stays open, as the next checks
  // require.
  dot->click();
  settle();
  auto* picker = find<projects::ColorPicker>(id("colour", api));
  ASSERT_TRUE(picker && picker->is_open());
  ASSERT_EQ(view->name_target(), NameTarget::new_task(work));

  Walk walk = walk_tree();
  // Nothing in sight that takes the focus lacks a name, the input and the popup included.
  EXPECT_EQ(walk.unnamed, std::vector<std::string>{});
  EXPECT_TRUE(walk.reached.count(input()));
  EXPECT_TRUE(walk.reached.count(picker)) << "the popup is in the tree";
  QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(picker);
  ASSERT_TRUE(popup && popup->parent());
  // The popup hangs below its colour button in the tree.
  EXPECT_EQ(popup->parent()->object(), dot);
  EXPECT_EQ(popup->text(QAccessible::Name), "Colour");
  const auto swatches = picker->findChildren<projects::Swatch*>();
  ASSERT_EQ(swatches.size(), 22u);
  for (projects::Swatch* s : swatches) EXPECT_TRUE(walk.reached.count(s)) << s->color();
  EXPECT_EQ(name_of(dot), "Colour");
  EXPECT_EQ(name_of(find(id("archive-task", api))), "Archive");
  EXPECT_EQ(name_of(find(id("delete-project", work))), "Delete");
  EXPECT_EQ(name_of(input()), "Task name");
  EXPECT_EQ(name_of(find("swatch-" + QString::number(0xf2f3f4))), "White");
  EXPECT_EQ(name_of(find("swatch-" + QString::number(0x222222))), "Black");
  // The task's current colour reads as checked.
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(find("swatch-" + QString::number(0xf2f3f4)))
                  ->state()
                  .checked)
      << "the current colour";
  picker->close();
  // The popup closed first, Escape closes the naming.
  key(Qt::Key_Escape);
  settle();

  // The Archived tab, in German: the names follow the language.
  QTest::mouseClick(find<kit::ToggleGroup>("projects-view")->toggle(1), Qt::LeftButton);
  settle();
  // The Archived tab has its own controls; they are checked in English and then in German.
  walk = walk_tree();
  EXPECT_EQ(walk.unnamed, std::vector<std::string>{});
  EXPECT_EQ(name_of(find(id("archive-task", old))), "Restore");
  apply_language(Language::De);
  tracker->notify();
  settle();
  walk = walk_tree();
  EXPECT_EQ(walk.unnamed, std::vector<std::string>{});
  EXPECT_EQ(name_of(find(id("archive-task", old))), "Wiederherstellen");
  EXPECT_EQ(name_of(find(id("archive-project", gone))), "Wiederherstellen");
  EXPECT_EQ(name_of(find(id("delete-task", old))), "L\u00f6schen");
  EXPECT_EQ(name_of(find(id("dot", old))), "Farbe");
  find<QAbstractButton>(id("dot", old))->click();
  settle();
  auto* german = find<projects::ColorPicker>(id("colour", old));
  ASSERT_TRUE(german);
  EXPECT_EQ(name_of(german), "Farbe");
  EXPECT_EQ(name_of(german->findChild<QWidget*>("swatch-" + QString::number(0xf2f3f4))),
            "Wei\u00df");
  // Closed, so no popup remains open when the test ends.
  german->close();
  settle();
}

TEST_F(ProjectsPage, TheDropLineShowsOnlyWhereADropMoves) {
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  ASSERT_NO_FATAL_FAILURE(show_page());
  // A point in the middle of a task's time column, a quarter down its height, in viewport
  // coordinates.
  auto time_column = [&](int64_t task_id) {
    QWidget* row = find(id("task-drop", task_id))->parentWidget();
    auto* time = row->findChild<projects::TimeLabel*>();
    return time->mapTo(viewport(), QPoint(time->width() / 2, time->height() / 4));
  };
  std::unique_ptr<QMimeData> mime(projects::task_mime_data({b, "b"}));
  drag_enter(mime.get(), at_part(id("task-drop", a), 0.25));
  // The drag first marks a's row.
  ASSERT_EQ(marked(), (std::vector<QString>{id("task-drop", a)}));

  struct Place {
    const char* what;
    QPoint at;
  } nowhere[] = {
      {"a task's time column", time_column(a)},
      {"the new-project row", at_part("add-drop-NewProject", 0.25)},
  };
  for (const Place& place : nowhere) {
    // The move is refused there, and the line and target are cleared.
    EXPECT_FALSE(drag_move(mime.get(), place.at)) << place.what;
    EXPECT_TRUE(marked().empty()) << place.what;
    EXPECT_EQ(view->drop_target(), std::nullopt) << place.what;
    // Back on a zone, the line shows again.
    EXPECT_TRUE(drag_move(mime.get(), at_part(id("task-drop", a), 0.25)));
    EXPECT_EQ(marked(), (std::vector<QString>{id("task-drop", a)}));
  }
  drag_move(mime.get(), time_column(a));
  drop(mime.get(), time_column(a));
  // A drop where no zone is moves nothing, and the line is cleared.
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(marked().empty());
}

TEST_F(ProjectsPage, AddRowsUseTheWholeWidthOfANarrowPage) {
  const int64_t work = project("Work");
  task(work, "api");
  ASSERT_NO_FATAL_FAILURE(show_page());
  // A 560 px window with the sidebar at its 200 px.
  window->resize(360, 700);
  settle();
  for (const QString& name : {QString("add-NewTask(%1)").arg(work), QString("add-NewProject")}) {
    auto* add = find<kit::Button>(name);
    ASSERT_TRUE(add);
    // Each add button is at least as wide as its size hint, so its text is not cut.
    EXPECT_GE(add->width(), add->sizeHint().width()) << name.toStdString() << ": its text is cut";
  }
  click(QString("add-NewTask(%1)").arg(work));
  QWidget* row = find(QString("add-drop-NewTask(%1)").arg(work));
  // The name input reaches to within three quarters of a rem of its row's right edge.
  EXPECT_GE(input()->mapTo(row, QPoint(input()->width(), 0)).x(), row->width() - kit::rem(0.75));
}

TEST_F(ProjectsPage, ALowContrastColorGetsARingInBothThemes) {
  const int64_t work = project("Work");
  const int64_t white = task(work, "white", 0xf2f3f4);
  const int64_t black = task(work, "black", 0x222222);
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The dot's leftmost pixel on its middle line, over the page's background.
  auto edge = [&](int64_t task_id) {
    auto* dot = find(id("dot", task_id))->findChild<kit::ColorDot*>();
    // The dot is rendered over the page's background to measure what it shows against it.
    QImage image(dot->size(), QImage::Format_ARGB32);
    image.fill(kit::palette().background);
    dot->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The leftmost pixel on the dot's middle line, where a ring would be drawn.
    return image.pixelColor(0, dot->height() / 2);
  };
  struct Case {
    kit::ThemeChoice theme;
    int64_t low;  // the task whose colour all but vanishes on the background
  } cases[] = {{kit::ThemeChoice::Light, white}, {kit::ThemeChoice::Dark, black}};
  for (const Case& c : cases) {
    kit::Theme::instance().apply(c.theme);
    settle();
    // A ring around the dot shows at its edge with a contrast ratio above 2 against the
    // background.
    EXPECT_GT(kit::contrast_ratio(edge(c.low), kit::palette().background), 2.0);
  }
  // The theme is process-wide, so Light is set again and does not carry over.
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
}

}  // namespace
}  // namespace tolva

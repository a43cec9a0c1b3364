// The Projects page driven through its widgets by element id under the
// offscreen platform, on a real database file with a fixed now.
#include <gtest/gtest.h>

#include <memory>

#include "support/find.h"
#include "support/window_fixture.h"
#include "tracker/moving.h"
#include "tracker/tracker.h"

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
#include "store/rows.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/projects/colour_picker.h"
#include "ui/projects/projects_view.h"
#include "ui/projects/task_drag.h"
#include "ui/projects/task_row.h"

namespace tolva {
namespace {

using projects::NameTarget;

QString id(const char* name, int64_t n) { return QStringLiteral("%1-%2").arg(name).arg(n); }

class ProjectsPage : public test::WindowFixture {
 protected:
  void TearDown() override {
    view = nullptr;
    test::WindowFixture::TearDown();
  }

  void show_page() {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new ProjectsView(*tracker, window);
    layout->addWidget(view);
    view->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
  }

  static void settle() {
    for (int i = 0; i < 4; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  template <class T = QWidget>
  T* find(const QString& name) const {
    return test::by_id<T>(view, name);
  }
  // A widget that exists and is shown.
  QWidget* shown(const QString& name) const {
    QWidget* w = find(name);
    return w && w->isVisibleTo(view) ? w : nullptr;
  }
  QString text_of(const QString& name) const { return test::label_text(view, name); }
  void click(const QString& name) {
    QWidget* w = shown(name);
    ASSERT_TRUE(w) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    settle();
  }
  kit::TextInput* input() const { return view->name_input(); }
  void type(const QString& text) { QTest::keyClicks(input(), text); }
  void key(Qt::Key k) {
    QTest::keyClick(input(), k);
    settle();
  }
  // Focus to the list's empty part below the rows.
  void click_away() {
    QWidget* rows = find("projects-rows");
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(rows->width() / 2, rows->height() - 2));
    settle();
  }

  std::vector<QString> toasts() const {
    std::vector<QString> out;
    for (kit::Toast* t : root->toasts()->toasts()) out.push_back(t->message());
    return out;
  }

  const Task* task_of(int64_t task_id) const {
    for (const Task& t : tracker->tasks)
      if (t.id == task_id) return &t;
    return nullptr;
  }
  const Project* project_of(int64_t project_id) const {
    for (const Project& p : tracker->projects)
      if (p.id == project_id) return &p;
    return nullptr;
  }
  std::vector<std::string> task_names(int64_t project_id) const {
    std::vector<std::string> out;
    for (const Task& t : tracker->tasks)
      if (t.project_id == project_id) out.push_back(t.name);
    return out;
  }
  // The rows of the list top to bottom, as "kind id".
  std::vector<std::string> rows() const {
    std::vector<std::pair<int, std::string>> found;
    for (projects::ListRow* r : find("projects-rows")->findChildren<projects::ListRow*>()) {
      if (!r->isVisibleTo(view)) continue;
      const char* kinds[] = {"project", "label", "task", "add-task", "new-project", "without"};
      found.emplace_back(r->y(), std::string(kinds[static_cast<int>(r->row().kind)]) + " " +
                                     std::to_string(r->row().id));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  void tick(int64_t seconds) {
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
    return w->mapTo(viewport(), QPoint(w->width() / 2, static_cast<int>(w->height() * fraction)));
  }
  void drag_enter(QMimeData* mime, QPoint p) {
    QDragEnterEvent e(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
  }
  bool drag_move(QMimeData* mime, QPoint p) {
    QDragMoveEvent e(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
    return e.isAccepted();
  }
  void drag_leave() {
    QDragLeaveEvent e;
    QApplication::sendEvent(viewport(), &e);
  }
  void drop(QMimeData* mime, QPoint p) {
    QDropEvent e(QPointF(p), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
    settle();
  }
  // Drags the task onto a fraction of a part's height and drops it there.
  void drag_drop(int64_t task_id, const QString& part, double fraction) {
    std::unique_ptr<QMimeData> mime(projects::task_mime_data({task_id, task_of(task_id)->name}));
    const QPoint p = at_part(part, fraction);
    drag_enter(mime.get(), p);
    drag_move(mime.get(), p);
    drop(mime.get(), p);
  }
  std::vector<QString> marked() const {
    std::vector<QString> out;
    for (projects::DropWrap* w : find("projects-rows")->findChildren<projects::DropWrap*>())
      if (w->marked() && w->isVisibleTo(view)) out.push_back(w->objectName());
    return out;
  }

  ProjectsView* view = nullptr;
};

// --- totals -----------------------------------------------------------------

TEST_F(ProjectsPage, TotalsArePresentOnFirstShowAndFollowOnlyRevisions) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  const int64_t docs = task(work, "docs");
  ASSERT_TRUE(tracker->add_entry("a", api, now - 7200, now - 3600).ok());
  ASSERT_TRUE(tracker->add_entry("backwards", api, now - 100, now - 100).ok());
  ASSERT_TRUE(tracker->add_entry("none", std::nullopt, now - 600, now).ok());
  ASSERT_TRUE(tracker->start_entry("running", docs).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  EXPECT_EQ(view->seen_revision(), tracker->revision);
  EXPECT_EQ(text_of(id("task-name", api)), "api");
  EXPECT_EQ(find<QWidget>(id("task-drop", api))->parentWidget()->findChildren<QLabel*>().size(),
            find<QWidget>(id("task-drop", docs))->parentWidget()->findChildren<QLabel*>().size());
  auto time_of = [&](const QString& part) {
    QWidget* row = find(part)->parentWidget();
    auto* label = row->findChild<projects::TimeLabel*>();
    return label ? label->text() : QString("<none>");
  };
  EXPECT_EQ(time_of(id("task-drop", api)), "1h 00");
  EXPECT_EQ(time_of(id("task-drop", docs)), "0m");  // running since now
  EXPECT_EQ(time_of(id("project-drop", work)), "1h 00");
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
  view->hide();
  ASSERT_TRUE(tracker->add_entry("a", api, now - 600, now).ok());
  ASSERT_TRUE(tracker->start_entry("running", api).ok());
  settle();
  EXPECT_TRUE(view->task_totals().empty());  // not queried while hidden
  tick(3600);
  view->show();
  settle();
  EXPECT_EQ(view->seen_revision(), tracker->revision);
  EXPECT_EQ(projects::total_of(view->task_totals(), api), 600);
}

TEST_F(ProjectsPage, AFailedTotalsQueryShowsNoTimesAndNoErrorUntilTheNextRevision) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  ASSERT_TRUE(tracker->add_entry("a", api, now - 3600, now).ok());
  ASSERT_TRUE(tracker->add_entry("b", std::nullopt, now - 3600, now).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(view->task_totals().size(), 2u);

  tracker->connection.exec("ALTER TABLE entry RENAME TO entry_gone");
  (void)tracker->reload();
  tracker->notify();
  settle();
  EXPECT_TRUE(view->task_totals().empty());
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(rows().back(), "new-project 0");  // no "without a task" row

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
  ASSERT_TRUE(tracker->update_project(Project{old, "old", true}).ok());
  ASSERT_TRUE(tracker->update_task(Task{t2, zeta, "two", 0xbe0032, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  auto* tabs = find<kit::ToggleGroup>("projects-view");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->toggle(0)->text(), "Active");
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (2)");
  EXPECT_EQ(tabs->states(), (std::vector<bool>{true, false}));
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
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "label " + std::to_string(zeta), "task " + std::to_string(t2),
                        "project " + std::to_string(old), "task " + std::to_string(kept)}));
  EXPECT_EQ(text_of(id("task-name", t2)), "two (archived)");
  EXPECT_FALSE(shown("add-NewProject"));
  EXPECT_TRUE(shown(id("project-label", zeta)));
  // An active task of an archived project can only be deleted.
  EXPECT_FALSE(shown(id("archive-task", kept)));
  EXPECT_TRUE(shown(id("delete-task", kept)));
  EXPECT_TRUE(shown(id("archive-task", t2)));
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
  EXPECT_EQ(text_of("projects-empty-title"), "No projects yet");
  EXPECT_EQ(text_of("projects-empty-text"), "Add a project, then the tasks you track time on.");
  EXPECT_TRUE(shown("projects"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"new-project 0", "without 0"}));

  auto* tabs = find<kit::ToggleGroup>("projects-view");
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (0)");
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(text_of("projects-empty-title"), "Nothing archived");
  EXPECT_FALSE(shown("projects"));
}

TEST_F(ProjectsPage, TheEmptyStateIconFollowsTheTabAndTheTheme) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  QLabel* icon = nullptr;
  for (QLabel* l : find("projects-empty")->findChildren<QLabel*>())
    if (l->objectName().isEmpty()) icon = l;
  ASSERT_NE(icon, nullptr);
  auto shows = [&](const char* path) {
    const QSize size(kit::rem(2), kit::rem(2));
    const QImage want = kit::render_icon(path, kit::palette().muted_foreground, size, 1.0)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == want;
  };
  EXPECT_TRUE(shows("icons/folder.svg"));
  kit::Theme::instance().apply(kit::ThemeChoice::Dark);
  settle();
  EXPECT_TRUE(shows("icons/folder.svg"));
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
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  ASSERT_TRUE(tracker->add_entry("a", std::nullopt, now - 600, now).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto time_of = [&](const QString& part) {
    return find(part)->parentWidget()->findChild<projects::TimeLabel*>()->text();
  };
  EXPECT_EQ(time_of(id("task-drop", api)), "0m");

  apply_language(Language::De);
  tracker->notify();  // as a saved setting does
  settle();
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  EXPECT_EQ(tabs->toggle(0)->text(), "Aktiv");
  EXPECT_EQ(tabs->toggle(1)->text(), "Archiviert (1)");
  EXPECT_EQ(time_of(id("task-drop", api)), "0 min");
  EXPECT_EQ(find(id("archive-task", api))->toolTip(), "Archivieren");
  EXPECT_EQ(text_of("projects-without-task"), "Ohne Aufgabe");
  EXPECT_EQ(find<kit::Button>(QString("add-NewTask(%1)").arg(work))->label(),
            "Aufgabe hinzuf\u00fcgen");
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(text_of(id("task-name", old)), "old (archiviert)");
}

TEST_F(ProjectsPage, UserNamesShowAsTyped) {
  const int64_t rd = project("R&D <b>x</b>");
  const int64_t t = task(rd, "&Fix <i>it</i>");
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* name = find<QLabel>(id("project-name", rd));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), "R&D <b>x</b>");
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  EXPECT_EQ(find<QLabel>(id("task-name", t))->textFormat(), Qt::PlainText);
  click(id("delete-project", rd));
  kit::Dialog* dialog = root->topmost();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title_label()->text(), "Delete R&D <b>x</b>?");
  EXPECT_EQ(dialog->title_label()->textFormat(), Qt::PlainText);
  root->close_topmost();
}

// --- naming -----------------------------------------------------------------

TEST_F(ProjectsPage, EnterOnANewProjectNamesItsFirstTaskThenTheNext) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  click("add-NewProject");
  ASSERT_EQ(view->name_target(), NameTarget::new_project());
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(input()->placeholderText(), "Project name");
  EXPECT_FALSE(shown("add-NewProject"));
  type("  Work ");
  key(Qt::Key_Return);
  ASSERT_EQ(tracker->projects.size(), 1u);
  const int64_t work = tracker->projects[0].id;
  EXPECT_EQ(tracker->projects[0].name, "Work");
  ASSERT_EQ(view->name_target(), NameTarget::new_task(work));
  EXPECT_EQ(input()->text(), "");
  EXPECT_EQ(input()->placeholderText(), "Task name");
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(input()->parentWidget()->objectName(), QString("add-drop-NewTask(%1)").arg(work));

  type("Mail");
  key(Qt::Key_Return);
  ASSERT_EQ(task_names(work), (std::vector<std::string>{"Mail"}));
  EXPECT_EQ(tracker->tasks[0].color, 0xbe0032u);
  EXPECT_EQ(view->name_target(), NameTarget::new_task(work));
  type("Calls");
  key(Qt::Key_Enter);
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"Mail", "Calls"}));
  EXPECT_EQ(tracker->tasks[1].color, 0xe25822u);

  const uint64_t revision = tracker->revision;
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
    QTest::keyClick(input(), Qt::Key_Backspace);
    type(c.typed);
    const uint64_t revision = tracker->revision;
    key(Qt::Key_Return);
    EXPECT_EQ(tracker->revision != revision, c.writes) << c.typed;
    EXPECT_EQ(task_of(api)->name, c.after) << c.typed;
    EXPECT_EQ(view->name_target(), std::nullopt) << c.typed;
    EXPECT_EQ(text_of(id("task-name", api)), c.after) << c.typed;
  }
  // Enter leaves the focus on the name it edited.
  EXPECT_TRUE(find(id("task-name", api))->hasFocus());

  click(id("project-name", work));
  EXPECT_EQ(input()->text(), "Work");
  input()->selectAll();
  type("Office");
  key(Qt::Key_Return);
  EXPECT_EQ(project_of(work)->name, "Office");
  EXPECT_EQ(text_of(id("project-name", work)), "Office");
}

TEST_F(ProjectsPage, AUsedNameStaysAfterEnterAndClosesOnLeaving) {
  const int64_t work = project("Work");
  task(work, "api");
  const int64_t docs = task(work, "docs");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(id("task-name", docs));
  input()->selectAll();
  type("API");
  key(Qt::Key_Return);
  EXPECT_EQ(toasts(), (std::vector<QString>{"That name is already used"}));
  EXPECT_EQ(view->name_target(), NameTarget::task(docs));
  EXPECT_EQ(input()->text(), "API");
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(task_of(docs)->name, "docs");

  click_away();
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
  click(id("task-name", docs));
  EXPECT_EQ(task_of(api)->name, "rest");
  EXPECT_EQ(view->name_target(), NameTarget::task(docs));
  EXPECT_EQ(input()->text(), "docs");
  EXPECT_TRUE(input()->hasFocus());

  input()->selectAll();
  type("manual");
  const uint64_t revision = tracker->revision;
  key(Qt::Key_Escape);
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_EQ(task_of(docs)->name, "docs");
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_EQ(text_of(id("task-name", docs)), "docs");
}

TEST_F(ProjectsPage, ATabSwitchAbandonsTheNaming) {
  const int64_t work = project("Work");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(id("project-name", work));
  input()->selectAll();
  type("Changed");
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(view->name_target(), std::nullopt);
  EXPECT_EQ(project_of(work)->name, "Work");
  QTest::mouseClick(tabs->toggle(0), Qt::LeftButton);
  settle();
  EXPECT_FALSE(input()->isVisibleTo(view));
  EXPECT_EQ(text_of(id("project-name", work)), "Work");
}

TEST_F(ProjectsPage, ANewTaskOfAProjectDeletedMeanwhileClosesTheNamingQuietly) {
  const int64_t work = project("Work");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(QString("add-NewTask(%1)").arg(work));
  type("Mail");
  // Deleted elsewhere while the name is typed.
  ASSERT_TRUE(tracker->delete_project(work).ok());
  settle();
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
  EXPECT_EQ(find(id("task-drop", api)), row_before);
  EXPECT_EQ(input()->text(), "ap");
  EXPECT_EQ(input()->cursorPosition(), 1);
  EXPECT_TRUE(input()->hasFocus());
  EXPECT_EQ(view->name_target(), NameTarget::task(api));
}

// --- colours ----------------------------------------------------------------

TEST_F(ProjectsPage, ASwatchPickWritesAndClosesAlsoForArchivedTasks) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api", 0xf99379);
  const int64_t old = task(work, "old", 0x123456);
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  click(id("dot", api));
  auto* picker = find<projects::ColourPicker>(id("colour", api));
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->is_open());
  std::vector<uint32_t> marked;
  for (auto* s : picker->findChildren<projects::Swatch*>())
    if (s->current()) marked.push_back(s->color());
  EXPECT_EQ(marked, (std::vector<uint32_t>{0xf99379}));
  EXPECT_EQ(picker->findChildren<projects::Swatch*>().size(), 22u);
  tick(1);  // the popover survives a redraw
  EXPECT_TRUE(picker->is_open());

  QPointer<projects::ColourPicker> alive(picker);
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
  EXPECT_GT(tracker->revision, revision);

  // Archived: from the Archived tab; its colour is outside the palette.
  QTest::mouseClick(find<kit::ToggleGroup>("projects-view")->toggle(1), Qt::LeftButton);
  settle();
  click(id("dot", old));
  auto* archived = find<projects::ColourPicker>(id("colour", old));
  ASSERT_TRUE(archived);
  for (auto* s : archived->findChildren<projects::Swatch*>()) EXPECT_FALSE(s->current());
  QTest::mouseClick(archived->findChild<QWidget*>(QString("swatch-%1").arg(0x222222)),
                    Qt::LeftButton);
  settle();
  EXPECT_EQ(task_of(old)->color, 0x222222u);
  EXPECT_TRUE(task_of(old)->archived);
}

// --- archive, restore, delete -------------------------------------------------

TEST_F(ProjectsPage, ArchiveAndRestoreFlipOnlyTheirOwnRow) {
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  const int64_t c = task(work, "c");
  ASSERT_NO_FATAL_FAILURE(show_page());

  click(id("archive-task", b));
  EXPECT_TRUE(task_of(b)->archived);
  EXPECT_FALSE(shown(id("task-name", b)));
  auto* tabs = find<kit::ToggleGroup>("projects-view");
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (1)");
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"label " + std::to_string(work),
                                              "task " + std::to_string(b)}));
  click(id("archive-task", b));  // restore
  EXPECT_FALSE(task_of(b)->archived);
  QTest::mouseClick(tabs->toggle(0), Qt::LeftButton);
  settle();
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"a", "b", "c"}));

  // A project goes with its tasks; restoring it brings back the ones that
  // were active before.
  click(id("archive-task", c));
  click(id("archive-project", work));
  EXPECT_TRUE(project_of(work)->archived);
  EXPECT_FALSE(task_of(a)->archived);
  EXPECT_TRUE(shown("projects-empty"));
  QTest::mouseClick(tabs->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_EQ(tabs->toggle(1)->text(), "Archived (1)");
  EXPECT_EQ(rows().size(), 4u);
  click(id("archive-project", work));
  EXPECT_FALSE(project_of(work)->archived);
  EXPECT_TRUE(task_of(c)->archived);
  EXPECT_FALSE(task_of(a)->archived);
}

TEST_F(ProjectsPage, DeletesAskFirstAndKeepTheEntriesWithoutATask) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  const int64_t docs = task(work, "docs");
  ASSERT_TRUE(tracker->add_entry("a", api, now - 3600, now - 1800).ok());
  ASSERT_TRUE(tracker->start_entry("running", docs).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  click(id("delete-task", api));
  kit::Dialog* dialog = root->topmost();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title_label()->text(), "Delete api?");
  EXPECT_EQ(dialog->description_label()->text(),
            "Its time entries are kept, without a task. This cannot be undone.");
  EXPECT_EQ(dialog->ok_button()->label(), "Delete");
  EXPECT_EQ(dialog->ok_button()->variant(), kit::Variant::Danger);
  EXPECT_EQ(dialog->cancel_button()->label(), "Cancel");
  dialog->cancel_button()->click();
  settle();
  EXPECT_TRUE(task_of(api));

  click(id("delete-task", api));
  root->topmost()->press_ok();
  settle();
  EXPECT_FALSE(task_of(api));
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(rows().back(), "without 0");

  // The running entry keeps running, without its task.
  click(id("delete-project", work));
  dialog = root->topmost();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title_label()->text(), "Delete Work?");
  EXPECT_EQ(dialog->description_label()->text(),
            "Its tasks are deleted too. Their time entries are kept, without a task. This "
            "cannot be undone.");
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

  std::unique_ptr<QMimeData> mime(projects::task_mime_data({b, "b"}));
  drag_enter(mime.get(), at_part(id("task-drop", a), 0.25));
  EXPECT_TRUE(view->drag_in_progress());
  EXPECT_EQ(marked(), (std::vector<QString>{id("task-drop", a)}));
  // The lower half marks the next task's row; the last one's marks the add row.
  drag_move(mime.get(), at_part(id("task-drop", b), 0.75));
  EXPECT_EQ(marked(), (std::vector<QString>{id("task-drop", c)}));
  drag_move(mime.get(), at_part(id("task-drop", c), 0.75));
  EXPECT_EQ(marked(), (std::vector<QString>{QString("add-drop-NewTask(%1)").arg(work)}));
  // A header marks its first task; the time column is no zone.
  drag_move(mime.get(), at_part(id("project-drop", work), 0.9));
  EXPECT_EQ(marked(), (std::vector<QString>{id("task-drop", a)}));
  EXPECT_EQ(view->drop_target(), (DropTarget{work, a}));
  drag_leave();
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(view->drop_target(), std::nullopt);

  drag_enter(mime.get(), at_part(id("task-drop", a), 0.25));
  drop(mime.get(), at_part(id("task-drop", a), 0.25));
  EXPECT_EQ(task_names(work), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(marked().empty());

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
  ASSERT_TRUE(tracker->update_task(Task{other, home, "API", 0xbe0032, true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  drag_drop(api, QString("add-drop-NewTask(%1)").arg(home), 0.5);
  EXPECT_EQ(toasts(), (std::vector<QString>{"That name is already used"}));
  EXPECT_EQ(task_of(api)->project_id, work);
}

TEST_F(ProjectsPage, DragsOfOtherKindsAreRefused) {
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  task(work, "b");
  ASSERT_NO_FATAL_FAILURE(show_page());
  QMimeData text;
  text.setText("a");
  drag_enter(&text, at_part(id("task-drop", a), 0.25));
  EXPECT_FALSE(view->drag_in_progress());
  QMimeData foreign;
  foreign.setData(projects::kTaskMimeType, "1\n1\nb");  // another process
  drag_enter(&foreign, at_part(id("task-drop", a), 0.25));
  EXPECT_FALSE(view->drag_in_progress());
  EXPECT_EQ(view->drop_target(), std::nullopt);

  // Archived tasks and tasks of archived projects have no grip.
  ASSERT_TRUE(tracker->update_project(Project{work, "Work", true}).ok());
  settle();
  QTest::mouseClick(find<kit::ToggleGroup>("projects-view")->toggle(1), Qt::LeftButton);
  settle();
  EXPECT_FALSE(find<projects::Grip>(id("grip", a))->draggable());
  EXPECT_TRUE(find<projects::Grip>(id("grip", a))->isVisibleTo(view));
}

// The grip shows the grip icon in the muted colour of the theme in force,
// also after the theme changed.
TEST(Grip, PaintsTheMutedIconOfTheCurrentTheme) {
  projects::Grip grip;
  grip.set_draggable(true);
  auto painted = [&] {
    QImage image(grip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    grip.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  };
  auto expected = [&] {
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
  EXPECT_NE(dark, light);
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
  EXPECT_EQ(painted(), light);
  grip.set_draggable(false);
  QImage empty(grip.size(), QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  EXPECT_EQ(painted(), empty);
}

TEST_F(ProjectsPage, TheTimeHeadingStandsOverTheTimesWhenTheListScrolls) {
  const int64_t work = project("Work");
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
  EXPECT_EQ(right(heading), right(time));
}

TEST_F(ProjectsPage, LongListsBuildTheRowsInSightAndTabReachesTheOthers) {
  const int64_t work = project("Work");
  std::vector<int64_t> ids;
  for (int i = 0; i < 80; ++i) ids.push_back(task(work, "task " + std::to_string(i)));
  ASSERT_NO_FATAL_FAILURE(show_page());
  size_t built = 0;
  while (built < ids.size() && find(id("task-name", ids[built]))) ++built;
  ASSERT_GT(built, 10u);
  ASSERT_LT(built, ids.size());
  for (size_t i = built; i < ids.size(); ++i) EXPECT_FALSE(find(id("task-name", ids[i])));

  // Tab from the last built row goes on to the next one, which is built for it.
  QWidget* last = find(id("task-name", ids[built - 1]));
  last->setFocus();
  QTest::keyClick(last, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), find(id("archive-task", ids[built - 1])));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(find(id("dot", ids[built])));
  EXPECT_EQ(QApplication::focusWidget(), find(id("dot", ids[built])));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), find(id("delete-task", ids[built - 1])));

  // Scrolled to the end, the last rows are there; a rename far down works.
  auto* area = find<QScrollArea>("projects");
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  settle();
  ASSERT_TRUE(shown(id("task-name", ids.back())));
  QWidget* name = find(id("task-name", ids.back()));
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Return);
  settle();
  EXPECT_EQ(view->name_target(), NameTarget::task(ids.back()));
  type(" b");
  key(Qt::Key_Return);
  EXPECT_EQ(task_of(ids.back())->name, "task 79 b");
}

}  // namespace
}  // namespace tolva

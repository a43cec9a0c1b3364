// What a screen reader hears of the Projects page's rows: which task or
// project each row's buttons act on, the totals with the names, and where
// the focus lands after an archive or a restore by the keyboard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "i18n/i18n.h"
#include "model/task_palette.h"
#include "support/tab_walk.h"
#include "tracker/tracker.h"
#include "ui/kit/toggle_group.h"
#include "ui/projects/list_row.h"
#include "ui/projects/time_label.h"
#include "ui_projects/projects_fixture.h"

namespace tolva {
namespace {

using test::settle;

// "name / description", as a reader reads a control.
std::string reads(QObject* o) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
  if (!a) return "<no interface>";
  return (a->text(QAccessible::Name) + " / " + a->text(QAccessible::Description)).toStdString();
}

// Every focus change, as "id: name / description" of what took the focus.
// Qt sends a screen reader one focus event for each; it drops them under the
// offscreen platform, where no reader listens (the kit's probe hears only the
// kit's own events), so the changes are taken from the application.
class FocusHeard {
 public:
  FocusHeard() {
    connection_ =
        QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
          heard_ << (now ? now->objectName() + ": " + QString::fromStdString(reads(now))
                         : QString("<nothing>"));
        });
  }
  ~FocusHeard() { QObject::disconnect(connection_); }
  FocusHeard(const FocusHeard&) = delete;
  FocusHeard& operator=(const FocusHeard&) = delete;
  // What was heard since the last call, joined by "; ".
  std::string take() {
    const std::string out = heard_.join("; ").toStdString();
    heard_.clear();
    return out;
  }

 private:
  QMetaObject::Connection connection_;
  QStringList heard_;
};

class RowReading : public ProjectsFixture {
 protected:
  void TearDown() override {
    PageFixture::TearDown();
    apply_language(Language::En);
  }
  std::string reads_id(const QString& element) const { return reads(find(element)); }
  // The time the row of that part shows.
  QString time_of(const QString& part) const {
    auto* label = find(part)->parentWidget()->findChild<projects::TimeLabel*>();
    return label ? label->text() : QString("<none>");
  }
  // Space on the control with that id, as the keyboard presses it.
  void press_space_on(const QString& element) {
    QWidget* w = find(element);
    w->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w->hasFocus()) << element.toStdString();
    heard.take();
    QTest::keyClick(w, Qt::Key_Space);
    settle();
  }
  void show_tab(int tab) {
    QTest::mouseClick(find<kit::ToggleGroup>("projects-view")->toggle(tab), Qt::LeftButton);
    settle();
    ASSERT_EQ(view->show_archived(), tab == 1);
  }
  // Every control of the list's rows that the keyboard reaches, by its id.
  std::map<QString, QWidget*> list_controls() const {
    std::map<QString, QWidget*> out;
    for (QWidget* w : find("projects-rows")->findChildren<QWidget*>())
      if (w->isVisibleTo(view) && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
        out.emplace(w->objectName(), w);
    return out;
  }
  FocusHeard heard;
};

TEST_F(RowReading, EveryRowsButtonsSayWhichTaskOrProjectTheyActOn) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api", task_palette[11]);
  const int64_t docs = task(work, "docs", task_palette[0]);
  const int64_t old = task(work, "old", task_palette[11]);
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", task_palette[11], true}).ok());
  const int64_t home = project("Home");
  const int64_t gone = project("Gone");
  const int64_t kept = task(gone, "kept");
  ASSERT_TRUE(tracker->update_project(Project{gone, "Gone", true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  // No two controls of the list read alike, and none is described by its
  // own name again; only the one new-project row is alone of its kind.
  auto expect_each_reads_apart = [&](const char* when) {
    SCOPED_TRACE(when);
    std::map<std::string, QString> by_reading;
    for (const auto& [element, w] : list_controls()) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_TRUE(a) << element.toStdString();
      const QString name = a->text(QAccessible::Name);
      const QString description = a->text(QAccessible::Description);
      if (element != "add-NewProject") {
        EXPECT_FALSE(description.isEmpty()) << element.toStdString();
        EXPECT_NE(description, name) << element.toStdString();
      }
      const auto [at, fresh] = by_reading.emplace(reads(w), element);
      EXPECT_TRUE(fresh) << element.toStdString() << " reads as " << at->second.toStdString()
                         << ": " << reads(w);
    }
  };

  struct Reading {
    QString element;
    std::string reads;
  };
  const std::vector<Reading> active = {
      {id("archive-task", api), "Archive / Work \u203A api"},
      {id("delete-task", api), "Delete / Work \u203A api"},
      {id("dot", api), "Colour / Blue, Work \u203A api"},
      {id("archive-task", docs), "Archive / Work \u203A docs"},
      {id("dot", docs), "Colour / Red, Work \u203A docs"},
      {id("archive-project", work), "Archive / Work"},
      {id("delete-project", work), "Delete / Work"},
      {id("archive-project", home), "Archive / Home"},
      {QString("add-NewTask(%1)").arg(work), "Add task / Work"},
      {QString("add-NewTask(%1)").arg(home), "Add task / Home"},
  };
  for (const Reading& r : active) EXPECT_EQ(reads_id(r.element), r.reads);
  // The visible tips stay short: the row beside them shows whose they are.
  EXPECT_EQ(find(id("archive-task", api))->toolTip(), "Archive");
  EXPECT_EQ(find(id("delete-project", work))->toolTip(), "Delete");
  expect_each_reads_apart("Active");

  // The Archived tab; then in German, where the names follow the language.
  ASSERT_NO_FATAL_FAILURE(show_tab(1));
  const std::vector<Reading> archived = {
      {id("archive-task", old), "Restore / Work \u203A old"},
      {id("delete-task", old), "Delete / Work \u203A old"},
      {id("archive-project", gone), "Restore / Gone"},
      {id("delete-project", gone), "Delete / Gone"},
      {id("delete-task", kept), "Delete / Gone \u203A kept"},
  };
  for (const Reading& r : archived) EXPECT_EQ(reads_id(r.element), r.reads);
  expect_each_reads_apart("Archived");
  apply_language(Language::De);
  tracker->notify();  // as a saved setting does
  settle();
  EXPECT_EQ(reads_id(id("archive-task", old)), "Wiederherstellen / Work \u203A old");
  EXPECT_EQ(reads_id(id("dot", old)), "Farbe / Blau, Work \u203A old");
  EXPECT_EQ(reads_id(id("delete-project", gone)), "L\u00f6schen / Gone");
  expect_each_reads_apart("Archived, German");
  for (Language language : {Language::Fr, Language::Es, Language::En}) {
    apply_language(language);
    tracker->notify();
    settle();
    expect_each_reads_apart(std::string(language_code(language)).c_str());
  }

  // A renamed project: its rows follow.
  ASSERT_NO_FATAL_FAILURE(show_tab(0));
  ASSERT_TRUE(tracker->update_project(Project{work, "Client", false}).ok());
  settle();
  EXPECT_EQ(reads_id(id("archive-task", api)), "Archive / Client \u203A api");
  EXPECT_EQ(reads_id(id("delete-project", work)), "Delete / Client");
}

TEST_F(RowReading, NamesReadWithTheirTotalsAsTheRowShowsThem) {
  const int64_t work = project("Work");
  const int64_t api = task(work, "api");
  const int64_t docs = task(work, "docs");
  const int64_t old = task(work, "old");
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  ASSERT_TRUE(tracker->add_entry("a", api, now - 5400, now).ok());
  ASSERT_TRUE(tracker->add_entry("b", old, now - 9000, now - 7200).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  struct Case {
    QString name;
    QString part;
    std::string reads;
  };
  const Case active[] = {
      {id("task-name", api), id("task-drop", api), "api / 1h 30"},
      {id("task-name", docs), id("task-drop", docs), "docs / 0m"},
      // The project's total holds its archived task.
      {id("project-name", work), id("project-drop", work), "Work / 2h 00"},
  };
  for (const Case& c : active) {
    EXPECT_EQ(reads_id(c.name), c.reads);
    // As the row shows them.
    EXPECT_EQ(reads_id(c.name),
              label_text(c.name).toStdString() + " / " + time_of(c.part).toStdString());
  }
  ASSERT_NO_FATAL_FAILURE(show_tab(1));
  EXPECT_EQ(reads_id(id("task-name", old)), "old (archived) / 30m");

  // A new total reads at once.
  ASSERT_NO_FATAL_FAILURE(show_tab(0));
  ASSERT_TRUE(tracker->add_entry("c", docs, now - 600, now).ok());
  settle();
  EXPECT_EQ(reads_id(id("task-name", docs)), "docs / 10m");
  EXPECT_EQ(reads_id(id("project-name", work)), "Work / 2h 10");
}

TEST_F(RowReading, AfterAnArchiveOrARestoreTheFocusGoesStraightToTheNextNamedControl) {
  const int64_t home = project("Home");
  const int64_t work = project("Work");
  const int64_t a = task(work, "a");
  const int64_t b = task(work, "b");
  const int64_t c = task(work, "c");
  const int64_t gone = project("Gone");
  const int64_t kept = task(gone, "kept");
  ASSERT_TRUE(tracker->update_task(Task{kept, gone, "kept", 0x123456, true}).ok());
  ASSERT_TRUE(tracker->update_project(Project{gone, "Gone", true}).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* tabs = find<kit::ToggleGroup>("projects-view");

  // Active tab: the same button of the next row; after the last task its
  // project's add row; a project goes with its rows.
  press_space_on(id("archive-task", a));
  ASSERT_TRUE(task_of(a)->archived);
  EXPECT_EQ(heard.take(), (id("archive-task", b) + ": Archive / Work \u203A b").toStdString());
  press_space_on(id("archive-task", c));
  EXPECT_EQ(heard.take(), (QString("add-NewTask(%1): Add task / Work").arg(work)).toStdString());
  press_space_on(id("archive-project", home));
  EXPECT_EQ(heard.take(), (id("archive-project", work) + ": Archive / Work").toStdString());

  // Archived tab: Work's label with a and c, then Gone with kept, then Home.
  ASSERT_NO_FATAL_FAILURE(show_tab(1));
  // The restored task stays, in its archived project, without a restore
  // button: its name.
  press_space_on(id("archive-task", kept));
  ASSERT_FALSE(task_of(kept)->archived);
  EXPECT_EQ(heard.take(), (id("task-name", kept) + ": kept / 0m").toStdString());
  press_space_on(id("archive-task", a));
  ASSERT_FALSE(task_of(a)->archived);
  EXPECT_EQ(heard.take(), (id("archive-task", c) + ": Restore / Work \u203A c").toStdString());
  // Work's label goes with its last archived task: the next project.
  press_space_on(id("archive-task", c));
  EXPECT_EQ(heard.take(), (id("archive-project", gone) + ": Restore / Gone").toStdString());
  // The last row: the row above, whose task has no restore button.
  press_space_on(id("archive-project", home));
  EXPECT_EQ(heard.take(), (id("task-name", kept) + ": kept / 0m").toStdString());
  // Nothing left to list: the tab.
  press_space_on(id("archive-project", gone));
  EXPECT_EQ(heard.take(),
            tabs->toggle(1)->objectName().toStdString() + ": " + reads(tabs->toggle(1)));
  EXPECT_EQ(QApplication::focusWidget(), tabs->toggle(1));
  EXPECT_EQ(reads(tabs->toggle(1)), "Archived (0) / ");
}

TEST_F(RowReading, TabAndShiftTabReachEveryRowReadApartInEveryLanguage) {
  const int64_t work = project("Work");
  task(work, "api");
  task(work, "docs");
  const int64_t old = task(work, "old");
  ASSERT_TRUE(tracker->update_task(Task{old, work, "old", 0x123456, true}).ok());
  const int64_t gone = project("Gone");
  const int64_t kept = task(gone, "kept");
  ASSERT_TRUE(tracker->update_task(Task{kept, gone, "kept", 0x123456, true}).ok());
  task(gone, "left");
  ASSERT_TRUE(tracker->update_project(Project{gone, "Gone", true}).ok());
  ASSERT_TRUE(tracker->add_entry("loose", std::nullopt, now - 600, now).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* tabs = find<kit::ToggleGroup>("projects-view");

  for (Language language : {Language::En, Language::De, Language::Fr, Language::Es})
    for (int tab : {0, 1}) {
      SCOPED_TRACE(std::string(language_code(language)) + (tab ? " Archived" : " Active"));
      apply_language(language);
      tracker->notify();
      ASSERT_NO_FATAL_FAILURE(show_tab(tab));
      const test::TabWalk walk = test::tab_walk(window.get(), tabs->toggle(tab), 100);
      EXPECT_TRUE(walk.forward_closed);
      EXPECT_TRUE(walk.backward_closed);
      EXPECT_EQ(test::blank_stops(walk.forward).join("; ").toStdString(), "") << "by Tab";
      EXPECT_EQ(test::blank_stops(walk.backward).join("; ").toStdString(), "") << "by Shift+Tab";
      // Both ways reach the same controls, every control of the list.
      std::map<QString, std::string> forward, backward;
      for (const test::TabStop& stop : walk.forward)
        if (stop.widget) forward.emplace(stop.widget->objectName(), reads(stop.widget));
      for (const test::TabStop& stop : walk.backward)
        if (stop.widget) backward.emplace(stop.widget->objectName(), reads(stop.widget));
      EXPECT_EQ(forward, backward);
      const std::map<QString, QWidget*> controls = list_controls();
      EXPECT_GE(controls.size(), 6u);
      for (const auto& [element, w] : controls)
        EXPECT_TRUE(forward.count(element)) << element.toStdString() << " is not reached";
      // No two stops read alike.
      std::map<std::string, QString> by_reading;
      for (const auto& [element, reading] : forward) {
        EXPECT_FALSE(reading.starts_with(" / ")) << element.toStdString() << " has no name";
        const auto [at, fresh] = by_reading.emplace(reading, element);
        EXPECT_TRUE(fresh) << element.toStdString() << " reads as " << at->second.toStdString()
                           << ": " << reading;
      }
    }
}

}  // namespace
}  // namespace tolva

// What a screen reader reads of the main window: a window named tolva, its
// pages as one tab list in the sidebar with the shown page selected, the
// keyboard in that list, descriptions that never repeat a name, and the
// sidebar toggle's key in the language shown.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "i18n/i18n.h"
#include "support/main_window_fixture.h"
#include "tracker/tracker.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/kit/dialog.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/window_root.h"
#include "ui/shell/shell.h"

namespace tolva {
namespace {

using test::settle;

// Checks what Qt's accessibility layer reports for the main window. That covers its role and name,
// and the sidebar's pages as one PageTabList of four PageTabs with only the shown page selected.
// It also covers arrow keys moving page and focus together within that list, empty descriptions
// where a name already says it all, and the toggle's tooltip as its description with the shortcut
// spelled for the language. face wraps QAccessible::queryAccessibleInterface. The Readings fixture
// adds one finished entry so Today has a row, opens the window, and restores English on teardown.
QAccessibleInterface* face(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

class Readings : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::TrackerFixture::SetUp());
    const int64_t work = project("Work");
    const int64_t mail = task(work, "Mail");
    ASSERT_TRUE(tracker->add_entry("Earlier", mail, now - 7200, now - 3600).ok());
    ASSERT_NO_FATAL_FAILURE(open_window());
  }
  void TearDown() override {
    test::MainWindowFixture::TearDown();
    apply_language(Language::En);
  }
  void set_language(Language language) {
    SettingsValues values = tracker->settings;
    values.language = language;
    ASSERT_TRUE(tracker->save_settings(values).ok());
    settle();
  }
  static QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(Readings, TheMainWindowIsAWindowNamedTolva) {
  QAccessibleInterface* w = face(window.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->role(), QAccessible::Window);
  EXPECT_EQ(w->text(QAccessible::Name), "tolva");
  // The application lists it among its windows.
  QAccessibleInterface* app = face(qApp);
  bool listed = false;
  // OR-ed over every application child, so the window may sit at any index among them.
  for (int i = 0; i < app->childCount(); ++i) listed |= app->child(i)->object() == window.get();
  EXPECT_TRUE(listed);
}

TEST_F(Readings, ThePagesAreATabListInTheSidebarsOrderWithTheShownPageSelected) {
  kit::Sidebar* bar = shell->sidebar();
  QAccessibleInterface* list = face(bar->page_list());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  const struct {
    Page page;
    const char* id;
    const char* name;
  } tabs[] = {{Page::Today, "nav-today", "Today"},
              {Page::Reports, "nav-reports", "Reports"},
              {Page::Projects, "nav-projects", "Projects"},
              {Page::Settings, "nav-settings", "Settings"}};
  // Exactly four children, so the inner loop's indices line up with tabs[].
  ASSERT_EQ(list->childCount(), 4);
  for (const auto& shown : tabs) {
    SCOPED_TRACE(shown.id);
    shell->select_page(shown.page);
    settle();
    // For each shown page all four tabs are checked, so exactly one may report selected.
    for (int i = 0; i < 4; ++i) {
      QAccessibleInterface* tab = list->child(i);
      EXPECT_EQ(tab->object()->objectName(), tabs[i].id);
      EXPECT_EQ(tab->role(), QAccessible::PageTab);
      EXPECT_EQ(tab->text(QAccessible::Name), tabs[i].name);
      EXPECT_EQ(tab->text(QAccessible::Description), "");
      EXPECT_EQ(bool(tab->state().selected), tabs[i].page == shown.page);
      // The shown page is marked by selection, not by a checked state, so the tabs must not be
      // checkable.
      EXPECT_FALSE(tab->state().checkable);
    }
  }
  // The sidebar collapsed: the same tabs, named alike, described by nothing.
  click("toggle-sidebar");
  settle();
  ASSERT_TRUE(tracker->settings.sidebar_collapsed);
  // Collapsed, the tooltip carries the name; the description stays empty so the name is not read
  // twice.
  EXPECT_EQ(find("nav-reports")->toolTip(), "Reports");
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), "Reports");
  EXPECT_EQ(list->child(1)->text(QAccessible::Description), "");
}

TEST_F(Readings, TheArrowsShowTheNextPageAndKeepTheFocusInTheList) {
  // TabFocusReason, as when a keyboard user tabs into the list.
  find("nav-today")->setFocus(Qt::TabFocusReason);
  settle();
  const struct {
    Qt::Key key;
    Page page;
    const char* id;
  } steps[] = {{Qt::Key_Down, Page::Reports, "nav-reports"},
               {Qt::Key_Down, Page::Projects, "nav-projects"},
               {Qt::Key_Down, Page::Settings, "nav-settings"},
               {Qt::Key_Down, Page::Today, "nav-today"},
               {Qt::Key_Up, Page::Settings, "nav-settings"},
               {Qt::Key_Home, Page::Today, "nav-today"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.id);
    QTest::keyClick(focused(), s.key);
    settle();
    EXPECT_EQ(shell->page(), s.page);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), s.id);
    // The focused tab is selected too: each arrow changes the page, not only the focus.
    EXPECT_TRUE(face(focused())->state().selected);
  }
  // One stop for the four: Tab goes on to the toggle.
  QTest::keyClick(focused(), Qt::Key_Tab);
  // One Tab leaves the whole list, so the four tabs form a single stop.
  EXPECT_EQ(focused(), find("toggle-sidebar"));
}

// The controls whose tooltip or placeholder is their name, read in the window.
TEST_F(Readings, NoDescriptionRepeatsItsName) {
  // continue-1 is the start-again button of the row added in SetUp.
  const char* ids[] = {"description", "search", "continue-1"};
  for (const char* id : ids) {
    SCOPED_TRACE(id);
    QAccessibleInterface* a = face(find(id));
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(a->text(QAccessible::Description), "");
  }
  // The entry form's calendar and its clear button, and a notification's close.
  click("add-time");
  settle();
  kit::Dialog* form = window->root()->topmost();
  ASSERT_NE(form, nullptr);
  auto* picker = form->findChild<DateTimePicker*>();
  ASSERT_NE(picker, nullptr);
  picker->open_popup();
  settle();
  // These exist only while the calendar is open, so they are looked up after open_popup.
  for (const char* id : {"calendar-prev", "calendar-next", "date-picker-clear"}) {
    SCOPED_TRACE(id);
    QWidget* w = picker->findChild<QWidget*>(id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(face(w)->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(face(w)->text(QAccessible::Description), "");
  }
  picker->close_popup();
  window->root()->close_topmost();
  settle();
  window->root()->push_notification(kit::ToastKind::Success, "Saved");
  settle();
  EXPECT_EQ(face(find("toast-close"))->text(QAccessible::Name), "Close");
  EXPECT_EQ(face(find("toast-close"))->text(QAccessible::Description), "");
}

TEST_F(Readings, TheToggleNamesItsKeyInTheLanguageShown) {
  const struct {
    Language language;
    const char* key;
  } cases[] = {{Language::En, "(Ctrl+B)"},
               {Language::De, "(Strg+B)"},
               {Language::Fr, "(Ctrl+B)"},
               {Language::Es, "(Ctrl+B)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    ASSERT_NO_FATAL_FAILURE(set_language(c.language));
    QWidget* toggle = find("toggle-sidebar");
    const QString tip = toggle->toolTip();
    EXPECT_TRUE(tip.endsWith(c.key)) << tip.toStdString();
    // The sidebar is expanded here, so the tip begins with the collapse text in the language just
    // set.
    EXPECT_TRUE(tip.startsWith(QString::fromStdString(translate_key("nav.collapse"))));
    // The description is the tooltip: it says more than the name.
    EXPECT_EQ(face(toggle)->text(QAccessible::Description), tip);
  }
}

}  // namespace
}  // namespace tolva

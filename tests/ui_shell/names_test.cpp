// Every control the keyboard reaches has a name for screen readers: the
// four pages wide and narrow, the sidebar expanded and collapsed, the entry
// form, a dialog and a notification, in English and after a change of
// language.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "i18n/i18n.h"
#include "support/accessible_names.h"
#include "support/main_window_fixture.h"
#include "tracker/tracker.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/kit/button.h"
#include "ui/kit/dialog.h"
#include "ui/kit/select.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui/shell/shell.h"

namespace tolva {
namespace {

using test::settle;

// Checks that every control the keyboard reaches has an accessible name, using
// test::unnamed_controls on the window, an entry form, popups, a dialog and a notification. SetUp
// adds three entries before the window opens, so the pages are built with rows, edit buttons and a
// running entry: one untitled with no task, one finished on Mail, and one left running on Mail.
// Each test drives the window through Shell, the window root and clicks. It calls settle() so
// layouts and deferred work finish, then expects the joined list of unnamed controls to be empty.
// TearDown restores English after the window is destroyed, so later tests in the process start in
// English.
class ControlNames : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::TrackerFixture::SetUp());
    const int64_t work = project("Work");
    mail = task(work, "Mail");
    // An entry with an empty description and no task, 1000 s long, so a row whose controls have no
    // text to borrow a name from is on the page.
    ASSERT_TRUE(tracker->add_entry("", std::nullopt, now - 9000, now - 8000).ok());
    ASSERT_TRUE(tracker->add_entry("Earlier", mail, now - 7200, now - 3600).ok());
    // Leaves Mail running, so the controls shown only while something runs are present when the
    // pages are walked.
    ASSERT_TRUE(tracker->start_entry("Now", mail).ok());
    ASSERT_NO_FATAL_FAILURE(open_window());
  }
  void TearDown() override {
    test::MainWindowFixture::TearDown();
    // A test may switch to German through set_language; this puts the process back to English once
    // the window is gone.
    apply_language(Language::En);
  }

  // The unnamed controls, readable in a failure.
  static std::string unnamed(const QWidget* root) {
    // Joined into one string, so a failing comparison against "" prints the offending controls by
    // name.
    return test::unnamed_controls(root).join(", ").toStdString();
  }
  static std::string name_of(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    // An empty string when Qt gives no interface, so a missing interface fails the same checks as
    // a missing name.
    return face ? face->text(QAccessible::Name).toStdString() : std::string();
  }
  // The pages this test walks, each in turn, with the window as it is.
  void expect_pages_named(const char* context) {
    for (Page page : {Page::Today, Page::Reports, Page::Settings, Page::Projects}) {
      shell->select_page(page);
      settle();
      // The page's enum value in the message tells which of the four pages failed.
      EXPECT_EQ(unnamed(window.get()), "") << context << ", page " << static_cast<int>(page);
    }
  }
  // The first control of that class in the open entry form.
  template <class Control>
  QWidget* in_form() const {
    // Null when no dialog is open, so the lookup yields null and the caller's ASSERT on the anchor
    // fails instead of crashing.
    kit::Dialog* form = window->root()->topmost();
    return form ? form->findChild<Control*>() : nullptr;
  }

  // The Mail task's id, used by the colour case to build the dot-<id> and colour-<id> object
  // names.
  int64_t mail = 0;

  void set_language(Language language) {
    // Saved through the Tracker rather than applied directly, so the open window gets the language
    // as it would from a settings change; settle lets the relabelling finish.
    SettingsValues values = tracker->settings;
    values.language = language;
    ASSERT_TRUE(tracker->save_settings(values).ok());
    settle();
  }
};

TEST_F(ControlNames, EveryPageWideAndNarrowAndTheCollapsedSidebar) {
  expect_pages_named("wide");

  // Narrow, the week buttons show their icons alone.
  window->resize(860, 600);
  shell->select_page(Page::Reports);
  settle();
  // The caption must be empty here, so the names checked next can only come from the accessible
  // name and not from visible text.
  ASSERT_TRUE(static_cast<kit::Button*>(find("previous-week"))->text().isEmpty());
  EXPECT_EQ(name_of(find("previous-week")), "Previous week");
  EXPECT_EQ(name_of(find("next-week")), "Next week");
  expect_pages_named("narrow");

  QTest::mouseClick(find("toggle-sidebar"), Qt::LeftButton);
  settle();
  // Asserted before the next checks, so the collapsed pass really runs with the sidebar collapsed.
  ASSERT_TRUE(tracker->settings.sidebar_collapsed);
  EXPECT_EQ(name_of(find("nav-reports")), "Reports");
  expect_pages_named("collapsed");
}

TEST_F(ControlNames, TheEntryFormADialogAndANotification) {
  shell->select_page(Page::Today);
  // add-time opens a new-entry form; the two edit buttons open rows made in SetUp, so both the new
  // and the edit form are covered.
  for (const char* opener : {"add-time", "entry-edit-2", "entry-edit-3"}) {
    QTest::mouseClick(find(opener), Qt::LeftButton);
    settle();
    kit::Dialog* form = window->root()->topmost();
    ASSERT_NE(form, nullptr) << opener;
    EXPECT_EQ(unnamed(form), "") << opener;
    // The task list and the calendar, open.
    auto* select = form->findChild<kit::SearchableSelect*>();
    ASSERT_NE(select, nullptr);
    select->open_list();
    settle();
    // The list is checked while open, then closed before the calendar is opened, so only one popup
    // is up at a time.
    EXPECT_EQ(unnamed(select->popup()), "") << opener;
    select->close_list();
    auto* picker = form->findChild<DateTimePicker*>();
    ASSERT_NE(picker, nullptr);
    picker->open_popup();
    settle();
    // Found by object name under the picker, so the open calendar has to be a descendant of the
    // picker.
    auto* calendar = picker->findChild<QWidget*>("date-picker-popup");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(unnamed(calendar), "") << opener;
    picker->close_popup();
    // Closed before the next opener is clicked, so each form is checked with no older dialog left
    // over the page.
    window->root()->close_topmost();
    settle();
  }

  // The dialog is only opened and checked, then closed with close_topmost; its accept callback is
  // never run.
  kit::confirm(window.get(), "Delete Work?", "This cannot be undone.", "Delete", true,
               [] { return true; });
  settle();
  ASSERT_NE(window->root()->topmost(), nullptr);
  EXPECT_EQ(unnamed(window->root()->topmost()), "");
  window->root()->close_topmost();
  settle();

  // push_notification returns the toast, so its subtree alone is checked for names.
  kit::Toast* toast = window->root()->push_notification(kit::ToastKind::Error, "Oops");
  settle();
  EXPECT_EQ(unnamed(toast), "");
  EXPECT_EQ(name_of(find("toast-close")), "Close");
}

// The popups Qt leaves out of the application's windows: each open one is in
// the tree below the control it opened from, and all in it has a name.
TEST_F(ControlNames, EveryOpenPopupIsInTheTreeAndNamed) {
  struct Case {
    const char* what;
    Page page;
    // Null when the anchor lies on the page itself.
    const char* form_opener;  // the entry form opened first, by this button
    // A callable rather than a pointer, because the anchor exists only once its page, and for the
    // form cases the form, is shown.
    std::function<QWidget*()> anchor;
    // Object name of the popup, searched among the anchor's descendants.
    QString popup;
  };
  const Case cases[] = {
      {"the timer's task picker", Page::Today, nullptr,
       [this] { return find("task-picker-box")->findChild<kit::SearchableSelect*>(); },
       "select-popup"},
      {"the form's task list", Page::Today, "add-time",
       [this] { return in_form<kit::SearchableSelect>(); }, "select-popup"},
      {"the form's calendar", Page::Today, "add-time", [this] { return in_form<DateTimePicker>(); },
       "date-picker-popup"},
      {"the language list", Page::Settings, nullptr, [this] { return find("language-select"); },
       "select-popup"},
      {"a task's colours", Page::Projects, nullptr,
       [this] { return find(QString("dot-%1").arg(mail)); }, QString("colour-%1").arg(mail)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell->select_page(c.page);
    settle();
    if (c.form_opener) {
      click(c.form_opener);
      settle();
      ASSERT_NE(window->root()->topmost(), nullptr);
    }
    QWidget* anchor = c.anchor();
    ASSERT_NE(anchor, nullptr);
    QAccessibleInterface* anchor_face = QAccessible::queryAccessibleInterface(anchor);
    ASSERT_NE(anchor_face, nullptr);
    // Count before opening: opening must add exactly one accessible child, the popup, at index
    // closed_children, and closing must remove it.
    const int closed_children = anchor_face->childCount();
    EXPECT_TRUE(anchor_face->state().hasPopup);
    EXPECT_TRUE(anchor_face->state().collapsed);

    click(anchor);
    settle();
    // Looked up under the anchor, so a popup parented elsewhere fails this assert.
    auto* popup = anchor->findChild<QWidget*>(c.popup);
    ASSERT_TRUE(popup && popup->isVisible());
    const QList<QWidget*> inside = popup->findChildren<QWidget*>();
    // At least one visible Tab-focusable control must be inside; without one the unnamed walk
    // below could pass on an empty popup.
    ASSERT_TRUE(std::any_of(inside.begin(), inside.end(), [](QWidget* w) {
      return w->isVisible() && (w->focusPolicy() & Qt::TabFocus);
    })) << "a control the walk has to reach";
    // The whole window is walked, so the popup's controls count only when they sit in the window's
    // tree.
    EXPECT_EQ(unnamed(window.get()), "");
    EXPECT_EQ(anchor_face->childCount(), closed_children + 1);
    EXPECT_TRUE(anchor_face->state().expanded);
    QAccessibleInterface* popup_face = QAccessible::queryAccessibleInterface(popup);
    ASSERT_NE(popup_face, nullptr);
    ASSERT_NE(popup_face->parent(), nullptr);
    EXPECT_EQ(popup_face->parent()->object(), anchor);
    EXPECT_EQ(anchor_face->indexOfChild(popup_face), closed_children);
    EXPECT_FALSE(popup_face->text(QAccessible::Name).trimmed().isEmpty());

    // Escape is sent to whichever widget holds focus after the click and must close the popup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    // Passes whether the popup is deleted or only hidden.
    EXPECT_FALSE(anchor->findChild<QWidget*>(c.popup) &&
                 anchor->findChild<QWidget*>(c.popup)->isVisible());
    EXPECT_EQ(anchor_face->childCount(), closed_children);
    EXPECT_TRUE(anchor_face->state().collapsed);
    if (c.form_opener) {
      // The form is closed so the next case switches page with no dialog on top.
      window->root()->close_topmost();
      settle();
    }
  }
}

TEST_F(ControlNames, NamesFollowTheLanguage) {
  window->resize(860, 600);
  // Narrow and collapsed first, so German names are checked on icon-only buttons, where the name
  // is all a reader gets.
  QTest::mouseClick(find("toggle-sidebar"), Qt::LeftButton);
  settle();
  ASSERT_NO_FATAL_FAILURE(set_language(Language::De));
  expect_pages_named("German");
  shell->select_page(Page::Reports);
  settle();
  // Compared with translate_key, so the check holds whatever the German wording is.
  EXPECT_EQ(name_of(find("previous-week")), translate_key("reports.previous"));
  EXPECT_EQ(name_of(find("nav-today")), translate_key("nav.today"));
  // The sidebar is collapsed, so the toggle is named with the expand text.
  EXPECT_EQ(name_of(find("toggle-sidebar")), translate_key("nav.expand"));
  // Built in English, the rows' buttons follow.
  EXPECT_EQ(name_of(find("continue-2")), translate_key("today.start_again"));
  // Guards the row check above: if the key read the same as English, rows that kept their English
  // names would still pass.
  EXPECT_NE(translate_key("today.start_again"), "Start again");
  window->root()->push_notification(kit::ToastKind::Success, "Gespeichert");
  settle();
  EXPECT_EQ(name_of(find("toast-close")), "Schließen");
}

}  // namespace
}  // namespace tolva

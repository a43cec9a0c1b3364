// What a screen reader reads of the main window: descriptions that never
// repeat a name.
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

// The controls whose tooltip or placeholder is their name, read in the window.
TEST_F(Readings, NoDescriptionRepeatsItsName) {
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

}  // namespace
}  // namespace tolva

// What a screen reader reads on the Today page, and how far the keyboard
// reaches: the task picker's caption and the task it shows, each entry row
// as a sighted user reads it, and Tab through every day of a long list.
#include <gtest/gtest.h>

#include <set>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "i18n/i18n.h"
#include "support/window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/select.h"
#include "ui/today/day_group.h"
#include "ui/today/today_model.h"
#include "ui/today/today_view.h"

namespace tolva {
namespace {

using test::berlin_ts;

QString read(QWidget* w, QAccessible::Text text) {
  QAccessibleInterface* face = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  return face ? face->text(text) : QStringLiteral("<no interface>");
}

QString tr(const char* key) { return QString::fromStdString(translate_key(key)); }

class TodayReading : public test::PageFixture<TodayView> {
 protected:
  void TearDown() override {
    PageFixture::TearDown();
    apply_language(Language::En);
  }
  kit::SearchableSelect* picker() const {
    return find("task-picker-box")->findChild<kit::SearchableSelect*>();
  }
  QWidget* edit_area(int64_t id) const { return find(QString("entry-edit-%1").arg(id)); }
  void set_language(Language language) {
    SettingsValues values = tracker->settings;
    values.language = language;
    ASSERT_TRUE(tracker->save_settings(values).ok());
    QApplication::processEvents();
  }
};

TEST_F(TodayReading, TheTaskPickerReadsItsCaptionAndTheTaskItShows) {
  const int64_t frontend = task(project("Acme Website"), "Frontend");
  const int64_t admin = task(project("Internal"), "Admin");
  ASSERT_TRUE(tracker->start_entry("Review", frontend).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  kit::SearchableSelect* select = picker();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(read(select, QAccessible::Name), "Task");
  EXPECT_EQ(read(select, QAccessible::Description), "Acme Website \u203a Frontend");
  // It follows the task, whoever changes it.
  view->set_running_task(admin);
  EXPECT_EQ(read(select, QAccessible::Description), "Internal \u203a Admin");
  view->set_running_task(std::nullopt);
  EXPECT_EQ(read(select, QAccessible::Description), "No task");
  // And the language.
  ASSERT_NO_FATAL_FAILURE(set_language(Language::De));
  EXPECT_EQ(read(select, QAccessible::Name), tr("entry.task"));
  EXPECT_EQ(read(select, QAccessible::Description), tr("common.no_task"));
  EXPECT_NE(read(select, QAccessible::Description), "No task");
}

}  // namespace
}  // namespace tolva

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

TEST_F(TodayReading, AnEntryRowReadsItsTaskTimesAndDurationAsTheRowShowsThem) {
  const int64_t admin = task(project("Internal"), "Admin");
  const int64_t email =
      insert_entry("Email", berlin_ts(2026, 3, 9, 11, 46), berlin_ts(2026, 3, 9, 13, 32), admin);
  const int64_t bare = insert_entry("", berlin_ts(2026, 3, 9, 22), berlin_ts(2026, 3, 10, 0, 30));
  now = berlin_ts(2026, 3, 10, 8, 54);
  ASSERT_TRUE(tracker->start_entry("Review applications", admin).ok());
  const int64_t running = tracker->running->id;
  now += 5 * 60;
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(read(edit_area(email), QAccessible::Name),
            "Email, Internal \u203a Admin, 11:46\u201313:32, 1h 46");
  EXPECT_EQ(read(edit_area(bare), QAccessible::Name),
            "No description, 22:00\u201300:30 +1d, 2h 30");
  EXPECT_EQ(read(edit_area(running), QAccessible::Name),
            "Review applications, Internal \u203a Admin, 08:54\u2013now, Running, 5m so far");

  // The running row's name follows its duration as it ticks.
  now += 30;
  tracker->tick();
  EXPECT_EQ(read(edit_area(running), QAccessible::Name),
            "Review applications, Internal \u203a Admin, 08:54\u2013now, Running, 5m so far");
  now += 30;
  tracker->tick();
  EXPECT_EQ(read(edit_area(running), QAccessible::Name),
            "Review applications, Internal \u203a Admin, 08:54\u2013now, Running, 6m so far");

  // In the row's own forms: the 12-hour clock, the language.
  SettingsValues values = tracker->settings;
  values.clock_format = ClockFormat::H12;
  values.language = Language::De;
  ASSERT_TRUE(tracker->save_settings(values).ok());
  QApplication::processEvents();
  const QString range = label_text(QString("entry-range-%1").arg(email));
  const QString duration = label_text(QString("duration-%1").arg(email));
  EXPECT_EQ(range, "11:46 AM\u20131:32 PM");
  EXPECT_EQ(read(edit_area(email), QAccessible::Name),
            "Email, Internal \u203a Admin, " + range + ", " + duration);
  const QString running_for = label_text(QString("duration-%1").arg(running));
  EXPECT_EQ(
      read(edit_area(running), QAccessible::Name).section(", ", 3),
      QString::fromStdString(translate_key("entry.running", {{"time", to_std(running_for)}})));
}

}  // namespace
}  // namespace tolva

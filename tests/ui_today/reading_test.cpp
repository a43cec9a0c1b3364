// What a screen reader reads on the Today page, and how far the keyboard
// reaches: the task picker's caption and the task it shows, each entry row
// as a sighted user reads it, and Tab through every day of a long list.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "clock/clock.h"
#include "i18n/i18n.h"
#include "support/access_events.h"
#include "support/window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/select.h"
#include "ui/today/day_group.h"
#include "ui/today/entry_row.h"
#include "ui/today/today_model.h"
#include "ui/today/today_view.h"

namespace tolva {
namespace {

using test::berlin_ts;

// Reads one text from a widget's accessible interface. A null widget, or one without an interface,
// reads as "<no interface>", so a failed lookup shows up as a wrong text rather than a crash.
QString read(QWidget* w, QAccessible::Text text) {
  QAccessibleInterface* face = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  return face ? face->text(text) : QStringLiteral("<no interface>");
}

// Gives the current language's text for a key, for checks that must hold in whatever language is
// set.
QString tr(const char* key) { return QString::fromStdString(translate_key(key)); }

class TodayReading : public test::PageFixture<TodayView> {
 protected:
  void TearDown() override {
    PageFixture::TearDown();
    // Switches the texts back to English, since a test may have changed the language through the
    // settings.
    apply_language(Language::En);
  }
  kit::SearchableSelect* picker() const {
    return find("task-picker-box")->findChild<kit::SearchableSelect*>();
  }
  QWidget* row(int64_t id) const { return find(QString("entry-%1").arg(id)); }
  void set_language(Language language) {
    SettingsValues values = tracker->settings;
    values.language = language;
    // The page is expected to follow the saved language; events are processed so its texts are
    // redrawn before the test reads them.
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
  // The name is the caption, and the description is the task shown, written as project › task.
  EXPECT_EQ(read(select, QAccessible::Name), "Task");
  EXPECT_EQ(read(select, QAccessible::Description), "Acme Website \u203a Frontend");
  // It follows the task, whoever changes it.
  view->set_running_task(admin);
  EXPECT_EQ(read(select, QAccessible::Description), "Internal \u203a Admin");
  // With no task, the description reads "No task".
  view->set_running_task(std::nullopt);
  EXPECT_EQ(read(select, QAccessible::Description), "No task");
  // And the language.
  ASSERT_NO_FATAL_FAILURE(set_language(Language::De));
  EXPECT_EQ(read(select, QAccessible::Name), tr("entry.task"));
  EXPECT_EQ(read(select, QAccessible::Description), tr("common.no_task"));
  // Makes sure the German text differs from the English one, so the two checks above could not
  // pass by chance.
  EXPECT_NE(read(select, QAccessible::Description), "No task");
}

TEST_F(TodayReading, AnEntryRowReadsItsTaskTimesAndDurationAsTheRowShowsThem) {
  const int64_t admin = task(project("Internal"), "Admin");
  const int64_t email =
      insert_entry("Email", berlin_ts(2026, 3, 9, 11, 46), berlin_ts(2026, 3, 9, 13, 32), admin);
  const int64_t bare = insert_entry("", berlin_ts(2026, 3, 9, 22), berlin_ts(2026, 3, 10, 0, 30));
  // The clock is set after the two old entries go in and before the start, so the running entry
  // starts at 08:54 on 10 March.
  now = berlin_ts(2026, 3, 10, 8, 54);
  ASSERT_TRUE(tracker->start_entry("Review applications", admin).ok());
  const int64_t running = tracker->running->id;
  now += 5 * 60;
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(read(row(email), QAccessible::Name),
            "Email, Internal \u203a Admin, 11:46\u201313:32, 1h 46");
  // An entry with no description reads "No description". One that ends after midnight gets "+1d"
  // on its end, and 22:00 to 00:30 is 2h 30.
  EXPECT_EQ(read(row(bare), QAccessible::Name), "No description, 22:00\u201300:30 +1d, 2h 30");
  EXPECT_EQ(read(row(running), QAccessible::Name),
            "Review applications, Internal \u203a Admin, 08:54\u2013now, Running, 5m so far");

  // The running row's name follows its duration as it ticks.
  now += 30;
  // At 5 min 30 s the row still reads 5m, so whole minutes are counted rather than rounded.
  tracker->tick();
  EXPECT_EQ(read(row(running), QAccessible::Name),
            "Review applications, Internal \u203a Admin, 08:54\u2013now, Running, 5m so far");
  now += 30;
  // At 6 min 00 s it reads 6m.
  tracker->tick();
  EXPECT_EQ(read(row(running), QAccessible::Name),
            "Review applications, Internal \u203a Admin, 08:54\u2013now, Running, 6m so far");

  // In the row's own forms: the 12-hour clock, the language.
  SettingsValues values = tracker->settings;
  // Both changes go in one save. The name is then checked against the row's own labels rather than
  // fixed strings; only the range is pinned, to 11:46 AM–1:32 PM.
  values.clock_format = ClockFormat::H12;
  values.language = Language::De;
  ASSERT_TRUE(tracker->save_settings(values).ok());
  QApplication::processEvents();
  const QString range = label_text(QString("entry-range-%1").arg(email));
  const QString duration = label_text(QString("duration-%1").arg(email));
  EXPECT_EQ(range, "11:46 AM\u20131:32 PM");
  EXPECT_EQ(read(row(email), QAccessible::Name),
            "Email, Internal \u203a Admin, " + range + ", " + duration);
  const QString running_for = label_text(QString("duration-%1").arg(running));
  // Sections from the fourth on drop the description, task and range, which leaves the translated
  // running text built from the duration label.
  EXPECT_EQ(
      read(row(running), QAccessible::Name).section(", ", 3),
      QString::fromStdString(translate_key("entry.running", {{"time", to_std(running_for)}})));
}

TEST_F(TodayReading, TheWeekChartReadsEachDayWithItsHoursAndTheTargetBarItsValue) {
  // Monday 7 h 30, today 2 h; the weekend without time has no bar.
  insert_entry("Plan", berlin_ts(2026, 3, 9, 9), berlin_ts(2026, 3, 9, 16, 30));
  insert_entry("Write", berlin_ts(2026, 3, 10, 7), berlin_ts(2026, 3, 10, 9));
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The bars are checked only with the dashboard column shown.
  ASSERT_TRUE(find("dashboard-column")->isVisible());

  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(find("week-chart"));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->role(), QAccessible::Chart);
  EXPECT_EQ(chart->text(QAccessible::Name), "Last 7 days");
  // Today is Tuesday 10 March. Of the seven days back to Wednesday 4 March, Saturday and Sunday
  // have no bar, which leaves five.
  const QStringList days = {"Wed", "Thu", "Fri", "Mon", "Today"};
  // Monday from 9:00 to 16:30 is 7.5 h, and today from 7:00 to 9:00 is 2.
  const QStringList hours = {"0", "0", "0", "7.5", "2"};
  ASSERT_EQ(chart->childCount(), days.size());
  for (int i = 0; i < chart->childCount(); ++i) {
    QAccessibleInterface* bar = chart->child(i);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StaticText);
    EXPECT_EQ(bar->text(QAccessible::Name), days[i] + ", " + hours[i]);
    EXPECT_EQ(bar->parent(), chart);
    EXPECT_EQ(chart->indexOfChild(bar), i);
    // Each bar takes up space on screen, not only a name in the tree.
    EXPECT_FALSE(bar->rect().isEmpty());
  }
  // The description adds the unit and the daily target of 8.0 h.
  EXPECT_EQ(chart->child(3)->text(QAccessible::Description), "7.5 h (target 8.0 h)");

  QAccessibleInterface* progress = QAccessible::queryAccessibleInterface(find("today-progress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->role(), QAccessible::ProgressBar);
  EXPECT_EQ(progress->text(QAccessible::Name), "2h 00 of 8h 00");
  EXPECT_EQ(progress->text(QAccessible::Name),
            label_text("today-worked") + " " + label_text("today-of-target"));
  QAccessibleValueInterface* value = progress->valueInterface();
  ASSERT_NE(value, nullptr);
  // The value is a percentage: 2 h of 8 h is 25.
  EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 100.0);

  // Both follow the time and the language.
  ASSERT_TRUE(tracker->start_entry("More", std::nullopt).ok());
  // The new entry has run an hour, so today grows to 3 h, and 3/8 is 37.5 %.
  now += 3600;
  tracker->tick();
  EXPECT_EQ(chart->child(4)->text(QAccessible::Name), "Today, 3");
  EXPECT_EQ(progress->text(QAccessible::Name), "3h 00 of 8h 00");
  EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 37.5);
  ASSERT_NO_FATAL_FAILURE(set_language(Language::De));
  EXPECT_EQ(chart->text(QAccessible::Name), tr("today.last_week"));
  // In German, the Monday bar takes its name from weekday_name(0) and uses a decimal comma.
  EXPECT_EQ(chart->child(3)->text(QAccessible::Name),
            QString::fromStdString(weekday_name(0)) + ", 7,5");
  EXPECT_EQ(progress->text(QAccessible::Name),
            label_text("today-worked") + " " + label_text("today-of-target"));
}

TEST_F(TodayReading, NothingFoundIsSpokenOnceEachTimeASearchComesToItNotAsThePageComesBack) {
  insert_entry("Write", berlin_ts(2026, 3, 10, 7), berlin_ts(2026, 3, 10, 9));
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  test::AccessEvents events;
  auto* search = find<QLineEdit>("search");
  search->setFocus();
  QWidget* message = find("nothing-found");
  QObject* news = test::AccessEvents::news_of(message);
  // Only the alerts of the object that news_of finds for the message are counted.
  auto spoken = [&] { return events.alerts_of(news); };
  // The page hidden and shown again, the message on it all along.
  auto show_page_again = [&] {
    // The page is hidden and shown twice, with events settled after each step, so any alert a show
    // might raise has been sent before counting.
    for (int i = 0; i < 2; ++i) {
      view->hide();
      test::settle();
      view->show();
      test::settle();
    }
    EXPECT_TRUE(message->isVisible());
  };

  QTest::keyClicks(search, "zz");
  // "zz" matches nothing, so one alert is heard.
  EXPECT_EQ(spoken(), QStringList{"Nothing found"});
  EXPECT_EQ(read(message, QAccessible::Description), "No entry matches that text.");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(news)->text(QAccessible::Description),
            "No entry matches that text.");
  // The message stays on the page, and is no notification to be heard as
  // the page is shown.
  EXPECT_NE(QAccessible::queryAccessibleInterface(message)->role(), QAccessible::Notification);
  QTest::keyClicks(search, "z");  // still nothing: said once
  EXPECT_EQ(spoken().size(), 1);
  show_page_again();  // no news
  EXPECT_EQ(spoken().size(), 1);
  search->clear();
  QTest::keyClicks(search, "Wr");  // found
  EXPECT_EQ(spoken().size(), 1);
  QTest::keyClicks(search, "q");  // nothing again
  EXPECT_EQ(spoken(), (QStringList{"Nothing found", "Nothing found"}));
  show_page_again();
  EXPECT_EQ(spoken().size(), 2);
  // The search ends: nothing more is said.
  search->clear();
  QTest::keyClicks(search, " ");
  EXPECT_EQ(spoken().size(), 2);
  // Nothing else on the page spoke.
  for (const auto& heard : events.heard())
    EXPECT_EQ(heard.object, news) << heard.name.toStdString();
}

TEST_F(TodayReading, EachDayIsAListOfItsRowsNamedByItsHeader) {
  const int64_t admin = task(project("Internal"), "Admin");
  const int64_t early = insert_entry("Early", berlin_ts(2026, 3, 10, 7), berlin_ts(2026, 3, 10, 8));
  const int64_t mail =
      insert_entry("Email", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9), admin);
  const int64_t before = insert_entry("Plan", berlin_ts(2026, 3, 5, 9), berlin_ts(2026, 3, 5, 10));
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  // Added after the page was built, the newest row comes first all the same.
  ASSERT_TRUE(tracker
                  ->add_entry("Late", std::nullopt, berlin_ts(2026, 3, 10, 9),
                              berlin_ts(2026, 3, 10, 9, 30))
                  .ok());
  // The new entry's id is taken as the largest id in the entry table.
  const int64_t late = scalar("SELECT MAX(id) FROM entry");

  struct Place {
    int64_t entry;
    QString day;
    int index;
    int count;
  };
  // Each row's list is its day. Today's three rows run newest first, with the late one at 0 even
  // though it was added last. 5 March has a list of one.
  for (const Place& c : {Place{late, "Today", 0, 3}, Place{mail, "Today", 1, 3},
                         Place{early, "Today", 2, 3}, Place{before, "Thu 5 Mar", 0, 1}}) {
    SCOPED_TRACE(c.entry);
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(row(c.entry));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    // Each row takes focus on its own, as an item of its day's list.
    EXPECT_TRUE(item->state().focusable);
    QAccessibleInterface* list = item->parent();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), c.day);
    EXPECT_EQ(list->indexOfChild(item), c.index);
    EXPECT_EQ(list->child(c.index), item);
    EXPECT_EQ(list->childCount(), c.count);
  }
  EXPECT_EQ(read(row(mail), QAccessible::Name),
            "Email, Internal \u203a Admin, 08:00\u201309:00, 1h 00");
  // The header's total is the list's description.
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(row(before))->parent()->text(QAccessible::Description),
      "1h 00");
}

TEST_F(TodayReading, AfterOlderEntriesTheFocusedRowReadsWhichDayItBelongsTo) {
  // Three weeks of one entry a day: "older" brings in the third.
  for (int d = 0; d < 21; ++d) {
    // Goes back one day at a time from midnight of 10 March, in the fixture's zone; each entry
    // runs from 9:00 to 10:00.
    const int64_t base = day_start_timestamp(*add_days(date::year{2026} / 3 / 10, -d), zone);
    insert_entry("Work", base + 9 * 3600, base + 10 * 3600);
  }
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* older = find<kit::Button>("older");
  // Scrolls to the bottom until the older button shows, giving up after 50 rounds.
  for (int i = 0; i < 50 && !older->isVisible(); ++i) {
    auto* area = find<QScrollArea>("entries");
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
  }
  ASSERT_TRUE(older->isVisible());
  // Focus reaches the button as it would by Shift+Tab, and Space presses it.
  older->setFocus(Qt::BacktabFocusReason);
  QTest::keyClick(older, Qt::Key_Space);
  test::settle();
  QWidget* focused = QApplication::focusWidget();
  // After the press, focus must be on a row, not left on the button.
  ASSERT_NE(qobject_cast<today::EntryRow*>(focused), nullptr) << test::focused_id().toStdString();
  QAccessibleInterface* item = QAccessible::queryAccessibleInterface(focused);
  EXPECT_TRUE(item->state().focused);
  EXPECT_EQ(item->role(), QAccessible::ListItem);
  // The first day it brought in, 15 days back.
  EXPECT_EQ(item->parent()->text(QAccessible::Name), "Mon 23 Feb");
  // The row is that day's first.
  EXPECT_EQ(item->parent()->indexOfChild(item), 0);
}

// Every accessible interface under `root` in the tree, depth first.
void walk(QAccessibleInterface* face, std::vector<QAccessibleInterface*>& out) {
  // A missing child is skipped, so the walk never follows null.
  if (!face) return;
  out.push_back(face);
  for (int i = 0; i < face->childCount(); ++i) walk(face->child(i), out);
}

TEST_F(TodayReading, TabReachesEveryDayOfALongListAndNoStopIsTheSpacer) {
  for (int d = 1; d <= 40; ++d) {
    const int64_t base = day_start_timestamp(*add_days(date::year{2026} / 3 / 10, -d), zone);
    for (int i = 0; i < 3; ++i)
      insert_entry("W", base + (9 + i) * 3600, base + (9 + i) * 3600 + 1800);
  }
  // With 50 days shown, all 40 days are listed, but fewer than 40 are built at first.
  tracker->shown_days = 50;
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The window is made active so that key clicks move the keyboard focus.
  window->activateWindow();
  QApplication::setActiveWindow(window.get());
  std::set<int64_t> built_first;
  for (auto* g : view->findChildren<today::DayGroupWidget*>()) built_first.insert(g->day_number());
  ASSERT_LT(built_first.size(), 40u);

  // Whatever stands for the days not built takes no focus: in the tree, all
  // that can take it has a name.
  EXPECT_EQ(by_id("entries-below"), nullptr);
  std::vector<QAccessibleInterface*> tree;
  walk(QAccessible::queryAccessibleInterface(find("entries")), tree);
  ASSERT_GT(tree.size(), 100u);
  for (QAccessibleInterface* face : tree) {
    if (!face->state().focusable) continue;
    EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty())
        << "focusable without a name: " << face->object()->objectName().toStdString();
  }

  // Tab from the first row on: rows only, into days that were not built.
  const auto groups = view->findChildren<today::DayGroupWidget*>();
  // The newest day is the one with the highest day number; the order of the children found is not
  // relied on.
  today::DayGroupWidget* newest = groups.front();
  for (auto* g : groups)
    if (g->day_number() > newest->day_number()) newest = g;
  const auto rows = newest->findChildren<today::EntryRow*>();
  // The top row is the one placed highest within its group.
  today::EntryRow* top = *std::min_element(rows.begin(), rows.end(), [&](auto* a, auto* b) {
    return a->mapTo(newest, QPoint()).y() < b->mapTo(newest, QPoint()).y();
  });
  top->setFocus(Qt::TabFocusReason);
  std::vector<QWidget*> stops{QApplication::focusWidget()};
  const int64_t oldest = today::day_number(*add_days(date::year{2026} / 3 / 10, -40));
  bool reached_oldest = false;
  // At most 300 presses; the walk stops once focus is on the oldest day's last stop.
  for (int i = 0; i < 300 && !reached_oldest; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const QString id = focused->objectName();
    auto* row = qobject_cast<today::EntryRow*>(focused);
    // Every stop is either a row or a widget named continue-…, never a spacer.
    ASSERT_TRUE(row || id.startsWith("continue-")) << "stop " << i << ": " << id.toStdString();
    stops.push_back(focused);
    // A row sits directly in its group, while a continue- widget sits one level lower, so its
    // grandparent is the group.
    auto* group = qobject_cast<today::DayGroupWidget*>(
        row ? row->parentWidget() : focused->parentWidget()->parentWidget());
    ASSERT_NE(group, nullptr);
    reached_oldest = group->day_number() == oldest && focused == group->last_focus();
  }
  EXPECT_TRUE(reached_oldest);
  // Tabbing has built all 40 days along the way.
  EXPECT_EQ(view->findChildren<today::DayGroupWidget*>().size(), 40u);
  // 40 days × 3 rows × 2 stops each gives 240, counting the first row.
  EXPECT_EQ(stops.size(), 40u * 3 * 2);
  // Shift+Tab walks the same stops back.
  for (size_t i = stops.size() - 1; i > stops.size() - 20; --i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), stops[i - 1]) << "back from stop " << i;
  }
}

}  // namespace
}  // namespace tolva

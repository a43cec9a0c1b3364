// The Today page with hostile data: a start the calendar cannot hold beside
// an ordinary day, descriptions and names of megabytes, and a million
// entries dated after today.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <string>
#include <vector>

#include "i18n/i18n.h"
#include "report/report.h"
#include "support/window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/elided_label.h"
#include "ui/today/day_bar.h"
#include "ui/today/day_group.h"
#include "ui/today/entry_row.h"
#include "ui/today/today_model.h"
#include "ui/today/today_view.h"
#include "util/text.h"

namespace tolva {
namespace {

using test::berlin_ts;

class HostileData : public test::PageFixture<TodayView> {
 protected:
  QWidget* day_group(LocalDate date) const {
    return view->findChild<QWidget*>(QString("day-%1").arg(today::day_number(date)));
  }
  QString label_of(QWidget* group, const char* id) const {
    auto* label = group ? group->findChild<QLabel*>(id) : nullptr;
    return label ? label->text() : QString("(none)");
  }
  // 4000 entries from August 2035 on, 45 minutes apart: too many for the
  // Tracker to hold.
  void insert_later_entries() {
    sql("BEGIN");
    {
      SQLite::Statement s(db(),
                          "INSERT INTO entry (description, start_ts, end_ts) VALUES (?1, ?2, ?3)");
      int64_t start = berlin_ts(2035, 8, 1, 8);
      for (int i = 0; i < 4000; ++i, start += 2700) {
        s.bind(1, "Planned " + std::to_string(i));
        s.bind(2, start);
        s.bind(3, start + 2400);
        s.exec();
        s.reset();
      }
    }
    sql("COMMIT");
  }
};

TEST_F(HostileData, AStartOutsideTheCalendarLeavesTodayItsTotalAndItsBar) {
  // 6h 34 today in three pieces, and an entry far beyond the calendar's end,
  // as an import brings it.
  insert_entry("Morning", berlin_ts(2026, 3, 10, 6), berlin_ts(2026, 3, 10, 9, 4));
  insert_entry("Late morning", berlin_ts(2026, 3, 10, 9, 30), berlin_ts(2026, 3, 10, 10));
  const int64_t far = insert_entry("Far", 9000000000000000, 9000000000003600);
  now = berlin_ts(2026, 3, 10, 14);
  ASSERT_TRUE(tracker->start_entry("Now", std::nullopt).ok());
  now = berlin_ts(2026, 3, 10, 17);
  ASSERT_NO_FATAL_FAILURE(show_page());

  QWidget* today = day_group(date::year{2026} / 3 / 10);
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(label_of(today, "day-label"), "Today");
  EXPECT_EQ(label_of(today, "day-total"), "6h 34");
  auto* bar = today->findChild<today::DayBar*>("day-bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->pieces().size(), 5u);  // three pieces, two breaks

  // The far entry stays reachable, in a group of the epoch's day that counts nothing.
  QWidget* epoch = day_group(date::year{1970} / 1 / 1);
  ASSERT_NE(epoch, nullptr);
  EXPECT_EQ(label_of(epoch, "day-label"), "Thu 1 Jan 1970");
  EXPECT_EQ(label_of(epoch, "day-total"), "0m");
  EXPECT_NE(epoch->findChild<QWidget*>(QString("entry-%1").arg(far)), nullptr);

  // A tick keeps it so.
  now += 60;
  tracker->tick();
  QApplication::processEvents();
  EXPECT_EQ(label_of(today, "day-total"), "6h 35");
}

TEST_F(HostileData, StartsOnBothSidesOfTheCalendarMakeTwoGroupsOfOneDay) {
  insert_entry("Today", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  const int64_t late = insert_entry("Late", 9000000000000000, 9000000000003600);
  // Running since before the calendar began: it overlaps every day.
  const int64_t early = insert_entry("Early", -9000000000000000, std::nullopt);
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto groups = view->findChildren<today::DayGroupWidget*>();
  const int64_t epoch = today::day_number(date::year{1970} / 1 / 1);
  int epoch_groups = 0;
  for (auto* g : groups)
    if (g->day_number() == epoch && g->isVisibleTo(view)) ++epoch_groups;
  EXPECT_EQ(epoch_groups, 2);
  EXPECT_NE(view->findChild<QWidget*>(QString("entry-%1").arg(late)), nullptr);
  EXPECT_NE(view->findChild<QWidget*>(QString("entry-%1").arg(early)), nullptr);
  // Today counts the running entry from midnight to now (10:00) and, on top,
  // the hour that overlaps it.
  EXPECT_EQ(label_of(day_group(date::year{2026} / 3 / 10), "day-total"), "11h 00");
  // A change rebuilds the list without losing either group.
  ASSERT_TRUE(tracker
                  ->add_entry("More", std::nullopt, berlin_ts(2026, 3, 10, 9),
                              berlin_ts(2026, 3, 10, 9, 30))
                  .ok());
  QApplication::processEvents();
  epoch_groups = 0;
  for (auto* g : view->findChildren<today::DayGroupWidget*>())
    if (g->day_number() == epoch && g->isVisibleTo(view)) ++epoch_groups;
  EXPECT_EQ(epoch_groups, 2);
}

// About 10 MB of words on one line.
std::string ten_megabytes() {
  std::string text = "Lorem";
  while (text.size() < 10'000'000) text += " ipsum dolor sit amet";
  return text;
}

TEST_F(HostileData, TenMegabytesShowTheirStartAndShowingThemNeverShortensThem) {
  const std::string long_text = ten_megabytes();
  const int64_t project = this->project("Client");
  const int64_t task = this->task(project, long_text);
  const int64_t ended =
      insert_entry(long_text, berlin_ts(2026, 3, 9, 9), berlin_ts(2026, 3, 9, 10));
  insert_entry("Lorem review", berlin_ts(2026, 3, 9, 11), berlin_ts(2026, 3, 9, 12), task);
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());

  // The ended entry's row shows the start of its description.
  auto* row_text =
      find(QString("entry-%1").arg(ended))->findChild<kit::ElidedLabel*>("entry-description");
  ASSERT_NE(row_text, nullptr);
  EXPECT_TRUE(row_text->shown_text().startsWith("Lorem ipsum"));

  // Continued, it runs: the input shows its start, and leaving the input
  // writes nothing.
  auto* continue_button = find(QString("continue-%1").arg(ended));
  QTest::mouseClick(continue_button, Qt::LeftButton);
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->description, long_text);
  QLineEdit* input = view->description_input();
  EXPECT_TRUE(input->text().startsWith("Lorem ipsum"));
  EXPECT_LE(input->text().size(), static_cast<qsizetype>(kShownChars) + 1);
  const uint64_t revision = tracker->revision;
  input->setFocus();
  find("add-time")->setFocus();
  EXPECT_EQ(tracker->revision, revision);
  EXPECT_EQ(tracker->running->description, long_text);
  // A tick and the task picker leave it whole too.
  now += 1;
  tracker->tick();
  EXPECT_EQ(tracker->running->description, long_text);
  view->toggle_start_stop();
  EXPECT_EQ(all_entries().back().description, long_text);

  // The suggestion for it and its task's label are drawn as a bounded prefix.
  input->setFocus();
  QTest::keyClicks(input, "Lorem");
  ASSERT_FALSE(view->suggestions().empty());
  for (auto* label : find("suggestions")->findChildren<kit::ElidedLabel*>())
    EXPECT_LE(label->bounded_text().size(), static_cast<qsizetype>(kShownChars) + 1);
  auto* first = find("suggestion-0")->findChild<kit::ElidedLabel*>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->shown_text().startsWith("Lorem"));
}

// Qt's warnings while a test runs.
std::vector<std::string>* g_warnings = nullptr;
void keep_warning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (g_warnings && type == QtWarningMsg) g_warnings->push_back(text.toStdString());
}

TEST_F(HostileData, ThousandsOfLaterEntriesAreHeldAndBuiltAFewDaysAtATime) {
  std::vector<std::string> warnings;
  g_warnings = &warnings;
  QtMessageHandler previous = qInstallMessageHandler(keep_warning);
  const int64_t today_id =
      insert_entry("Today's work", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  insert_later_entries();
  ASSERT_TRUE(tracker->reload().ok());
  EXPECT_FALSE(tracker->later_held);
  EXPECT_EQ(tracker->recent_entries.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(show_page());

  auto rows = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return view->findChildren<today::EntryRow*>().size();
  };
  EXPECT_LE(rows(), 310u);
  // The newest day, at the top, is of another year: it shows it.
  today::DayGroupWidget* top = nullptr;
  for (auto* g : view->findChildren<today::DayGroupWidget*>())
    if (!top || g->day_number() > top->day_number()) top = g;
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(label_of(top, "day-label").endsWith(" 2035"))
      << label_of(top, "day-label").toStdString();
  const int64_t top_day = top->day_number();

  // Down to today at the bottom: the list moves on and never holds more.
  auto* area = find<QScrollArea>("entries");
  for (int i = 0; i < 200 && !view->findChild<QWidget*>(QString("entry-%1").arg(today_id)); ++i) {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LE(rows(), 310u);
  }
  QWidget* today = day_group(date::year{2026} / 3 / 10);
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(label_of(today, "day-label"), "Today");
  EXPECT_EQ(label_of(today, "day-total"), "1h 00");
  // And back up: the newest day again.
  for (int i = 0; i < 200 && area->verticalScrollBar()->value() > 0; ++i) {
    area->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
  }
  QApplication::processEvents();
  EXPECT_NE(view->findChild<QWidget*>(QString("day-%1").arg(top_day)), nullptr);
  EXPECT_LE(rows(), 310u);
  qInstallMessageHandler(previous);
  g_warnings = nullptr;
  for (const std::string& w : warnings)
    EXPECT_EQ(w.find("largest allowed size"), std::string::npos) << w;
}

// When the view nears an edge of the window of later entries, the window
// moves and the view waits for it to be laid out; should that never come,
// a timeout frees it. Every move starts that one timeout again: one left
// from an earlier move never frees the view a later move is waiting for.
TEST_F(HostileData, EachMoveOfTheWindowStartsItsOneTimeoutAgain) {
  insert_later_entries();
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_FALSE(tracker->later_held);
  ASSERT_NO_FATAL_FAILURE(show_page());
  const QList<QTimer*> timeouts = view->findChildren<QTimer*>("pending-scroll-timeout");
  ASSERT_EQ(timeouts.size(), 1);
  QTimer* timeout = timeouts.front();
  // Longer here, so that a slow machine does not see it end while the test
  // looks at it.
  timeout->setInterval(2000);
  QScrollBar* bar = find<QScrollArea>("entries")->verticalScrollBar();
  // Down until the window moves: the timeout runs.
  for (int i = 0; i < 100 && !timeout->isActive(); ++i) {
    bar->setValue(bar->maximum());
    QApplication::processEvents();
  }
  ASSERT_TRUE(timeout->isActive());
  QElapsedTimer clock;
  clock.start();
  const qint64 first_end = timeout->remainingTime();
  // A while later the window moves again, up to the top, once the view has
  // come where the first move sent it; the timeout then ends its whole time
  // after this move, not with the first one's.
  ASSERT_TRUE(test::eventually([&] { return clock.elapsed() >= 30; }));
  EXPECT_TRUE(test::eventually([&] {
    bar->setValue(0);
    return timeout->isActive() && clock.elapsed() + timeout->remainingTime() >= first_end + 25;
  })) << "the window did not move again, or its move did not start the timeout again";
  EXPECT_EQ(view->findChildren<QTimer*>("pending-scroll-timeout").size(), 1);
}

}  // namespace
}  // namespace tolva

/*
 * Tests the entry form's date-time picker, first through its free functions and then as a live
 * widget in a host window. resolve_wall_clock turns a picked Berlin date and time into epoch
 * seconds or an error text, and gives back a stored value whose picked minute still matches.
 * format_picked fills strftime-like patterns. PickerTest builds a picker on a fresh host with
 * today fixed at 2026-03-29 and drives it by mouse and keys. It checks the shown text, the popup's
 * fields, the calendar's cursor and its accessibility tree.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "support/access_events.h"
#include "support/window_fixture.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/kit/text_input.h"
#include "ui/kit/texts.h"

namespace tolva::test {
namespace {

// Turns a result into one string, either the number or the error text, so values and errors
// compare in a single EXPECT_EQ.
std::string result_text(const Result<int64_t>& r) { return r ? std::to_string(*r) : r.error(); }

// Sets date, hour and minute and leaves every other field at PickedTime's defaults, which the
// cases treat as no seconds picked.
PickedTime at(LocalDate d, int h, int m) {
  PickedTime p;
  p.date = d;
  p.hour = static_cast<uint8_t>(h);
  p.minute = static_cast<uint8_t>(m);
  return p;
}

TEST(ResolveWallClock, KeepsUntouchedValuesAndResolvesPickedOnesInTheZone) {
  apply_language(Language::En);
  // The 37 seconds make a kept stored value tell apart from a freshly resolved minute, which would
  // end in :00.
  const int64_t stored = berlin_ts(2026, 3, 10, 9, 0, 37);
  // The error expected for a wall-clock time the zone lacks, and also for a date the calendar
  // lacks.
  const std::string gap = translate_key("entry.no_such_time");
  struct Case {
    const char* what;
    PickedTime picked;
    std::optional<int64_t> stored;
    std::string expected;
  };
  PickedTime with_seconds = at(ymd(2026, 3, 10), 9, 0);
  with_seconds.second = 5;
  // On 2024-03-31 Berlin clocks jump from 02:00 to 03:00, and on 2024-10-27 the hour from 02:00 to
  // 03:00 runs twice; those dates test the gap and the repeated hour.
  const Case cases[] = {
      {"untouched keeps its seconds", at(ymd(2026, 3, 10), 9, 0), stored, std::to_string(stored)},
      {"another minute", at(ymd(2026, 3, 10), 9, 1), stored,
       std::to_string(berlin_ts(2026, 3, 10, 9, 1))},
      {"another date", at(ymd(2026, 3, 11), 9, 0), stored,
       std::to_string(berlin_ts(2026, 3, 11, 9, 0))},
      {"seconds picked count as touched", with_seconds, stored,
       std::to_string(berlin_ts(2026, 3, 10, 9, 0, 5))},
      {"no stored value", at(ymd(2026, 3, 10), 9, 0), std::nullopt,
       std::to_string(berlin_ts(2026, 3, 10, 9, 0))},
      {"inside the spring gap", at(ymd(2024, 3, 31), 2, 30), std::nullopt, gap},
      {"inside the gap with a stored value", at(ymd(2024, 3, 31), 2, 0), stored, gap},
      // 03:00 CEST = 01:00 UTC.
      {"the end of the gap", at(ymd(2024, 3, 31), 3, 0), std::nullopt, "1711846800"},
      // The first 02:30 is still CEST: 00:30 UTC; the second would be 01:30 UTC.
      {"a repeated time is the earlier", at(ymd(2024, 10, 27), 2, 30), std::nullopt, "1729989000"},
      {"nothing picked", PickedTime{}, stored, translate_key("entry.pick_time")},
      {"an impossible date", at(date::year{2026} / 2 / 30, 9, 0), std::nullopt, gap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(result_text(resolve_wall_clock(c.picked, c.stored, berlin())), c.expected);
  }
}

TEST(ResolveWallClock, AStoredValueOnTheSecondReadingOfARepeatedHourRoundTrips) {
  // 02:30:10 on the second pass (CET): 01:30:10 UTC.
  const int64_t second_pass = 1729992610;
  // Shown as 02:30 with the seconds dropped, exactly as the first pass would be shown.
  const PickedTime shown = picked_from_timestamp(second_pass, berlin());
  EXPECT_EQ(shown, at(ymd(2024, 10, 27), 2, 30));
  // With the stored value given, the matching minute keeps the second-pass instant and its 10
  // seconds.
  EXPECT_EQ(result_text(resolve_wall_clock(shown, second_pass, berlin())),
            std::to_string(second_pass));
  // Without the stored value the same wall-clock time is the first pass.
  EXPECT_EQ(result_text(resolve_wall_clock(shown, std::nullopt, berlin())), "1729989000");
  // Truncation keeps the reading: 01:30:00 UTC, not the first pass.
  EXPECT_EQ(truncate_to_minute(second_pass, berlin()), 1729992600);
}

TEST(ResolveWallClock, AStoredValueBeyondTheCalendarCountsAsTheEpoch) {
  const int64_t huge = INT64_MAX;
  const PickedTime shown = picked_from_timestamp(huge, berlin());
  // The huge stored value is shown as the epoch, which is 01:00 on 1970-01-01 in Berlin (UTC+1).
  EXPECT_EQ(shown, at(ymd(1970, 1, 1), 1, 0));
  // One minute after the shown epoch no longer matches, so it resolves to 60 seconds rather than
  // to the stored value.
  EXPECT_EQ(result_text(resolve_wall_clock(at(ymd(1970, 1, 1), 1, 1), huge, berlin())), "60");
}

TEST(FormatPicked, PatternsOfTheClockAndTheLanguages) {
  const LocalDate d = ymd(2026, 3, 29);
  // %-I drops the leading zero and gives 12 for hours 0 and 12, and %p follows the hour; 21:05
  // becomes 9:05 PM.
  EXPECT_EQ(format_picked("%Y/%m/%d %-I:%M %p", d, 21, 5), "2026/03/29 9:05 PM");
  EXPECT_EQ(format_picked("%Y/%m/%d %-I:%M %p", d, 0, 30), "2026/03/29 12:30 AM");
  EXPECT_EQ(format_picked("%Y/%m/%d %-I:%M %p", d, 12, 0), "2026/03/29 12:00 PM");
  EXPECT_EQ(format_picked("%Y/%m/%d %H:%M", d, 9, 5), "2026/03/29 09:05");
  EXPECT_EQ(format_picked("%d.%m.%Y %H:%M", ymd(2026, 1, 2), 21, 5), "02.01.2026 21:05");
  // %% gives a percent sign, an unknown %q stays as written, and a lone trailing % is kept.
  EXPECT_EQ(format_picked("%-d.%-m. %% %q", ymd(2026, 1, 2), 0, 0), "2.1. % %q");
  EXPECT_EQ(format_picked("trailing %", d, 0, 0), "trailing %");
}

// Holds one host window per picker; make replaces host without deleting the old one, so a test
// that calls make twice must delete host itself first.
class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override { apply_language(Language::En); }
  void TearDown() override {
    delete host;
    apply_language(Language::En);
  }
  DateTimePicker* make(ClockFormat clock, uint8_t week_start = 0) {
    host = new QWidget();
    host->resize(400, 100);
    auto* picker = new_date_time_picker(clock, host, berlin(), week_start);
    picker->setGeometry(10, 10, 300, 32);
    // Fixes today at 2026-03-29, so the calendar does not depend on the real date.
    picker->set_today(ymd(2026, 3, 29));
    host->show();
    // EXPECT rather than ASSERT, since gtest's fatal asserts need a void function and make returns
    // the picker.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host));
    return picker;
  }
  QWidget* host = nullptr;
};

TEST_F(PickerTest, ShowsTheValueInTheLanguagesPatternAndTheClock) {
  const int64_t evening = berlin_ts(2026, 3, 29, 21, 5, 42);
  struct Case {
    Language language;
    ClockFormat clock;
    const char* shown;
  };
  const Case cases[] = {
      {Language::En, ClockFormat::H12, "2026/03/29 9:05 PM"},
      {Language::En, ClockFormat::H24, "2026/03/29 21:05"},
      {Language::De, ClockFormat::H24, "29.03.2026 21:05"},
      {Language::Fr, ClockFormat::H24, "29/03/2026 21:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    apply_language(c.language);
    DateTimePicker* picker = make(c.clock);
    // An empty picker shows the toolkit placeholder and hides its clear button.
    EXPECT_EQ(picker->display_text(), kit::kit_text("DatePicker.placeholder", "Pick a date"));
    EXPECT_FALSE(picker->findChild<kit::Button*>("date-picker-clear")->isVisible());
    set_picker_from_timestamp(*picker, evening);
    EXPECT_EQ(picker->display_text().toStdString(), c.shown);
    // The stored 42 seconds do not reach the picked value, which holds whole minutes.
    EXPECT_EQ(picker->value().second, 0);
    EXPECT_TRUE(picker->findChild<kit::Button*>("date-picker-clear")->isVisible());
    // Each round frees its own host and clears the pointer, so TearDown does not delete it again.
    delete host;
    host = nullptr;
  }
}

TEST_F(PickerTest, TheUntouchedMinuteKeepsTheStoredSecondsThroughThePopup) {
  DateTimePicker* picker = make(ClockFormat::H24);
  const int64_t stored = berlin_ts(2026, 3, 10, 9, 0, 37);
  set_picker_from_timestamp(*picker, stored);
  // Untouched, the picker resolves back to the exact stored instant, 37 seconds included.
  EXPECT_EQ(result_text(resolve_picked_time(*picker, stored)), std::to_string(stored));

  QTest::mouseClick(picker, Qt::LeftButton);
  ASSERT_TRUE(picker->is_open());
  DateTimePopup* popup = picker->popup();
  EXPECT_EQ(popup->findChild<TimeSpin*>("date-picker-hour")->text(), "09");
  EXPECT_EQ(popup->findChild<TimeSpin*>("date-picker-minute")->text(), "00");
  // The 24-hour clock has no AM or PM buttons.
  EXPECT_EQ(popup->am_button(), nullptr);

  // 09:01 is a new value, to the minute.
  popup->findChild<TimeSpin*>("date-picker-minute")->setFocus();
  QTest::keyClick(popup->findChild<TimeSpin*>("date-picker-minute"), Qt::Key_Up);
  EXPECT_EQ(picker->display_text(), "2026/03/10 09:01");
  EXPECT_EQ(result_text(resolve_picked_time(*picker, stored)),
            std::to_string(berlin_ts(2026, 3, 10, 9, 1)));
  // Back at 09:00 it equals the stored value again.
  QTest::keyClick(popup->findChild<TimeSpin*>("date-picker-minute"), Qt::Key_Down);
  EXPECT_EQ(result_text(resolve_picked_time(*picker, stored)), std::to_string(stored));

  // Another day in the calendar: that day at 09:00:00.
  CalendarGrid* grid = popup->calendar();
  const QRect cell = grid->cell_rect(ymd(2026, 3, 12));
  ASSERT_FALSE(cell.isEmpty());
  // Clicking another day keeps the picked time and drops the stored seconds: 2026-03-12 at
  // 09:00:00.
  QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(picker->value().date, ymd(2026, 3, 12));
  EXPECT_EQ(result_text(resolve_picked_time(*picker, stored)),
            std::to_string(berlin_ts(2026, 3, 12, 9, 0)));
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(picker->is_open());
}

// Compares grabbed pixels, so the frame is judged by how the picker is actually drawn.
TEST_F(PickerTest, AClickedFieldDrawsNoFocusFrameAndTabDoes) {
  DateTimePicker* picker = make(ClockFormat::H24);
  auto* before = new kit::TextInput(host);
  before->setGeometry(10, 50, 300, 32);
  before->show();
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  before->setFocus(Qt::OtherFocusReason);
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 10, 9, 0));
  const QImage plain = picker->grab().toImage();

  // Opened and closed by the mouse: the focus is back on the field, unframed.
  QTest::mouseClick(picker, Qt::LeftButton);
  ASSERT_TRUE(picker->is_open());
  QApplication::processEvents();
  picker->close_popup();
  QApplication::processEvents();
  ASSERT_TRUE(picker->hasFocus());
  // Same pixels as before, so focus that returns from a mouse-opened popup draws no frame.
  EXPECT_EQ(picker->grab().toImage(), plain);

  // Reached with Tab, and back from the popup by the keyboard: framed.
  QTest::mouseClick(before, Qt::LeftButton);
  // The picker was created before the text input, so Qt's default tab order puts it first and
  // Backtab lands on it as keyboard focus.
  QTest::keyClick(before, Qt::Key_Backtab);
  ASSERT_TRUE(picker->hasFocus());
  const QImage tabbed = picker->grab().toImage();
  EXPECT_NE(tabbed, plain);
  QTest::keyClick(picker, Qt::Key_Space);
  ASSERT_TRUE(picker->is_open());
  QTest::keyClick(picker->popup()->calendar(), Qt::Key_Escape);
  ASSERT_TRUE(picker->hasFocus());
  // Escape from a popup reached by keyboard must keep the framed look.
  EXPECT_EQ(picker->grab().toImage(), tabbed);
}

TEST_F(PickerTest, ClearingTheDateAsksForADate) {
  DateTimePicker* picker = make(ClockFormat::H24);
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 10, 9, 0));
  QTest::mouseClick(picker->findChild<kit::Button*>("date-picker-clear"), Qt::LeftButton);
  // The date can be empty; once cleared it resolves to the pick-a-time error, even with a stored
  // instant.
  EXPECT_FALSE(picker->value().date);
  EXPECT_EQ(result_text(resolve_picked_time(*picker, berlin_ts(2026, 3, 10, 9, 0))),
            translate_key("entry.pick_time"));
  // Delete on the focused field clears too.
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 10, 9, 0));
  picker->setFocus();
  QTest::keyClick(picker, Qt::Key_Delete);
  EXPECT_FALSE(picker->value().date);
}

TEST_F(PickerTest, TheTwelveHourClockOffersAmAndPm) {
  DateTimePicker* picker = make(ClockFormat::H12);
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 29, 9, 5));
  // The 12-hour display drops the hour's leading zero and adds AM or PM.
  EXPECT_EQ(picker->display_text(), "2026/03/29 9:05 AM");
  picker->open_popup();
  DateTimePopup* popup = picker->popup();
  ASSERT_NE(popup->am_button(), nullptr);
  ASSERT_NE(popup->pm_button(), nullptr);
  EXPECT_EQ(popup->findChild<TimeSpin*>("date-picker-hour")->minimum(), 1);
  EXPECT_EQ(popup->findChild<TimeSpin*>("date-picker-hour")->maximum(), 12);
  EXPECT_EQ(popup->findChild<TimeSpin*>("date-picker-hour")->text(), "9");
  // PM adds 12 to the stored hour: 9 becomes 21.
  QTest::mouseClick(popup->pm_button(), Qt::LeftButton);
  EXPECT_EQ(picker->display_text(), "2026/03/29 9:05 PM");
  EXPECT_EQ(picker->value().hour, 21);
  // 12 with PM still chosen is noon, hour 12; switching to AM makes it midnight, hour 0, shown as
  // 12:05 AM.
  popup->findChild<TimeSpin*>("date-picker-hour")->setValue(12);
  EXPECT_EQ(picker->value().hour, 12);
  QTest::mouseClick(popup->am_button(), Qt::LeftButton);
  EXPECT_EQ(picker->value().hour, 0);
  EXPECT_EQ(picker->display_text(), "2026/03/29 12:05 AM");
}

TEST_F(PickerTest, TheCalendarUsesTheToolkitTexts) {
  apply_language(Language::De);
  DateTimePicker* picker = make(ClockFormat::H24, 0);
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 29, 21, 5));
  picker->open_popup();
  DateTimePopup* popup = picker->popup();
  EXPECT_EQ(popup->title()->text(), "März 2026");
  EXPECT_EQ(kit::calendar_weekday(1), "Mo");
  // Monday first: 2026-03-01 is a Sunday, so the grid starts on 2026-02-23.
  EXPECT_EQ(popup->calendar()->first_shown(), ymd(2026, 2, 23));
  QTest::mouseClick(popup->next_month(), Qt::LeftButton);
  EXPECT_EQ(popup->title()->text(), "April 2026");
  // PageDown in the calendar moves a month, as the next-month button does.
  QTest::keyClick(popup->calendar(), Qt::Key_PageDown);
  EXPECT_EQ(popup->title()->text(), "Mai 2026");
  // Enter picks the cursor's day and closes.
  QTest::keyClick(popup->calendar(), Qt::Key_Return);
  EXPECT_FALSE(picker->is_open());
  // The cursor kept day 29 through both month moves, so Enter picks 2026-05-29 with the time
  // unchanged.
  EXPECT_EQ(picker->value().date, ymd(2026, 5, 29));
  EXPECT_EQ(picker->display_text(), "29.05.2026 21:05");
}

TEST_F(PickerTest, ASundayFirstCalendarStartsOnSunday) {
  // Week start 6 puts Sunday in the first column; 2026-03-01 is a Sunday, so March's grid begins
  // on it with no February days.
  DateTimePicker* picker = make(ClockFormat::H24, 6);
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 29, 21, 5));
  picker->open_popup();
  EXPECT_EQ(picker->popup()->calendar()->first_shown(), ymd(2026, 3, 1));
}

TEST_F(PickerTest, ArrowsMoveTheCalendarsCursorAcrossMonthsAndSpacePicksWithoutClosing) {
  DateTimePicker* picker = make(ClockFormat::H24);
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 31, 8, 15));
  picker->setFocus();
  // Down on the closed, focused field opens the popup with the focus in the calendar and the
  // cursor on the picked day.
  QTest::keyClick(picker, Qt::Key_Down);
  ASSERT_TRUE(picker->is_open());
  CalendarGrid* grid = picker->popup()->calendar();
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(grid->cursor(), ymd(2026, 3, 31));
  // Right from the 31st crosses into April, and the title follows the cursor's month.
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(grid->cursor(), ymd(2026, 4, 1));
  EXPECT_EQ(picker->popup()->title()->text(), "April 2026");
  QTest::keyClick(grid, Qt::Key_Up);
  // Up moves a week back: seven days before 1 April is 25 March.
  EXPECT_EQ(grid->cursor(), ymd(2026, 3, 25));
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Down);
  // Left then Down: 24 March plus seven days is 31 March.
  EXPECT_EQ(grid->cursor(), ymd(2026, 3, 31));
  // The cursor alone picks nothing.
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(picker->value().date, ymd(2026, 3, 31));
  // Space picks the cursor's day, 30 March, and leaves the popup open.
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_TRUE(picker->is_open());
  EXPECT_EQ(picker->display_text(), "2026/03/30 08:15");
  // PageUp keeps the day where the month has it.
  QTest::keyClick(grid, Qt::Key_PageUp);
  // A month back from 30 March has no day 30, so the cursor goes to February's last day, the 28th,
  // since 2026 is no leap year.
  EXPECT_EQ(grid->cursor(), ymd(2026, 2, 28));
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(picker->is_open());
  // Escape closes without picking the cursor's day, so the value stays at the day Space picked.
  EXPECT_EQ(picker->value().date, ymd(2026, 3, 30));
}

// A screen reader hears the arrows move the focus over the days, and the
// picked day as the calendar's value until Space or Enter picks another.
TEST_F(PickerTest, TheCalendarReadsItsCursorAsTheFocusedDayAndThePickedDayAsItsValue) {
  // German, so the accessible names and dates compare against exact strings.
  apply_language(Language::De);
  DateTimePicker* picker = make(ClockFormat::H24);
  set_picker_from_timestamp(*picker, berlin_ts(2026, 3, 31, 8, 15));
  AccessEvents heard;
  picker->setFocus();
  QTest::keyClick(picker, Qt::Key_Down);
  ASSERT_TRUE(picker->is_open());
  CalendarGrid* grid = picker->popup()->calendar();
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  // Maps a day to its accessible child through the grid's own cell index.
  auto cell_of = [&](LocalDate day) { return table->child(grid->cell_index(day)); };
  auto focused_name = [&] {
    QAccessibleInterface* cell = table->focusChild();
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
  };
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_EQ(table->text(QAccessible::Name), "März 2026");
  EXPECT_EQ(table->text(QAccessible::Description), "31.03.2026");
  EXPECT_EQ(table->tableInterface()->columnDescription(0), "Mo");
  EXPECT_EQ(focused_name(), "31.03.2026");
  // Opening by keyboard announces the cursor's day as one focus event in the grid.
  EXPECT_EQ(heard.focused_in(grid), QStringList{"31.03.2026"});

  // Arrows move the focus, into the next month too; the value stays.
  QTest::keyClick(grid, Qt::Key_Right);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(heard.focused_in(grid), (QStringList{"31.03.2026", "01.04.2026", "08.04.2026"}));
  EXPECT_EQ(table->text(QAccessible::Name), "April 2026");
  EXPECT_EQ(table->text(QAccessible::Description), "31.03.2026");
  EXPECT_EQ(focused_name(), "08.04.2026");
  QAccessibleInterface* cursor = cell_of(ymd(2026, 4, 8));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->role(), QAccessible::Cell);
  EXPECT_TRUE(cursor->state().focused);
  EXPECT_FALSE(cursor->state().selected);
  // 31 March stays selected in April's view because April's first week shows it.
  EXPECT_TRUE(cell_of(ymd(2026, 3, 31))->state().selected) << "still shown in April's first week";
  EXPECT_FALSE(cell_of(ymd(2026, 3, 31))->state().focused);
  EXPECT_EQ(picker->value().date, ymd(2026, 3, 31));

  // Space picks the day the focus is on: now it is the value and selected.
  heard.clear();
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(table->text(QAccessible::Description), "08.04.2026");
  EXPECT_TRUE(cursor->state().selected);
  EXPECT_FALSE(cell_of(ymd(2026, 3, 31))->state().selected);
  // Picking changes only the selection, so no focus event is heard.
  EXPECT_TRUE(heard.focused_in(grid).isEmpty()) << "picking moves no focus";
  ASSERT_EQ(table->tableInterface()->selectedCells().size(), 1);
  EXPECT_EQ(table->tableInterface()->selectedCells().front(), cursor);

  // Months browsed on: every cell shown reads its day, the focus follows.
  for (const char* shown : {"08.05.2026", "08.06.2026", "08.07.2026", "08.08.2026"}) {
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(focused_name(), shown);
    // After each month change every child must be valid, be found at its own index and carry a
    // name.
    for (int i = 0; i < table->childCount(); ++i) {
      QAccessibleInterface* cell = table->child(i);
      ASSERT_TRUE(cell && cell->isValid()) << shown << " " << i;
      EXPECT_EQ(table->indexOfChild(cell), i);
      EXPECT_FALSE(cell->text(QAccessible::Name).isEmpty());
    }
  }
  // Browsing four months leaves the value, read as the description, at 8 April.
  EXPECT_EQ(table->text(QAccessible::Description), "08.04.2026");
}

}  // namespace
}  // namespace tolva::test

// Times typed key by key into the picker's popup reach the database as typed.
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <QLineEdit>
#include <QTest>

#include "support/window_fixture.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/entry_form/entry_form.h"
#include "ui/kit/button.h"

namespace tolva::test {
namespace {

// One way of setting a field: typed text, or arrow presses.
struct Keys {
  const char* typed = nullptr;  // selects the field's text first, then types
  int up = 0;                   // Up presses; negative for Down
};

// One parametrised case: how to set the hour and the minute, and the values the spins must show
// afterwards.
struct TypedCase {
  const char* name;
  Keys hour;
  Keys minute;
  bool tab_to_minute;  // reach the minute field with Tab instead of selecting it
  int want_hour;
  int want_minute;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedTime : public WindowFixture<>, public ::testing::WithParamInterface<TypedCase> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(open_window());
    now = berlin_ts(2026, 3, 11, 10, 0, 0);
    // Ends late on its day, so any start on that day is before the end.
    ASSERT_TRUE(tracker
                    ->add_entry("Write", std::nullopt, berlin_ts(2026, 3, 10, 9, 12),
                                berlin_ts(2026, 3, 10, 23, 59))
                    .ok());
  }

  // Start of the newest entry row; scalar gives -1 when there is no row or the value is null.
  int64_t stored_start() { return scalar("SELECT start_ts FROM entry ORDER BY id DESC LIMIT 1"); }

  // Mouse focus as a click would give it; with select, Ctrl+A selects the text so typed digits
  // replace it rather than join it. Positive up means Up presses, negative means Down presses.
  static void press(TimeSpin* spin, const Keys& keys, bool select) {
    spin->setFocus(Qt::MouseFocusReason);
    if (keys.typed) {
      if (select) QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(spin, keys.typed);
    }
    for (int i = 0; i < keys.up; ++i) QTest::keyClick(spin, Qt::Key_Up);
    for (int i = 0; i > keys.up; --i) QTest::keyClick(spin, Qt::Key_Down);
  }
};

TEST_P(TypedTime, TheTypedTimeIsStored) {
  const TypedCase& c = GetParam();
  EntryForm* form = EntryForm::open(*tracker, tracker->recent_entries.front(), window.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->dialog()));
  DateTimePicker* start = form->start_picker();
  start->setFocus();
  // Down on the focused field opens the popup, showing the entry's 09:12 start.
  QTest::keyClick(start, Qt::Key_Down);
  ASSERT_TRUE(start->is_open());
  DateTimePopup* popup = start->popup();
  TimeSpin* hour = popup->findChild<TimeSpin*>("date-picker-hour");
  TimeSpin* minute = popup->findChild<TimeSpin*>("date-picker-minute");
  ASSERT_EQ(hour->text(), "09");
  ASSERT_EQ(minute->text(), "12");

  press(hour, c.hour, true);
  // Tab into the minute is expected to select its whole text, so the typed minute replaces 12
  // without Ctrl+A.
  if (c.tab_to_minute) {
    QTest::keyClick(hour, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), minute);
    ASSERT_EQ(minute->findChild<QLineEdit*>()->selectedText(), "12");
  }
  // Ctrl+A runs only when Tab has not already selected the minute.
  press(minute, c.minute, !c.tab_to_minute);
  EXPECT_EQ(hour->value(), c.want_hour);
  EXPECT_EQ(minute->value(), c.want_minute);

  // Return on whichever spin has focus is expected to close the popup and keep the typed time.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(start->is_open());
  const QString shown = QStringLiteral("2026/03/10 %1:%2")
                            .arg(c.want_hour, 2, 10, QLatin1Char('0'))
                            .arg(c.want_minute, 2, 10, QLatin1Char('0'));
  EXPECT_EQ(start->display_text(), shown);
  // Opened again, the fields show the value in their own format.
  start->open_popup();
  // Single digits come back padded, so typed 8 and 5 reopen as 08 and 05.
  EXPECT_EQ(hour->text(), QStringLiteral("%1").arg(c.want_hour, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(minute->text(), QStringLiteral("%1").arg(c.want_minute, 2, 10, QLatin1Char('0')));
  QTest::keyClick(popup->calendar(), Qt::Key_Escape);
  ASSERT_FALSE(start->is_open());

  QTest::mouseClick(form->findChild<kit::Button*>("save-entry"), Qt::LeftButton);
  // No overlay left means the save went through; if one remains, the form's error text is printed.
  EXPECT_EQ(root->topmost(), nullptr) << form->error().value_or("");
  // The stored start is the typed time on the entry's Berlin day, with seconds at 0.
  EXPECT_EQ(stored_start(), berlin_ts(2026, 3, 10, c.want_hour, c.want_minute));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Arrows: 09 up twice is 11, and 12 down three times is 09. TypedThenArrows: 19 down once is 18,
// and 58 up once is 59.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedTime,
    ::testing::Values(TypedCase{"TwoDigitsEach", {"14"}, {"30"}, false, 14, 30},
                      TypedCase{"LateHour", {"23"}, {"05"}, false, 23, 5},
                      TypedCase{"LeadingZero", {"07"}, {"00"}, false, 7, 0},
                      TypedCase{"MinuteFortyFive", {"16"}, {"45"}, true, 16, 45},
                      TypedCase{"SingleDigits", {"8"}, {"5"}, false, 8, 5},
                      TypedCase{"Arrows", {nullptr, 2}, {nullptr, -3}, false, 11, 9},
                      TypedCase{"TypedThenArrows", {"19", -1}, {"58", 1}, true, 18, 59}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// On the 12-hour clock the typed hour counts within the half of the day shown.
class TypedTimeTwelveHour : public WindowFixture<> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(open_window());
  }
};

TEST_F(TypedTimeTwelveHour, TheTypedAfternoonHourIsStored) {
  now = berlin_ts(2026, 3, 11, 10, 0, 0);
  tracker->settings.clock_format = ClockFormat::H12;
  ASSERT_TRUE(tracker
                  ->add_entry("Write", std::nullopt, berlin_ts(2026, 3, 10, 13, 5),
                              berlin_ts(2026, 3, 10, 23, 59))
                  .ok());
  EntryForm* form = EntryForm::open(*tracker, tracker->recent_entries.front(), window.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->dialog()));
  DateTimePicker* start = form->start_picker();
  start->open_popup();
  TimeSpin* hour = start->popup()->findChild<TimeSpin*>("date-picker-hour");
  TimeSpin* minute = start->popup()->findChild<TimeSpin*>("date-picker-minute");
  // 13:05 shows as hour 1 in the afternoon half.
  ASSERT_EQ(hour->text(), "1");
  hour->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(hour, Qt::Key_A, Qt::ControlModifier);
  // Typed 11 stays in the PM half already shown, so the start becomes 23:45, not 11:45.
  QTest::keyClicks(hour, "11");
  QTest::keyClick(hour, Qt::Key_Tab);
  QTest::keyClicks(minute, "45");
  QTest::keyClick(minute, Qt::Key_Enter);
  EXPECT_EQ(start->display_text(), "2026/03/10 11:45 PM");
  QTest::mouseClick(form->findChild<kit::Button*>("save-entry"), Qt::LeftButton);
  EXPECT_EQ(scalar("SELECT start_ts FROM entry"), berlin_ts(2026, 3, 10, 23, 45));
  tracker->settings.clock_format = ClockFormat::H24;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tolva::test

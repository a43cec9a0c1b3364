// Times of a hundred hours and more are shown whole on the Today page.
#include <gtest/gtest.h>

#include <cmath>

#include "support/window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/figure_label.h"
#include "ui/today/today_view.h"

namespace tolva {
namespace {

class LongTimes : public test::PageFixture<TodayView>, public ::testing::WithParamInterface<int> {};

// The label is wide enough for its whole text and draws all of it.
void expect_whole(kit::FigureLabel* label, const QString& text) {
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), text.toStdString());
  EXPECT_EQ(label->shown_text().toStdString(), text.toStdString());
  EXPECT_GE(label->contentsRect().width(), std::ceil(label->text_width(text)));
}

TEST_P(LongTimes, TheTimerAndTheRowShowTheWholeTime) {
  const int hours = GetParam();
  ASSERT_TRUE(tracker->start_entry("Marathon", std::nullopt).ok());
  Entry entry = *tracker->running;
  const int64_t id = entry.id;
  entry.start_ts = now - hours * 3600 - 2;
  ASSERT_TRUE(tracker->update_entry(entry).ok());
  // Far enough back for the row's day to be listed.
  while (tracker->shown_days * 24 < static_cast<uint64_t>(hours) + 24)
    tracker->show_older_entries();
  ASSERT_NO_FATAL_FAILURE(show_page());

  const QString h = QString::number(hours);
  kit::FigureLabel* timer = find<kit::FigureLabel>("running-time");
  expect_whole(timer, h + ":00:02");
  EXPECT_GE(timer->width(), 110) << "the usual width stays the least";
  expect_whole(find<kit::FigureLabel>(QStringLiteral("duration-%1").arg(id)), h + "h 00");

  // The width follows the text down again.
  entry.start_ts = now - 5;
  ASSERT_TRUE(tracker->update_entry(entry).ok());
  QApplication::processEvents();
  expect_whole(timer, "0:00:05");
  EXPECT_EQ(timer->width(), 110);
}

INSTANTIATE_TEST_SUITE_P(Hours, LongTimes, ::testing::Values(100, 1000));

}  // namespace
}  // namespace tolva

// Small things of the Today page's look: the timer row holds still, the empty
// search state reads as one line, a focused row and a white dot show, a long
// running description shows its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "i18n/i18n.h"
#include "support/window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/button.h"
#include "ui/kit/select.h"
#include "ui/kit/theme.h"
#include "ui/today/today_view.h"

namespace tolva {
namespace {

class TodayDetails : public test::PageFixture<TodayView> {
 protected:
  void TearDown() override {
    PageFixture::TearDown();
    apply_language(Language::En);
  }

  QRect in_window(QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint()), w->size()); }
};

TEST_F(TodayDetails, ThePickerHoldsStillWhenStartBecomesStop) {
  for (Language language : {Language::En, Language::De}) {
    apply_language(language);
    ASSERT_NO_FATAL_FAILURE(show_page());
    auto* picker = find<kit::SearchableSelect>("select");
    auto* start_stop = find<kit::Button>("start-stop");
    const QRect picker_before = in_window(picker);
    const QRect button_before = in_window(start_stop);
    QTest::mouseClick(start_stop, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(tracker->running.has_value());
    EXPECT_EQ(in_window(picker), picker_before);
    EXPECT_EQ(in_window(start_stop), button_before);
    QTest::mouseClick(start_stop, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(tracker->running.has_value());
    EXPECT_EQ(in_window(picker), picker_before);
  }
}

TEST_F(TodayDetails, TheEmptySearchStateIsOneLineWhereThereIsRoom) {
  ASSERT_TRUE(tracker->add_entry("Write", std::nullopt, now - 7200, now - 3600).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* search = find<QLineEdit>("search");
  search->setFocus();
  QTest::keyClicks(search, "zzz");
  auto* text = find<QLabel>("nothing-found-text");
  ASSERT_TRUE(text->isVisible());
  ASSERT_EQ(text->text(), "No entry matches that text.");
  EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text()));
  EXPECT_LT(text->height(), 2 * text->fontMetrics().lineSpacing()) << "a single line";
}

// The colour `top` gives over `under`, as the painter blends them.
QColor over(const QColor& under, const QColor& top) {
  QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  image.fill(under);
  QPainter p(&image);
  p.fillRect(image.rect(), top);
  p.end();
  return image.pixelColor(0, 0);
}

int distance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                   std::abs(a.blue() - b.blue())});
}

TEST_F(TodayDetails, AFocusedRowIsRingedInTheFocusColourAndAWhiteTasksDotIsOutlined) {
  const int64_t white = task(project("Office"), "Paper", 0xffffff);
  const int64_t id = insert_entry("Print", now - 7200, now - 3600, white);
  ASSERT_TRUE(tracker->reload().ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  QWidget* row = find(QString("entry-%1").arg(id));
  row->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(row->hasFocus());
  const QImage shot = row->grab().toImage();
  const int middle = row->height() / 2;
  // Just outside the ring, the row's own background; on it, the ring.
  const QColor ground = shot.pixelColor(0, middle);
  EXPECT_LE(distance(shot.pixelColor(2, middle), over(ground, kit::palette().focus_ring)), 1)
      << shot.pixelColor(2, middle).name().toStdString();
  // The dot sits one rem in: white on the light background, it has an edge.
  const QColor edge = shot.pixelColor(kit::rem(1), middle);
  EXPECT_GT(distance(edge, ground), 40) << edge.name().toStdString();
}

TEST_F(TodayDetails, ALongRunningDescriptionShowsItsBeginning) {
  const QString long_text = QStringLiteral(
      "Reading the whole quarterly report of the design team, with notes on every chart and "
      "a summary for the next planning meeting");
  ASSERT_TRUE(tracker->start_entry(long_text.toStdString(), std::nullopt).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  QLineEdit* input = view->description_input();
  ASSERT_EQ(input->text(), long_text);
  EXPECT_EQ(input->cursorPosition(), 0);
  // The cursor, and so the text's first letter, sits at the left edge.
  EXPECT_LT(input->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), input->width() / 4);
  // Typing goes on at the end, as it did.
  QTest::keyClicks(input, "!");
  EXPECT_EQ(input->text(), long_text + "!");
}

}  // namespace
}  // namespace tolva

/*
 * Checks `place_popup` and a real Popover. A popup goes 4 pixels below its anchor, or above it
 * when only that side has room. It is then shifted to stay inside the screen area, and a Popover
 * opened from a button must keep its frame on the primary screen.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "ui/kit/button.h"
#include "ui/kit/popover.h"
#include "ui/kit/popup_place.h"

namespace tolva::kit {
namespace {

TEST(PopupPlace, BelowThenAboveThenWhereItStaysOnTheScreen) {
  const QRect screen(0, 0, 800, 600);
  const QRect short_screen(0, 0, 800, 300);
  const QRect second_screen(800, 0, 1024, 768);
  struct Case {
    const char* what;
    QRect anchor;
    QSize size;
    QRect area;
    QPoint at;
  };
  // Worked cases. An anchor at y 100, 30 high, ends at 130, so the popup starts at 134. At y 500 a
  // 150-high popup cannot end by 600, so it goes above: 500 − 4 − 150 = 346. On the 300-high
  // screen, 196 pixels above beat 66 below, giving −54, clamped to 0. At the right edge, 700 + 200
  // > 800 moves x to 600. An empty area clamps nothing.
  const Case cases[] = {
      {"room below", {10, 100, 100, 30}, {200, 150}, screen, {10, 134}},
      {"ending on the last row", {10, 416, 100, 30}, {200, 150}, screen, {10, 450}},
      {"no room below, room above", {10, 500, 100, 30}, {200, 150}, screen, {10, 346}},
      {"short screen, more room above", {10, 200, 100, 30}, {200, 250}, short_screen, {10, 0}},
      {"short screen, more room below", {10, 60, 100, 30}, {200, 250}, short_screen, {10, 50}},
      {"taller than the screen", {10, 200, 100, 30}, {200, 400}, short_screen, {10, 0}},
      {"near the right edge", {700, 100, 100, 30}, {200, 150}, screen, {600, 134}},
      {"wider than the screen", {700, 100, 100, 30}, {900, 150}, screen, {0, 134}},
      {"left of the screen", {-50, 100, 100, 30}, {200, 150}, screen, {0, 134}},
      {"on a second screen", {1700, 700, 100, 30}, {240, 300}, second_screen, {1584, 396}},
      {"no screen", {10, 500, 100, 30}, {200, 150}, QRect(), {10, 534}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect placed = place_popup(c.anchor, c.size, c.area);
    EXPECT_EQ(placed.topLeft(), c.at);
    EXPECT_EQ(placed.size(), c.size);
    // Containment is only required when the popup fits inside the area at all.
    const bool fits = c.size.height() <= c.area.height() && c.size.width() <= c.area.width();
    if (!c.area.isEmpty() && fits) {
      EXPECT_TRUE(c.area.contains(placed)) << "inside the screen";
    }
  }
}

TEST(PopupPlace, APopoverNearTheBottomOfAShortScreenStaysOnIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget page;
  page.setGeometry(area.left(), area.top(), 300, area.height());
  auto* anchor = new Button("dot", &page);
  // Too little room below the anchor and above it for the panel.
  anchor->setGeometry(10, area.height() / 2, 40, 30);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // The panel is two thirds of the screen high, so the final check holds only if the popover is
  // moved onto the screen.
  auto* pop = new Popover(anchor);
  auto* content = new QLabel("swatches");
  content->setFixedSize(200, area.height() * 2 / 3);
  pop->set_content(content);
  pop->open();
  ASSERT_TRUE(pop->is_open());
  EXPECT_TRUE(area.contains(pop->frameGeometry()))
      << pop->frameGeometry().top() << " to " << pop->frameGeometry().bottom();
  pop->close();
}

}  // namespace
}  // namespace tolva::kit

// Where the keyboard focus goes when a page is opened from the sidebar, by
// the mouse and by the keyboard, on the real main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "support/main_window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/sidebar.h"
#include "ui/reports/reports_view.h"
#include "ui/updates/updates.h"

namespace tolva {
namespace {

// Fixture over the real main window; its helpers find sidebar entries, read the focused widget and
// send keys to it.
class PageFocus : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::TrackerFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(open_window());
  }

  kit::SidebarItem* item(const char* id) const { return find<kit::SidebarItem>(id); }
  static QWidget* focused() { return QApplication::focusWidget(); }
  void key(Qt::Key k) {
    ASSERT_NE(focused(), nullptr);
    // The key goes to whatever holds the focus, and settle then lets any page switch and repaint
    // finish before the test checks.
    QTest::keyClick(focused(), k);
    test::settle();
  }
  // The sidebar as drawn, at the middle of an entry's left border.
  QRgb border_pixel(const char* id) {
    QWidget* entry = item(id);
    const QImage shot = shell->sidebar()->grab().toImage();
    const QPoint at = entry->mapTo(shell->sidebar(), QPoint(0, entry->height() / 2));
    // The grab is in device pixels and the point in logical ones, so the point is scaled: at ratio
    // 2 the point (0, 20) reads pixel (0, 40).
    return shot.pixel(at * shot.devicePixelRatio());
  }
};

TEST_F(PageFocus, AClickOnTheSidebarLeavesTheFocusOnItsEntryOnEveryPage) {
  // At the start the Today page's description field holds the focus.
  ASSERT_EQ(focused(), static_cast<QWidget*>(find<TodayView>("today-view")->description_input()));
  const struct {
    const char* id;
    Page page;
  } visits[] = {{"nav-reports", Page::Reports},   {"nav-settings", Page::Settings},
                {"nav-projects", Page::Projects}, {"nav-today", Page::Today},
                {"nav-settings", Page::Settings}, {"nav-reports", Page::Reports}};
  // Pages are revisited, so each click also leaves a page that a focused widget had just been
  // inside.
  for (const auto& visit : visits) {
    SCOPED_TRACE(visit.id);
    // The focus starts inside the page shown.
    QWidget* page = shell->page_widget(shell->page());
    QWidget* inside = nullptr;
    // The first visible widget that takes Tab focus, in findChildren order.
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
        inside = w;
        break;
      }
    }
    ASSERT_NE(inside, nullptr);
    inside->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(inside->hasFocus());

    click(visit.id);
    ASSERT_EQ(shell->page(), visit.page);
    EXPECT_EQ(focused(), item(visit.id));
    // The click gives the entry the focus but not the keyboard's focus, which would draw a frame.
    EXPECT_FALSE(kit::keyboard_focus(item(visit.id)));
    // The focused entry may not sit in any page, shown or hidden.
    for (Page p : {Page::Today, Page::Projects, Page::Reports, Page::Settings})
      ASSERT_FALSE(shell->page_widget(p)->isAncestorOf(focused()));
  }

  // Space acts on the entry, not on the page's first button: no week back,
  // no update check.
  const LocalDate week = find<ReportsView>("reports-page")->week_start();
  // After the loop Reports is shown and its entry is focused; a Space that reached the page's
  // first button would move the week back.
  key(Qt::Key_Space);
  EXPECT_EQ(shell->page(), Page::Reports);
  EXPECT_EQ(find<ReportsView>("reports-page")->week_start(), week);
  click("nav-settings");
  ASSERT_EQ(focused(), item("nav-settings"));
  key(Qt::Key_Space);
  EXPECT_EQ(shell->page(), Page::Settings);
  EXPECT_FALSE(updates->checking());
}

TEST_F(PageFocus, AClickMovesTheFocusOffAnotherSidebarEntry) {
  click("nav-reports");
  ASSERT_EQ(focused(), item("nav-reports"));
  click("nav-settings");
  EXPECT_EQ(focused(), item("nav-settings"));
  // Space stays on Settings rather than going back to Reports.
  key(Qt::Key_Space);
  EXPECT_EQ(shell->page(), Page::Settings);
}

TEST_F(PageFocus, TheKeyboardStillWalksTheSidebarAndIntoThePage) {
  click("nav-reports");
  // Down moves the focus to the next entry, Projects after Reports, and opens its page as well.
  key(Qt::Key_Down);
  EXPECT_EQ(focused(), item("nav-projects"));
  EXPECT_EQ(shell->page(), Page::Projects);
  EXPECT_TRUE(kit::keyboard_focus(item("nav-projects")));
  key(Qt::Key_Up);
  EXPECT_EQ(focused(), item("nav-reports"));
  EXPECT_TRUE(kit::keyboard_focus(item("nav-reports")));
  key(Qt::Key_Up);
  ASSERT_EQ(focused(), item("nav-today"));
  EXPECT_EQ(shell->page(), Page::Today);
  key(Qt::Key_Space);
  EXPECT_EQ(shell->page(), Page::Today);
  EXPECT_EQ(focused(), item("nav-today")) << "the keyboard's entry keeps the focus";

  // Past the sidebar, Tab reaches the controls of the page shown.
  key(Qt::Key_Down);
  ASSERT_EQ(shell->page(), Page::Reports);
  QWidget* previous = window->findChild<QWidget*>("previous-week");
  for (int i = 0; i < 20 && focused() != previous; ++i) key(Qt::Key_Tab);
  EXPECT_EQ(focused(), previous);
}

TEST_F(PageFocus, OnlyAFocusMovedByTheKeyboardDrawsAFrameOnTheEntry) {
  click("nav-reports");
  ASSERT_EQ(focused(), item("nav-reports"));
  const QRgb clicked = border_pixel("nav-reports");
  // Moving the focus away by a reason other than Tab gives the entry's plain look, which the
  // clicked look must match, while a Tab focus must differ.
  window->findChild<QWidget*>("previous-week")->setFocus(Qt::OtherFocusReason);
  const QRgb unfocused = border_pixel("nav-reports");
  item("nav-reports")->setFocus(Qt::TabFocusReason);
  const QRgb tabbed = border_pixel("nav-reports");
  EXPECT_EQ(clicked, unfocused);
  EXPECT_NE(tabbed, unfocused);
}

TEST_F(PageFocus, APageButtonClickedTakesTheFocusWithoutAFrame) {
  const struct {
    Page page;
    const char* nav;
    const char* id;
  } buttons[] = {{Page::Reports, "nav-reports", "previous-week"},
                 {Page::Today, "nav-today", "start-stop"},
                 {Page::Settings, "nav-settings", "clock-format"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.id);
    shell->select_page(b.page);
    QApplication::processEvents();
    QWidget* button = window->findChild<QWidget*>(b.id);
    ASSERT_NE(button, nullptr);
    // A group of toggles: its first.
    if (!button->focusPolicy()) button = button->findChild<QWidget*>("0");
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(focused(), button);
    const QImage clicked = button->grab().toImage();
    // Away from it: the button as it looks unfocused.
    item(b.nav)->setFocus(Qt::OtherFocusReason);
    ASSERT_NE(focused(), button);
    const QImage unfocused = button->grab().toImage();
    EXPECT_EQ(clicked, unfocused) << "no focus frame after a click";
    button->setFocus(Qt::TabFocusReason);
    EXPECT_NE(button->grab().toImage(), unfocused) << "the keyboard's focus is framed";
  }

  // The clicked button still takes Space, as in any desktop program.
  shell->select_page(Page::Reports);
  QApplication::processEvents();
  const LocalDate week = find<ReportsView>("reports-page")->week_start();
  QTest::mouseClick(window->findChild<QWidget*>("previous-week"), Qt::LeftButton);
  QApplication::processEvents();
  key(Qt::Key_Space);
  // Fourteen days back: seven from the click and seven from the Space on the button it focused.
  EXPECT_EQ(find<ReportsView>("reports-page")->week_start(),
            LocalDate{date::sys_days{week} - date::days{14}});
}

}  // namespace
}  // namespace tolva

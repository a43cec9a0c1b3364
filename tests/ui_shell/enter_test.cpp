// Enter presses the focused button of the main window, as Space does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QKeyEvent>
#include <QStackedWidget>
#include <QTest>

#include "i18n/i18n.h"
#include "support/main_window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/button.h"
#include "ui/today/today_view.h"

namespace tolva {
namespace {

// Fixture with one finished entry, "Chapter", from two hours to one hour ago, the main window
// open, and a record in forms of every entry form the Today page asks for.
class EnterOnButtons : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    // Calls TrackerFixture's SetUp rather than MainWindowFixture's, so the entry below exists
    // before open_window shows the window and the Today list.
    ASSERT_NO_FATAL_FAILURE(test::TrackerFixture::SetUp());
    ASSERT_TRUE(tracker->add_entry("Chapter", std::nullopt, now - 7200, now - 3600).ok());
    // The front of recent_entries is taken to be the entry just added; its id names that row's
    // button, "continue-<id>".
    ended = tracker->recent_entries.front().id;
    ASSERT_NO_FATAL_FAILURE(open_window());
    // The requests the Today page sends for the entry form.
    auto* today = window->findChild<TodayView*>("today-view");
    // An empty optional stands for Add time and a filled one for editing that entry, so forms both
    // counts the openings and tells their kind.
    QObject::connect(today, &TodayView::add_time_requested, [this] { forms.emplace_back(); });
    QObject::connect(today, &TodayView::edit_entry_requested,
                     [this](const Entry& e) { forms.emplace_back(e); });
  }

  // Focuses the button, then presses the key on it.
  static void press(QWidget* button, Qt::Key key) {
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, key);
    // Lets queued reactions to the key run before the caller checks the tracker or forms.
    QCoreApplication::processEvents();
  }

  int64_t ended = 0;
  std::vector<std::optional<Entry>> forms;
};

TEST_F(EnterOnButtons, ReturnAndEnterPressStartStopAddTimeAndContinue) {
  kit::Button* start_stop = find<kit::Button>("start-stop");
  // Return starts the timer and the keypad's Enter stops it, so both keys press.
  press(start_stop, Qt::Key_Return);
  ASSERT_TRUE(tracker->running.has_value());
  press(start_stop, Qt::Key_Enter);
  EXPECT_FALSE(tracker->running.has_value());

  press(find("add-time"), Qt::Key_Enter);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_FALSE(forms[0].has_value()) << "Add time opens an empty form";
  ASSERT_NE(window->root()->topmost(), nullptr);
  window->root()->close_topmost();
  // Runs the pending deleteLater of the closed form, then gets the window active again so the next
  // press reaches its button.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  press(find(QStringLiteral("continue-%1").arg(ended)), Qt::Key_Return);
  ASSERT_TRUE(tracker->running.has_value());
  EXPECT_EQ(tracker->running->description, "Chapter");
  // Still one form, so the press went to the continue button only and not to the row's edit
  // request.
  EXPECT_EQ(forms.size(), 1u) << "the row around the button does not open as well";
}

TEST_F(EnterOnButtons, SidebarItemsAndTheSidebarToggleTakeEnter) {
  press(find<QWidget>("nav-reports"), Qt::Key_Return);
  EXPECT_EQ(shell->page(), Page::Reports);
  press(find<QWidget>("nav-today"), Qt::Key_Enter);
  EXPECT_EQ(shell->page(), Page::Today);
  const bool collapsed = tracker->settings.sidebar_collapsed;
  press(find("toggle-sidebar"), Qt::Key_Return);
  EXPECT_NE(tracker->settings.sidebar_collapsed, collapsed);
}

TEST_F(EnterOnButtons, AHeldKeyPressesOnce) {
  kit::Button* start_stop = find<kit::Button>("start-stop");
  start_stop->setFocus(Qt::TabFocusReason);
  QTest::keyClick(start_stop, Qt::Key_Return);
  ASSERT_TRUE(tracker->running.has_value());
  // The key's repeats, as the keyboard sends them while it is held down.
  for (int i = 0; i < 3; ++i) {
    // The last argument marks the event as an auto-repeat; the timer stays running after three of
    // them, so repeats start nothing new.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(start_stop, &repeat);
  }
  EXPECT_TRUE(tracker->running.has_value());
  // Space still presses on release.
  QTest::keyClick(start_stop, Qt::Key_Space);
  EXPECT_FALSE(tracker->running.has_value());
}

}  // namespace
}  // namespace tolva

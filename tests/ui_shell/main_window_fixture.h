#pragma once
// The fixed-clock Tracker with the main window as start-up opens it, on an
// Updates model of the test's own.
#include <memory>

#include <QTest>

#include "support/tracker_fixture.h"
#include "ui/shell/main_window.h"
#include "ui/shell/shell.h"
#include "ui/updates/updates.h"

namespace tolva::test {

class MainWindowFixture : public TrackerFixture {
 protected:
  void TearDown() override {
    window.reset();
    TrackerFixture::TearDown();
  }

  // The main window on the fixture's Tracker, shown and active; one already
  // open is closed first.
  void open_window() {
    window.reset();
    MainWindowOptions options;
    options.bounds = main_window_bounds(std::nullopt);
    options.icon = application_icon();
    auto opened = open_main_window(options, *tracker, *updates);
    ASSERT_TRUE(opened.ok());
    window.reset(*opened);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    shell = window->shell();
  }

  std::unique_ptr<Updates> updates = std::make_unique<Updates>();
  std::unique_ptr<MainWindow> window;
  Shell* shell = nullptr;
};

}  // namespace tolva::test

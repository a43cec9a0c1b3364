#pragma once
// The fixed-clock Tracker with the main window as start-up opens it, on an
// Updates model of the test's own. The test program links the shell.
#include <memory>
#include <optional>

#include "support/window_fixture.h"
#include "ui/kit/window_root.h"
#include "ui/shell/main_window.h"
#include "ui/shell/shell.h"
#include "ui/updates/updates.h"

namespace tolva::test {

class MainWindowFixture : public WindowFixture<MainWindow> {
 protected:
  // The main window on the fixture's Tracker, shown and active; one already
  // open is closed first. Call with ASSERT_NO_FATAL_FAILURE.
  void open_window() {
    close_window();
    shell = nullptr;
    MainWindowOptions options;
    options.bounds = main_window_bounds(std::nullopt);
    options.icon = application_icon();
    std::unique_ptr<MainWindow> shown = open_main_window(options, *tracker, *updates);
    kit::WindowRoot* its_root = shown->root();
    shell = shown->shell();
    show_window(std::move(shown), its_root);
  }

  std::unique_ptr<Updates> updates = std::make_unique<Updates>();
  Shell* shell = nullptr;
};

}  // namespace tolva::test

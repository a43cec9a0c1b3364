#pragma once
// A shown window with the kit's root and no Tracker, for the kit's own
// dialogs and notifications.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

#include "ui/kit/window_root.h"

namespace tolva::kit::test_window {

class KitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = new QMainWindow();
    window->resize(900, 600);
    root = new WindowRoot(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override { delete window; }

  QMainWindow* window = nullptr;
  WindowRoot* root = nullptr;
};

}  // namespace tolva::kit::test_window

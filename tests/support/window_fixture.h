#pragma once
// The fixed-clock Tracker with a shown window that has the kit's root, so
// that dialogs and notifications open as they do over the main window.
#include <QWidget>

#include "support/tracker_fixture.h"
#include "ui/kit/dialogs.h"

namespace tolva::test {

class WindowFixture : public TrackerFixture {
 protected:
  // A 1000 x 700 window, shown and exposed.
  void SetUp() override;
  // The window goes with its dialogs, then the Tracker.
  void TearDown() override;

  QWidget* window = nullptr;
  kit::WindowRoot* root = nullptr;
};

}  // namespace tolva::test

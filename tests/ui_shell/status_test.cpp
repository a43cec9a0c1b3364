// Pure parts of the shell: the window bounds.
#include <gtest/gtest.h>

#include "ui/shell/bounds.h"

namespace tolva {
namespace {

// Each side is capped at 1180 by 760, then centred on the screen: on a 1920x1080 screen, x =
// (1920-1180)/2 = 370 and y = (1080-760)/2 = 160.
TEST(MainWindowBounds, CapsEachSideAndCentresOnThePrimaryScreen) {
  struct Case {
    // With no screen, the window takes the capped size at the origin.
    std::optional<WindowBounds> screen;
    WindowBounds expected;
  };
  const Case cases[] = {
      {WindowBounds{0, 0, 1920, 1080}, {370, 160, 1180, 760}},
      {WindowBounds{1920, 0, 1280, 720}, {1970, 0, 1180, 720}},
      {WindowBounds{0, 0, 800, 600}, {0, 0, 800, 600}},
      {std::nullopt, {0, 0, 1180, 760}},
  };
  for (const Case& c : cases) EXPECT_EQ(main_window_bounds(c.screen), c.expected);
}

}  // namespace
}  // namespace tolva

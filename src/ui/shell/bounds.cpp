/*
 * Centres the main window on the primary screen, each side shrunk to fit it.
 */
#include "ui/shell/bounds.h"

#include <algorithm>

namespace tolva {

WindowBounds main_window_bounds(std::optional<WindowBounds> screen) {
  if (!screen) return {0, 0, kMainWindowWidth, kMainWindowHeight};
  const float width = std::min(screen->width, kMainWindowWidth);
  const float height = std::min(screen->height, kMainWindowHeight);
  // A 1024 x 768 screen at the origin gives 1024 x 760 at (0, 4).
  return {screen->x + screen->width / 2 - width / 2, screen->y + screen->height / 2 - height / 2,
          width, height};
}

}  // namespace tolva

#pragma once
// Where the main window opens.
#include <optional>

namespace tolva {

struct WindowBounds {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

inline constexpr float kMainWindowWidth = 1180;
inline constexpr float kMainWindowHeight = 760;
inline constexpr int kMainWindowMinWidth = 860;
inline constexpr int kMainWindowMinHeight = 520;

// 1180 x 760, each side capped by the primary screen and centred on it; at the
// origin when there is no screen.
WindowBounds main_window_bounds(std::optional<WindowBounds> screen);

}  // namespace tolva

#pragma once
// The theme setting's application to the kit's theme: at start, when the user
// chooses on the Settings page, and when the desktop's appearance changes.
// The setting itself is the Tracker's, the one place it is kept.
#include "model/settings_values.h"
#include "ui/kit/theme.h"

namespace tolva {

inline kit::ThemeChoice theme_choice(ThemeSetting setting) {
  switch (setting) {
    case ThemeSetting::Light:
      return kit::ThemeChoice::Light;
    case ThemeSetting::Dark:
      return kit::ThemeChoice::Dark;
    case ThemeSetting::System:
      break;
  }
  return kit::ThemeChoice::System;
}

// System follows the desktop (the window's appearance is the desktop's: Qt
// draws no appearance of its own per window); Light and Dark force the mode.
inline void apply_theme(ThemeSetting setting) {
  kit::Theme::instance().apply(theme_choice(setting));
}

}  // namespace tolva

#pragma once
// The theme setting as an application-wide value, and its application to the
// kit's theme: the shell sets it at start, the Settings page when the user
// chooses, the window reads it when the desktop's appearance changes.
#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

#include "model/settings_values.h"
#include "ui/kit/theme.h"

namespace tolva {

inline constexpr const char* kThemeSettingProperty = "tolva-theme-setting";

inline ThemeSetting app_theme_setting() {
  if (!QCoreApplication::instance()) return ThemeSetting::System;
  const QVariant v = QCoreApplication::instance()->property(kThemeSettingProperty);
  const int n = v.isValid() ? v.toInt() : 0;
  return n == 1 ? ThemeSetting::Light : n == 2 ? ThemeSetting::Dark : ThemeSetting::System;
}

inline void set_app_theme_setting(ThemeSetting setting) {
  if (QCoreApplication::instance())
    QCoreApplication::instance()->setProperty(kThemeSettingProperty, static_cast<int>(setting));
}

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
inline void apply_theme(ThemeSetting setting, QWidget* window = nullptr) {
  (void)window;
  kit::Theme::instance().apply(theme_choice(setting));
}

}  // namespace tolva

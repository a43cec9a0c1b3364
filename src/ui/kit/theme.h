#pragma once
// Light and dark palettes, the one style sheet built from their roles, and
// following the desktop's colour scheme (XDG desktop portal).
#include <cstdint>
#include <optional>

#include <QColor>
#include <QDBusMessage>  // complete type: QtDBus matches the portal's signal by the slot's types
#include <QObject>
#include <QString>

namespace tolva::kit {

enum class ThemeMode { Light, Dark };

// How the theme is chosen: follow the desktop, or force one mode.
enum class ThemeChoice { System, Light, Dark };

// Colour roles of one mode.
struct Palette {
  QColor background;        // window and card background
  QColor foreground;        // text
  QColor border;            // 1 px frames and separators
  QColor muted_foreground;  // secondary text, captions
  QColor accent;            // primary buttons, active marks, chart bars
  QColor accent_foreground;
  QColor danger;
  QColor danger_foreground;
  QColor success;
  QColor surface;  // slightly set off from background: sidebar, status bar, dashboard
  QColor hover;    // hovered rows and ghost buttons
  QColor running;  // the dot and row mark of a running entry
  QColor no_task;  // the dot and day-bar piece of time without a task
  // The keyboard's focus: the style sheet's frames and every painted ring
  // (kit/focus_ring.h).
  QColor focus_ring;

  static Palette light();
  static Palette dark();
};

// Lengths: rem is 16 logical pixels at the default font size.
inline constexpr int kRem = 16;
constexpr int rem(double r) { return static_cast<int>(r * kRem + 0.5); }

// The application-wide theme, a child of the application object, so it goes
// with the application instead of outliving it. kit::init() creates it right
// after the application; Theme::instance() reaches it (and creates it for the
// running application when nothing has yet).
class Theme : public QObject {
  Q_OBJECT
 public:
  static Theme& instance();
  ~Theme() override;

  ThemeMode mode() const { return mode_; }
  ThemeChoice choice() const { return choice_; }
  const Palette& palette() const { return palette_; }
  // The style sheet for the current mode (what apply() installs).
  QString style_sheet() const;

  // System follows the desktop now and on later changes; Light/Dark force it.
  void apply(ThemeChoice choice);

  // The desktop's scheme as last reported by the portal: none when unknown or
  // "no preference" (then the palette's lightness decides).
  std::optional<ThemeMode> desktop_mode() const { return desktop_mode_; }
  // For tests and for the portal's replies: the desktop reported this scheme
  // (portal values: 0 no preference, 1 dark, 2 light).
  void set_desktop_scheme(uint32_t portal_value);

 signals:
  // The mode or its palette changed; the style sheet is already installed.
  void changed();

 private slots:
  void on_setting_changed(const QDBusMessage& message);

 private:
  explicit Theme(QObject* application);
  void install();
  void watch_portal();
  ThemeMode system_mode() const;

  ThemeMode mode_ = ThemeMode::Light;
  ThemeChoice choice_ = ThemeChoice::System;
  Palette palette_ = Palette::light();
  std::optional<ThemeMode> desktop_mode_;
  bool fallback_dark_ = false;  // the platform palette's lightness at start
  bool installed_once_ = false;
};

// Shorthand for Theme::instance().palette().
const Palette& palette();

// `c` with `alpha` (0 … 1) of its own opacity: a theme colour made fainter.
inline QColor with_alpha(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
  return c;
}

}  // namespace tolva::kit

#pragma once
// The icon files (the program's own and the kit's default set) and their
// rendering in a theme colour.
#include <optional>
#include <string_view>
#include <vector>

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include "util/result.h"

namespace tolva {

// The asset source registered with the application: the program's five own
// icons first, then the kit's default icons, all addressed as "icons/<name>.svg".
struct AppAssets {
  // The icon's bytes (static, never freed); no bytes for the empty path; an
  // error "could not find asset at path \"<path>\"" otherwise.
  static Result<std::optional<std::string_view>> load(std::string_view path);
  // Every path beginning with the prefix: the default icons in byte order,
  // then the own icons in their fixed order.
  static std::vector<std::string_view> list(std::string_view prefix);
};

namespace kit {

// Theme roles an icon can be drawn in; they follow theme changes.
enum class IconColor {
  Foreground,
  Muted,
  Accent,
  AccentForeground,
  Danger,
  DangerForeground,
  Success
};

QColor icon_color(IconColor role);

// An icon drawn from the SVG at `path` in the role's colour, rendered at the
// device pixel ratio it is painted at. A disabled icon is drawn muted. An
// unknown path gives an empty (null) icon.
QIcon icon(std::string_view path, IconColor role = IconColor::Foreground);
// The same in a fixed colour.
QIcon icon(std::string_view path, const QColor& color);

// One rendering: `logical` size in logical pixels at device pixel ratio `dpr`.
QPixmap render_icon(std::string_view path, const QColor& color, QSize logical, qreal dpr);

}  // namespace kit
}  // namespace tolva

#pragma once
// The embedded SVG documents (generated at build time from icons/).
#include <cstddef>
#include <string_view>

namespace tolva::icon_table {

struct IconData {
  std::string_view path;
  std::string_view svg;
};

// The kit's default icons, sorted by path in byte order.
extern const IconData kit_icons[];
extern const std::size_t kit_icon_count;
// The program's own icons: archive, archive-restore, trash, grip-vertical, download.
extern const IconData own_icons[];
extern const std::size_t own_icon_count;

}  // namespace tolva::icon_table

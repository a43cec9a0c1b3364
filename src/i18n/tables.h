#pragma once
// The packed translation tables embedded at build time (generated from locales/).
#include <array>
#include <string_view>

namespace tolva::i18n_detail {

struct EmbeddedTable {
  std::string_view code;
  std::string_view packed;
};

// In the order the store is built: "de", "en", "es", "fr".
extern const std::array<EmbeddedTable, 4> embedded_tables;

}  // namespace tolva::i18n_detail

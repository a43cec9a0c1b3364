/*
 * Message errors are translated as their own key; any other error's text fills the error.database
 * message.
 */
#include "i18n/i18n.h"
#include "store/store_error.h"

namespace tolva {

std::string fmt_store_error(const StoreError& error) {
  if (error.is_message()) return translate_key(error.text);
  return translate_key("error.database", {{"error", error.text}});
}

}  // namespace tolva

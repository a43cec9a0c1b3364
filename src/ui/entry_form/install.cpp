/*
 * Points the open_entry_form hook at open_entry_form_dialog, so callers of the hook get this form.
 */
#include "ui/entry_form/entry_form.h"
#include "ui/today/today_view.h"

namespace tolva {

void install_entry_form() { open_entry_form = &open_entry_form_dialog; }

}  // namespace tolva

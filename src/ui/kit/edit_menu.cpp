/*
 * Adds one edit-menu action, titled with the kit's text for its key and enabled as offered.
 */
#include "ui/kit/edit_menu.h"

#include "ui/kit/qt_glue.h"
#include "ui/kit/texts.h"

namespace tolva::kit {

QAction* add_edit_action(QMenu* menu, const char* key, const char* english, bool enabled) {
  QAction* a = menu->addAction(shown_as_typed(kit_text(key, english)));
  a->setEnabled(enabled);
  return a;
}

}  // namespace tolva::kit

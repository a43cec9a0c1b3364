/*
 * open_update_confirmation checks Updates and copies the title, the non-blank notes and a guarded
 * shell pointer into an UpdateConfirmation. It then hands that to install_update_dialog, whose OK
 * runs on_install_update_confirmed. Because the pointer is a QPointer, OK does nothing once the
 * shell has been destroyed.
 */
#include "ui/shell/update_dialog.h"

#include <QLabel>

#include "i18n/i18n.h"
#include "ui/kit/dialog.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/window_root.h"
#include "ui/shell/shell.h"
#include "ui/shell/update_notes.h"
#include "ui/updates/updates.h"
#include "util/text.h"

namespace tolva {

std::optional<std::string> update_version(const Updates& updates) {
  if (!updates.update()) return std::nullopt;
  return updates.update()->version;
}

void install_update_dialog(kit::Dialog& dialog, const UpdateConfirmation& confirmation) {
  dialog.setObjectName("update-dialog");
  dialog.set_title(qs(confirmation.title));
  dialog.set_description(tr_key("update.ask_text"));
  if (confirmation.notes) {
    dialog.set_content(new UpdateNotes(qs(*confirmation.notes)));
  } else {
    // Without notes, the content is cleared explicitly, so a dialog that is filled a second time
    // drops notes it showed before.
    dialog.set_content(nullptr);
  }
  dialog.set_ok_text(tr_key("update.ask_ok"));
  dialog.set_cancel_text(tr_key("common.cancel"));
  dialog.set_show_cancel(true);
  const QPointer<Shell> shell = confirmation.shell;
  dialog.on_ok([shell] { return on_install_update_confirmed(shell); });
}

bool on_install_update_confirmed(const QPointer<Shell>& shell) {
  if (!shell) return true;
  shell->show_settings();
  shell->updates().install();
  return true;
}

kit::Dialog* open_update_confirmation(Shell& shell) {
  Updates& updates = shell.updates();
  if (updates.installing()) {
    shell.show_settings();
    return nullptr;
  }
  if (!updates.update()) return nullptr;
  UpdateConfirmation confirmation;
  confirmation.title = translate_key("update.ask_title", {{"version", updates.update()->version}});
  const std::optional<std::string>& notes = updates.update()->notes;
  // Notes made only of whitespace count as none, so the dialog then gets no notes area.
  if (notes && !is_blank(*notes)) confirmation.notes = *notes;
  confirmation.shell = &shell;

  kit::WindowRoot* root = kit::WindowRoot::of(&shell);
  // Without a window root there is nothing to show the dialog over, so the dialog is never created
  // and the click does nothing.
  if (!root) return nullptr;
  auto* dialog = new kit::Dialog(root->window());
  install_update_dialog(*dialog, confirmation);
  root->open_dialog(dialog);
  return dialog;
}

}  // namespace tolva

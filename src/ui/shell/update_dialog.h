#pragma once
// The confirmation before installing an update found by a check.
#include <optional>
#include <string>

#include <QPointer>

namespace tolva {

class Shell;
class Updates;
namespace kit {
class Dialog;
}

// The version of the update Updates knows of, if any.
std::optional<std::string> update_version(const Updates& updates);

// What the confirmation carries from the moment it was opened.
struct UpdateConfirmation {
  std::string title;                 // "update.ask_title" with the version
  std::optional<std::string> notes;  // only when not blank; untrimmed
  QPointer<Shell> shell;
};

// Fills the dialog: the title, "update.ask_text", the notes as a caption,
// OK "update.ask_ok" and "common.cancel".
void install_update_dialog(kit::Dialog& dialog, const UpdateConfirmation& confirmation);

// OK: Settings from its top, then the install. Nothing when the shell is gone.
// The dialog closes in every case.
bool on_install_update_confirmed(const QPointer<Shell>& shell);

// The update button's click: while installing only shows Settings; without an
// update does nothing; otherwise opens the confirmation over the window.
// Returns the dialog when one was opened.
kit::Dialog* open_update_confirmation(Shell& shell);

}  // namespace tolva

#pragma once
// Services of the desktop: its file prompt and its file manager, asked over
// D-Bus. Neither blocks the event loop.
#include <functional>

#include <QString>

class QWidget;

namespace tolva::kit {

// Where the XDG desktop portal answers on the session bus.
inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// Asks the desktop's file prompt (the XDG desktop portal's FileChooser) for
// one existing file, no folders, with `prompt` as its title and accept label,
// and returns at once. Where no portal answers the call, Qt's own file
// dialog opens instead (window-modal, with open()). `done` runs once on the
// UI thread with the chosen path; a cancelled or failed prompt never calls
// it, and neither does an answer that comes after `window` is gone.
void open_file_prompt(QWidget* window, const QString& prompt,
                      std::function<void(const QString& path)> done);

// Asks the desktop's file manager (org.freedesktop.FileManager1 ShowItems) to
// show the file in its folder. What it does is not observed; only where no
// file manager takes the call, the folder is opened as a URL instead, and
// where nothing opens that either, `not_shown` runs once with the folder's
// path, on the UI thread.
void reveal_in_file_manager(const QString& path,
                            std::function<void(const QString& folder)> not_shown = {});

}  // namespace tolva::kit

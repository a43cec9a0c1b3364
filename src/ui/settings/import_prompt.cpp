/*
 * Runs an import into the Tracker and reports it as a notification, either for a given path or for
 * a file chosen in the desktop's file prompt. The prompt's answer arrives later through a
 * callback.
 */
#include "ui/settings/import_prompt.h"

#include <QFile>
#include <QPointer>

#include "i18n/i18n.h"
#include "store/store_error.h"
#include "tracker/import.h"
#include "ui/kit/desktop.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui/settings/settings_view.h"

namespace tolva {

void run_import_in_window(Tracker& tracker, const std::filesystem::path& path,
                          const QWidget* window) {
  // A success carries the summary text that the notification shows; a failure is turned into text
  // by fmt_store_error and shown as an error toast.
  const Result<std::string, StoreError> outcome = run_import(tracker, path);
  kit::push_notification(window, outcome ? kit::ToastKind::Success : kit::ToastKind::Error,
                         qs(outcome ? *outcome : fmt_store_error(outcome.error())));
}

void prompt_import_file(SettingsView& view, QWidget* window) {
  // The answer may come after the view or its window are gone.
  QPointer<SettingsView> weak_view(&view);
  QPointer<QWidget> weak_window(window);
  kit::open_file_prompt(window, tr_key("settings.import_prompt"),
                        [weak_view, weak_window](const QString& path) {
                          // A QPointer turns null once its object is destroyed, so an answer that
                          // arrives after either the view or the window is gone is dropped.
                          if (!weak_view || !weak_window) return;
                          import_chosen_file(*weak_view, path, weak_window);
                        });
}

void import_chosen_file(SettingsView& view, const QString& path, QWidget* window) {
  // The path's bytes as the file system has them.
  run_import_in_window(view.tracker(), QFile::encodeName(path).toStdString(), window);
}

}  // namespace tolva

/*
 * Applies the caller's change to a copy of the tracker's settings and saves the whole copy; a
 * failed save shows one error notification and returns false.
 */
#include "ui/settings/commit_setting.h"

#include "store/store_error.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"

namespace tolva::settings {

bool commit_setting(Tracker& tracker, const QWidget* window,
                    const std::function<void(SettingsValues&)>& change) {
  SettingsValues values = tracker.settings;
  change(values);
  const Result<void, StoreError> saved = tracker.save_settings(values);
  if (!saved)
    kit::push_notification(window, kit::ToastKind::Error, qs(fmt_store_error(saved.error())));
  return saved.ok();
}

}  // namespace tolva::settings

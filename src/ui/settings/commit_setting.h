#pragma once
// How a setting is changed from the interface (the Settings page's controls,
// the shell's sidebar toggle): copy the settings in force, change one field,
// save all eleven, and show a failure as one notification.
#include <functional>

#include "tracker/tracker.h"

class QWidget;

namespace tolva::settings {

// True when the save succeeded. The Tracker notifies its observers either way.
bool commit_setting(Tracker& tracker, const QWidget* window,
                    const std::function<void(SettingsValues&)>& change);

}  // namespace tolva::settings

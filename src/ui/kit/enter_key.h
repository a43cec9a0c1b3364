#pragma once
// Enter presses the focused button.
class QApplication;

namespace tolva::kit {

// Enter on the focused button presses it, as Space does, in every window of
// the application: the kit's buttons are never default, so Enter alone would
// do nothing there. A held key presses once. Installed by init().
void press_focused_button_on_enter(QApplication& app);

}  // namespace tolva::kit

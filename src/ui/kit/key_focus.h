#pragma once
// Focus frames for the keyboard only. A button takes the focus on a click as
// on Tab, so Space then acts on it as in any desktop program; but only a
// focus that came by the keyboard draws its frame: Tab, Backtab, a shortcut,
// or a move by the program that follows a key press (the row that takes a
// deleted row's place after Enter in the dialog), the frame also showing once
// a key is pressed on a control the mouse focused. A focus that comes back
// when a popup or another window closes follows the press that closed it.
class QStyleOption;
class QWidget;

namespace tolva::kit {

// Follows where the control's focus comes from (keyboard_focus).
void track_keyboard_focus(QWidget* control);
// Whether the tracked control's focus, or its last one, came by the keyboard.
bool keyboard_focus(const QWidget* control);
// For a tracked control's paintEvent: the style option loses its focus state
// unless the focus came by the keyboard, so the style sheet's :focus rules
// apply only then. An untracked control's option stays as it is.
void drop_pointer_focus(QStyleOption& option, const QWidget* control);

}  // namespace tolva::kit

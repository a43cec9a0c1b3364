#pragma once
// The kit's buttons for screen readers: what Qt says of a push button, and
// no description that only repeats the name (an icon button's tooltip is its
// name). A button that opens a popup is read as popup_access.h says.
class QObject;

namespace tolva::kit {

// Marks the kit's buttons; a Button calls it first thing.
void make_kit_button(QObject* button);

}  // namespace tolva::kit

#pragma once
// The month grid as screen readers read it: a table named by the month it
// shows, with the picked day as its description (its value); its cells are
// the days shown, each named by its date, with the keyboard's cursor as the
// focused cell and the picked day as the selected one. The cursor is never
// read as the value: arrows move the focus, Space or Enter pick.

namespace tolva {

// Installs the interfaces once; the grid calls it first in its constructor.
void make_calendar_accessible();

}  // namespace tolva

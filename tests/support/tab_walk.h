#pragma once
// Where Tab and Shift+Tab take the keyboard's focus, and the stops there that
// show a keyboard user nothing.
#include <vector>

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace tolva::test {

// One widget the focus came to: "id (Class) W×H" for messages; whether it
// or its parent drew itself (children aside) differently with the focus than
// after the focus had passed on; and whether it was in sight with the focus,
// inside every scroll area around it (wholly, or filling its view).
struct TabStop {
  QPointer<QWidget> widget;
  QString described;
  bool shows_focus = true;
  bool in_sight = true;
};

// The stops of Tab from `start`, then those of Shift+Tab from `start` again,
// each until the focus comes back to `start`, leaves `window` or `max`
// presses went by (closed tells whether it came back). Each walk starts with
// every scroll area of the window at its start, and `start` taking the focus
// by Tab; `start` is not among the stops.
struct TabWalk {
  std::vector<TabStop> forward;
  std::vector<TabStop> backward;
  bool forward_closed = false;
  bool backward_closed = false;
};
TabWalk tab_walk(QWidget* window, QWidget* start, int max);

// Whether the focus on `w` shows nothing by its kind: a scroll area (a text
// area aside, which shows its caret) or a scroll area's viewport.
bool is_scroll_area(const QWidget* w);

// The stops where a keyboard user sees nothing: scroll areas and their
// viewports, widgets drawn alike with the focus and without (a plain
// container, a control that draws no focus frame), and controls scrolled out
// of sight.
QStringList blank_stops(const std::vector<TabStop>& stops);

}  // namespace tolva::test

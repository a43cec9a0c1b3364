#pragma once
// Popups for screen readers. Qt lists no popup window among the
// application's children, so a screen reader walking the accessibility tree
// would never reach a select's list, a calendar or a colour popover. The
// button a popup opens from (its anchor) lists the open popup as its last
// child and says that it has one, expanded while it shows; the popup names
// the anchor as its parent.
//
// Screen readers keep the interface they were first given for a widget, so
// both are marked first thing in their constructors.
class QAbstractButton;
class QWidget;

namespace tolva::kit {

// A button whose child popup (a Qt::Popup window made with the button as its
// parent and marked by make_anchored_popup) is part of its tree while shown.
void make_popup_anchor(QAbstractButton* anchor);
// Whether make_popup_anchor marked `w`.
bool is_popup_anchor(const QWidget* w);
// A popup window whose parent widget is its anchor. Named by its own
// accessible name, else by its anchor's.
void make_anchored_popup(QWidget* popup);

}  // namespace tolva::kit

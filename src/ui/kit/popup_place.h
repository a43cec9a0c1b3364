#pragma once
// Where a popup opens beside the widget it belongs to.
#include <QRect>

class QWidget;

namespace tolva::kit {

// The place of a popup of `size` beside an anchor, both in screen
// coordinates, inside `area` (the screen's available area):
// - below the anchor, `gap` apart, where it fits there; else above it, where
//   it fits there; else on the side with more room, moved back into the area
//   (over the anchor if need be), its top kept in view when it is taller;
// - its left edge on the anchor's, moved left to end inside the area, its
//   left kept in view when it is wider.
// An empty area places the popup below the anchor.
QRect place_popup(const QRect& anchor, const QSize& size, const QRect& area, int gap = 4);

// place_popup for `anchor` on its screen.
QRect popup_geometry(const QWidget* anchor, const QSize& size, int gap = 4);

}  // namespace tolva::kit

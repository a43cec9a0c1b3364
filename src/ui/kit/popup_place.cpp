/*
 * Works out a popup's screen rectangle next to an anchor. popup_geometry turns a widget into its
 * global rectangle and its screen's available area, then leaves the placing to place_popup.
 */
#include "ui/kit/popup_place.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace tolva::kit {

QRect place_popup(const QRect& anchor, const QSize& size, const QRect& area, int gap) {
  const int below = anchor.top() + anchor.height() + gap;
  if (area.isEmpty()) return {QPoint(anchor.left(), below), size};
  // Ends past the last row and column of the area, as QRect::bottom() + 1.
  const int area_end_y = area.top() + area.height();
  const int area_end_x = area.left() + area.width();
  const int above = anchor.top() - gap - size.height();
  int y = below;
  if (below + size.height() > area_end_y) {
    if (above >= area.top()) {
      y = above;
    } else {
      // When neither side fits, the side with more room wins, and a tie goes below. E.g. an
      // 800-high popup, an anchor at 300..340 and an area of 0..1000 with a gap of 4: 656 below
      // beats 296 above, and the clamp lifts y from 344 to 200, over the anchor.
      y = area_end_y - below >= anchor.top() - gap - area.top() ? below : above;
      y = std::clamp(y, area.top(), std::max(area.top(), area_end_y - size.height()));
    }
  }
  const int x =
      std::clamp(anchor.left(), area.left(), std::max(area.left(), area_end_x - size.width()));
  return {QPoint(x, y), size};
}

QRect popup_geometry(const QWidget* anchor, const QSize& size, int gap) {
  const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
  const QScreen* screen = anchor->screen();
  return place_popup(global, size, screen ? screen->availableGeometry() : QRect(), gap);
}

}  // namespace tolva::kit

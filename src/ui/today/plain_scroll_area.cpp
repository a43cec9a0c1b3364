/*
 * Builds a frameless scroll area that sizes its content to its width, never scrolls sideways, and
 * is registered with kit::scroll_to_focus.
 */
#include "ui/today/plain_scroll_area.h"

#include <QScrollArea>

#include "ui/kit/page.h"

namespace tolva::today {

QScrollArea* plain_scroll_area(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  kit::scroll_to_focus(area);
  return area;
}

}  // namespace tolva::today

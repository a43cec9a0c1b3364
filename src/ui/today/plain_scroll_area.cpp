#include "ui/today/plain_scroll_area.h"

#include <QScrollArea>

namespace tolva::today {

QScrollArea* plain_scroll_area(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return area;
}

}  // namespace tolva::today

#pragma once
// The scroll areas of the Today page: the list of entries, the dashboard.
class QScrollArea;
class QWidget;

namespace tolva::today {

// A frameless scroll area that scrolls only up and down; no Tab stop itself,
// it scrolls to the control inside that takes the focus.
QScrollArea* plain_scroll_area(QWidget* parent);

}  // namespace tolva::today

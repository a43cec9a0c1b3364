#pragma once
// The popover with the 22 palette swatches, opened from a task's dot.
#include <cstdint>
#include <vector>

#include "ui/kit/popover.h"

namespace tolva::projects {

class Swatch;

// The popover "colour-<task id>" under a dot: the palette in table order,
// wrapping in a 140 px wide block. It opens with the focus on the current
// colour (else the first); arrow keys, Home and End move in the grid, Enter
// and Space pick, Escape closes. A pick reports the colour and closes it;
// the popover deletes itself once closed.
class ColorPicker : public kit::Popover {
  Q_OBJECT
 public:
  ColorPicker(QWidget* anchor, int64_t task_id, uint32_t current);
  // Swatches to a row of the grid.
  static int columns();

 signals:
  void picked(int64_t task_id, uint32_t rgb);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int64_t task_id_;
  std::vector<Swatch*> swatches_;
};

}  // namespace tolva::projects

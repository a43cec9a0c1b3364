#pragma once
// The time column of a row.
#include <cstdint>

#include "ui/kit/figure_label.h"

namespace tolva::projects {

// format_duration of the seconds, muted, tabular figures.
class TimeLabel : public kit::FigureLabel {
  Q_OBJECT
 public:
  explicit TimeLabel(QWidget* parent = nullptr);
  void set_seconds(int64_t seconds);
};

}  // namespace tolva::projects

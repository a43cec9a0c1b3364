#pragma once
// Active tab: the time of the entries without a task.
#include "ui/projects/list_row.h"

namespace tolva::kit {
class ElidedLabel;
}

namespace tolva::projects {

class TimeLabel;

class WithoutTaskRow : public ListRow {
  Q_OBJECT
 public:
  explicit WithoutTaskRow(QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;

 private:
  kit::ElidedLabel* text_;
  TimeLabel* time_;
};

}  // namespace tolva::projects

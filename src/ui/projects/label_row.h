#pragma once
// Archived tab: an active project's name over its archived tasks, with their sum.
#include <cstdint>

#include "ui/projects/list_row.h"

namespace tolva::kit {
class ElidedLabel;
}

namespace tolva::projects {

class TimeLabel;

class LabelRow : public ListRow {
  Q_OBJECT
 public:
  LabelRow(int64_t project_id, QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;

 private:
  kit::ElidedLabel* name_;
  TimeLabel* time_;
};

}  // namespace tolva::projects

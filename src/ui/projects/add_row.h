#pragma once
// "New project", or "Add task" under a project's tasks (also the drop zone
// of the project's end).
#include "ui/projects/list_row.h"

namespace tolva::kit {
class Button;
}

namespace tolva::projects {

class AddRow : public ListRow {
  Q_OBJECT
 public:
  AddRow(const NameTarget& target, QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;
  kit::Button* button() const { return button_; }

 private:
  NameTarget target_;
  kit::Button* button_;
};

}  // namespace tolva::projects

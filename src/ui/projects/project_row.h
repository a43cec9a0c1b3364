#pragma once
// A project's header row.
#include <cstdint>

#include "ui/projects/list_row.h"

namespace tolva::projects {

class NameLabel;
class TimeLabel;

// Its name (click to rename), total, archive or restore and delete; on a
// muted background.
class ProjectRow : public ListRow {
  Q_OBJECT
 public:
  ProjectRow(int64_t project_id, QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;

 private:
  NameLabel* name_;
  TimeLabel* time_;
};

}  // namespace tolva::projects

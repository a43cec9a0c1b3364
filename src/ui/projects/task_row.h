#pragma once
// A task's row: grip, colour, name, time, archive and delete.
#include <cstdint>

#include "ui/projects/list_row.h"

namespace tolva::projects {

class DotButton;
class Grip;
class NameLabel;
class TimeLabel;

class TaskRow : public ListRow {
  Q_OBJECT
 public:
  TaskRow(int64_t task_id, QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;
  Control control_of(const QWidget* w) const override;
  QWidget* control(Control c) const override;

 private:
  Grip* grip_;
  DotButton* dot_;
  NameLabel* name_;
  TimeLabel* time_;
};

}  // namespace tolva::projects

#pragma once
// The other rows of the Projects list: project headers, the name rows over
// archived tasks, the add rows and the time without a task.
#include "ui/kit/button.h"
#include "ui/projects/task_row.h"

namespace tolva::projects {

// A project's header: its name (click to rename), total, archive or restore
// and delete; on a muted background.
class ProjectRow : public ListRow {
  Q_OBJECT
 public:
  ProjectRow(int64_t project_id, QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;

 private:
  NameLabel* name_;
  TimeLabel* time_;
};

// Archived tab: an active project's name over its archived tasks, with their sum.
class LabelRow : public ListRow {
  Q_OBJECT
 public:
  LabelRow(int64_t project_id, QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;

 private:
  kit::ElidedLabel* name_;
  TimeLabel* time_;
};

// "New project", or "Add task" under a project's tasks (also the drop zone
// of the project's end).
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

// Active tab: the time of the entries without a task.
class WithoutTaskRow : public ListRow {
  Q_OBJECT
 public:
  explicit WithoutTaskRow(QWidget* parent = nullptr);
  void apply(const Row& row, const RowTexts& texts) override;

 private:
  kit::ElidedLabel* text_;
  TimeLabel* time_;
};

// The widget for a row of that kind and id.
ListRow* make_row(const Row& row, QWidget* parent);

}  // namespace tolva::projects

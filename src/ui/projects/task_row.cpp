/*
 * Builds a task's row. The grip, colour dot and name sit inside a DropWrap, followed by the time
 * column and the archive and delete actions. Clicks go out as the row's naming, colour and drag
 * requests, using the id in row_. apply rewrites only what changed, and control_of and control add
 * the dot as the Color control on top of ListRow's.
 */
#include "ui/projects/task_row.h"

#include <QHBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/dot_button.h"
#include "ui/projects/grip.h"
#include "ui/projects/name_label.h"
#include "ui/projects/swatch.h"
#include "ui/projects/time_label.h"

namespace tolva::projects {

TaskRow::TaskRow(int64_t task_id, QWidget* parent) : ListRow(parent) {
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);

  auto* wrap = new DropWrap(28, this);
  // element_id puts the task id into each object name.
  wrap->setObjectName(element_id("task-drop", task_id));
  grip_ = new Grip(wrap);
  grip_->setObjectName(element_id("grip", task_id));
  dot_ = new DotButton(wrap);
  dot_->setObjectName(element_id("dot", task_id));
  name_ = new NameLabel(wrap);
  name_->setObjectName(element_id("task-name", task_id));
  // The name's focus ring takes the room of the gap after the dot.
  wrap->box()->setSpacing(0);
  wrap->box()->addWidget(grip_);
  wrap->box()->addSpacing(kit::rem(0.25));
  wrap->box()->addWidget(dot_);
  wrap->box()->addWidget(name_, 1);
  box->addWidget(wrap, 1);
  set_name_part(wrap, name_);

  time_ = new TimeLabel(this);
  box->addWidget(time_);

  box->addWidget(add_actions(RowKind::Task, task_id, "archive-task", "delete-task"));

  // The lambdas read row_ when clicked, so they use the last applied row rather than the
  // constructor's id.
  connect(name_, &NameLabel::activated, this,
          [this] { emit naming_requested(NameTarget::task(row_.id)); });
  connect(dot_, &QAbstractButton::clicked, this,
          [this] { emit color_requested(row_.id, row_.color, dot_); });
  // The grip is passed on as the drag's source.
  connect(grip_, &Grip::drag_requested, this,
          [this](const DraggedTask& task) { emit drag_requested(grip_, task); });
}

void TaskRow::apply(const Row& row, const RowTexts& texts) {
  // After the first apply, an identical row and texts change nothing.
  if (applied_ && row == row_ && texts == texts_) return;
  const bool first = !applied_;
  applied_ = true;
  // The name text is rebuilt only when the name, the archived flag or the archived-task template
  // changed. Archived tasks show their name through "common.archived_task".
  if (first || row.name != row_.name || row.archived != row_.archived ||
      texts.archived_task != texts_.archived_task) {
    name_->setText(row.archived ? tr_key("common.archived_task", {{"name", row.name}})
                                : qs(row.name));
  }
  row_ = row;
  texts_ = texts;
  grip_->set_draggable(row.draggable());
  // The grip carries the current name, so a drag shows the name as this row last showed it.
  grip_->set_task(DraggedTask{row.id, row.name});
  dot_->set_color(row.color);
  set_tip_and_name(dot_, texts.color);
  // Its colour, as the popup names it, and whose it is.
  set_description_if_changed(dot_, color_name(row.color) + QStringLiteral(", ") + qs(row.subject));
  time_->set_seconds(row.seconds);
  // The name reads with its total, as the row shows them.
  set_description_if_changed(name_, time_->text());
  archive_->setVisible(row.shows_archive());
  apply_actions(texts);
  unmark_unless_zone();
}

ListRow::Control TaskRow::control_of(const QWidget* w) const {
  // The dot maps to Color; anything else, null included, goes to ListRow.
  return w && w == dot_ ? Control::Color : ListRow::control_of(w);
}

QWidget* TaskRow::control(Control c) const {
  return c == Control::Color ? dot_ : ListRow::control(c);
}

}  // namespace tolva::projects

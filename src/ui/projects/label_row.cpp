/*
 * Builds the shaded Archived-tab row that shows an active project's name over the summed time of
 * its archived tasks, with an empty action column; apply resets the name only on first use or a
 * change, and sets the seconds on every call.
 */
#include "ui/projects/label_row.h"

#include <QHBoxLayout>

#include "ui/kit/elided_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/projects/time_label.h"

namespace tolva::projects {

LabelRow::LabelRow(int64_t project_id, QWidget* parent) : ListRow(parent) {
  set_shaded(true);
  QHBoxLayout* box = flat_row(this);
  auto* wrap = new DropWrap(16, this);
  wrap->setObjectName(element_id("project-label", project_id));
  name_ = new kit::ElidedLabel(wrap);
  set_semibold(name_);
  wrap->box()->addWidget(name_, 1);
  box->addWidget(wrap, 1);
  time_ = new TimeLabel(this);
  box->addWidget(time_);
  box->addWidget(empty_column(this));
}

void LabelRow::apply(const Row& row, const RowTexts& texts) {
  if (!applied_ || row.name != row_.name) name_->setText(qs(row.name));
  applied_ = true;
  row_ = row;
  texts_ = texts;
  time_->set_seconds(row.seconds);
}

}  // namespace tolva::projects

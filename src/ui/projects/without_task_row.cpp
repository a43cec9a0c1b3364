/*
 * Draws the row for time without a task: muted, elided text, its total, and an empty column where
 * other rows keep their actions.
 */
#include "ui/projects/without_task_row.h"

#include <QHBoxLayout>

#include "ui/kit/elided_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/time_label.h"

namespace tolva::projects {

WithoutTaskRow::WithoutTaskRow(QWidget* parent) : ListRow(parent) {
  QHBoxLayout* box = flat_row(this);
  auto* part = new QWidget(this);
  // Ignoring the horizontal hint lets the text part shrink, so a long text elides instead of
  // widening the row.
  part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* pbox = new QHBoxLayout(part);
  pbox->setContentsMargins(16, 0, kit::rem(0.75), 0);
  text_ = new kit::ElidedLabel(part);
  text_->setObjectName("projects-without-task");
  kit::set_style_role(text_, kit::StyleRole::Muted);
  pbox->addWidget(text_, 1);
  box->addWidget(part, 1);
  time_ = new TimeLabel(this);
  box->addWidget(time_);
  box->addWidget(empty_column(this));
}

void WithoutTaskRow::apply(const Row& row, const RowTexts& texts) {
  // The text is set on the first apply or when its wording changed. The seconds go through on
  // every apply, since TimeLabel already skips unchanged text.
  if (!applied_ || texts.without_task != texts_.without_task) text_->setText(texts.without_task);
  applied_ = true;
  row_ = row;
  texts_ = texts;
  time_->set_seconds(row.seconds);
}

}  // namespace tolva::projects

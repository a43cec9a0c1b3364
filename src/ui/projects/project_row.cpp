/*
 * Builds a project's shaded header row: a clickable name inside the drop-zone wrapper, its total
 * time and the archive and delete column. Activating the name requests naming of this project;
 * apply updates only what changed.
 */
#include "ui/projects/project_row.h"

#include <QHBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/name_label.h"
#include "ui/projects/time_label.h"

namespace tolva::projects {

ProjectRow::ProjectRow(int64_t project_id, QWidget* parent) : ListRow(parent) {
  set_shaded(true);
  QHBoxLayout* box = flat_row(this);
  auto* wrap = new DropWrap(12, this);
  wrap->setObjectName(element_id("project-drop", project_id));
  // The name's text stays under the heading (14 px in); its focus ring
  // takes the room before it.
  wrap->box()->setContentsMargins(14 - NameLabel::kTextInset, 0, kit::rem(0.75), 0);
  name_ = new NameLabel(wrap);
  name_->setObjectName(element_id("project-name", project_id));
  set_semibold(name_);
  wrap->box()->addWidget(name_, 1);
  box->addWidget(wrap, 1);
  set_name_part(wrap, name_);
  time_ = new TimeLabel(this);
  box->addWidget(time_);

  box->addWidget(add_actions(RowKind::Project, project_id, "archive-project", "delete-project"));

  connect(name_, &NameLabel::activated, this,
          [this] { emit naming_requested(NameTarget::project(row_.id)); });
}

void ProjectRow::apply(const Row& row, const RowTexts& texts) {
  // Equal row and texts return at once, leaving every widget untouched.
  if (applied_ && row == row_ && texts == texts_) return;
  if (!applied_ || row.name != row_.name) name_->setText(qs(row.name));
  if (!applied_ || row.archived != row_.archived)
    kit::set_style_role(name_, row.archived ? kit::StyleRole::Muted : kit::StyleRole::None);
  applied_ = true;
  row_ = row;
  texts_ = texts;
  // Set before the description is read, so time_->text() already shows the new seconds.
  time_->set_seconds(row.seconds);
  // The name reads with its total, as the row shows them.
  set_description_if_changed(name_, time_->text());
  apply_actions(texts);
  unmark_unless_zone();
}

}  // namespace tolva::projects

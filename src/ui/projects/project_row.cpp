#include "ui/projects/project_row.h"

#include <QHBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::projects {

namespace {

void set_semibold(QWidget* w) {
  QFont f = w->font();
  f.setWeight(QFont::DemiBold);
  w->setFont(f);
}

QHBoxLayout* flat_row(QWidget* w) {
  auto* box = new QHBoxLayout(w);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  return box;
}

QWidget* empty_column(QWidget* parent) {
  auto* w = new QWidget(parent);
  w->setFixedWidth(kActionWidth);
  return w;
}

}  // namespace

// --- ProjectRow -----------------------------------------------------------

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
  if (applied_ && row == row_ && texts == texts_) return;
  if (!applied_ || row.name != row_.name) name_->setText(qs(row.name));
  if (!applied_ || row.archived != row_.archived)
    kit::set_style_role(name_, row.archived ? kit::StyleRole::Muted : kit::StyleRole::None);
  applied_ = true;
  row_ = row;
  texts_ = texts;
  time_->set_seconds(row.seconds);
  apply_actions(row.archived, texts);
  unmark_unless_zone();
}

// --- LabelRow -------------------------------------------------------------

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

// --- AddRow ---------------------------------------------------------------

AddRow::AddRow(const NameTarget& target, QWidget* parent) : ListRow(parent), target_(target) {
  QHBoxLayout* box = flat_row(this);
  const bool task = target.kind == NameTarget::Kind::NewTask;
  auto* wrap = new DropWrap(task ? 32 : 4, this);
  wrap->setObjectName(QStringLiteral("add-drop-") + qs(debug_text(target)));
  button_ = new kit::Button("icons/plus.svg", QString(), kit::Variant::Ghost, wrap);
  button_->setObjectName(QStringLiteral("add-") + qs(debug_text(target)));
  button_->set_icon_color(kit::IconColor::Muted);
  kit::set_style_tone(button_, kit::StyleTone::Muted);
  // The row has no time or action column: the button and an input opened
  // here take the whole width, so a narrow window still shows their text.
  wrap->box()->addWidget(button_, 0, Qt::AlignLeft);
  box->addWidget(wrap, 1);
  set_name_part(wrap, button_);
  connect(button_, &QAbstractButton::clicked, this, [this] { emit naming_requested(target_); });
}

void AddRow::apply(const Row& row, const RowTexts& texts) {
  if (applied_ && row == row_ && texts == texts_) return;
  applied_ = true;
  row_ = row;
  texts_ = texts;
  button_->set_label(target_.kind == NameTarget::Kind::NewTask ? texts.add_task
                                                               : texts.new_project);
  unmark_unless_zone();
}

// --- WithoutTaskRow -------------------------------------------------------

WithoutTaskRow::WithoutTaskRow(QWidget* parent) : ListRow(parent) {
  QHBoxLayout* box = flat_row(this);
  auto* part = new QWidget(this);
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
  if (!applied_ || texts.without_task != texts_.without_task) text_->setText(texts.without_task);
  applied_ = true;
  row_ = row;
  texts_ = texts;
  time_->set_seconds(row.seconds);
}

// --- factory --------------------------------------------------------------

ListRow* make_row(const Row& row, QWidget* parent) {
  switch (row.kind) {
    case RowKind::Project:
      return new ProjectRow(row.id, parent);
    case RowKind::ProjectLabel:
      return new LabelRow(row.id, parent);
    case RowKind::Task:
      return new TaskRow(row.id, parent);
    case RowKind::AddTask:
      return new AddRow(NameTarget::new_task(row.id), parent);
    case RowKind::AddProject:
      return new AddRow(NameTarget::new_project(), parent);
    case RowKind::WithoutTask:
      return new WithoutTaskRow(parent);
  }
  return nullptr;
}

}  // namespace tolva::projects

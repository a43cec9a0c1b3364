#include "ui/projects/add_row.h"

#include <QHBoxLayout>

#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::projects {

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
  // Every project has one: which it adds to tells them apart.
  set_description_if_changed(button_, qs(row.subject));
  unmark_unless_zone();
}

}  // namespace tolva::projects

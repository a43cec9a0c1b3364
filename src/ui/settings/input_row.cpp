/*
 * Builds one row of a typed setting: a plain-text label at least 70 px wide, the view's input in a
 * fixed 80 px box, and a unit caption, all pushed left by a trailing stretch. render keeps the
 * label, the input's accessible name and the unit current.
 */
#include "ui/settings/input_row.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

QWidget* input_box(kit::TextInput* input, int width, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setFixedWidth(width);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(input);
  return box;
}

InputRow::InputRow(kit::TextInput* input, QWidget* parent) : QWidget(parent), input_(input) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kit::rem(0.5));
  label_ = label_line(this);
  label_->setMinimumWidth(70);
  row->addWidget(label_, 0, Qt::AlignVCenter);
  row->addWidget(input_box(input, 80, this), 0, Qt::AlignVCenter);
  unit_ = kit::caption(QString(), this);
  row->addWidget(unit_, 0, Qt::AlignVCenter);
  row->addStretch(1);
}

void InputRow::render(const QString& label, const QString& unit) {
  set_text_if_changed(label_, label);
  if (input_->accessibleName() != label) input_->setAccessibleName(label);
  set_text_if_changed(unit_, unit);
  // The caption is hidden when the unit is empty, so a row without a unit shows nothing after the
  // input.
  unit_->setVisible(!unit.isEmpty());
}

}  // namespace tolva::settings

/*
 * Builds one setting's row of toggles, with an optional label above and an optional hint below.
 * The group's kind and its number of items are fixed once, from the model of default settings.
 * Each render reapplies the labels, the states and the captured value from the settings. A click
 * emits the new flags together with the captured value of the last render.
 */
#include "ui/settings/toggle_block.h"

#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/qt_glue.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

ToggleBlock::ToggleBlock(const ToggleControl& control, int spacing, QWidget* parent)
    : QWidget(parent), control_(control) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  if (control_.label_key) {
    label_ = label_line(this);
    column->addWidget(label_);
  }
  // The toggles exist from the start, so they are shown with the page.
  const ToggleModel first = control_.model(SettingsValues{});
  group_ = new kit::ToggleGroup(
      first.many ? kit::ToggleGroup::Kind::Many : kit::ToggleGroup::Kind::One, this);
  group_->setObjectName(control_.id);
  QStringList labels;
  for (const std::string& label : first.labels) labels << qs(label);
  group_->set_labels(labels);
  column->addWidget(group_);
  if (control_.hint) {
    hint_ = hint_line(this);
    column->addWidget(hint_);
  }
  // captured_ is the value from the last render, so a handler reads the flags against the state
  // that was on screen.
  connect(group_, &kit::ToggleGroup::clicked, this,
          [this](const std::vector<bool>& flags) { emit chosen(flags, captured_); });
}

void ToggleBlock::render(const SettingsValues& settings) {
  const ToggleModel model = control_.model(settings);
  QStringList labels;
  for (const std::string& label : model.labels) labels << qs(label);
  group_->set_labels(labels);
  group_->set_states(model.selected);
  // Stored for the next click: the chosen item for single choices, the week start for the working
  // days.
  captured_ = model.captured;
  if (label_) set_text_if_changed(label_, tr_key(control_.label_key));
  if (hint_) set_text_if_changed(hint_, qs(control_.hint(settings)));
}

void ToggleBlock::name_group(const QString& fallback) {
  // Without a label, the caller's fallback names the group for screen readers.
  const QString name = label_ ? tr_key(control_.label_key) : fallback;
  if (group_->accessibleName() != name) group_->setAccessibleName(name);
}

}  // namespace tolva::settings

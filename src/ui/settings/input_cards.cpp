/*
 * Lays out the typed settings' cards around inputs the view owns. InputRow puts a label, an input
 * boxed to a fixed width and a unit on one line, and the target, gaps and day bar cards stack
 * those rows, or a bare input, above a wrapping hint. Each render sets only the texts that differ,
 * and redoes the texts that depend only on the language when PageState says it changed.
 */
#include "ui/settings/input_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "clock/clock.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_model.h"

namespace tolva::settings {

namespace {

// A box of a fixed width around an input.
QWidget* input_box(kit::TextInput* input, int width, QWidget* parent) {
  // The box's fixed width bounds the input: 80 px in a row, 120 px for the target. Zero margins
  // let the input fill it.
  auto* box = new QWidget(parent);
  box->setFixedWidth(width);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(input);
  return box;
}

}  // namespace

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
  // The name is compared first so that an unchanged label does not reset the accessible name on
  // every render.
  if (input_->accessibleName() != label) input_->setAccessibleName(label);
  set_text_if_changed(unit_, unit);
  // An empty unit, as under the 12-hour clock, hides the caption so that it takes no room after
  // the input.
  unit_->setVisible(!unit.isEmpty());
}

TargetCard::TargetCard(kit::TextInput* input, QWidget* parent)
    : SettingsCard(parent), input_(input) {
  QVBoxLayout* column = body_column(kit::rem(0.5));
  column->addWidget(input_box(input, 120, body()), 0, Qt::AlignLeft);
  hint_ = hint_line(body());
  column->addWidget(hint_);
}

void TargetCard::render(const PageState& state) {
  if (state.language_changed) {
    // The card's title is the input's only label.
    set_text_if_changed(title_label(), tr_key("settings.target"));
    input_->setAccessibleName(tr_key("settings.target"));
  }
  // Hours and minutes whatever the durations setting.
  const std::string time = format_duration(int64_t{state.settings.target_minutes} * 60);
  // The hint is refreshed on every render, not only on a language change, because it shows the
  // target in force.
  set_text_if_changed(hint_, tr_key("settings.target_hint", {{"time", time}}));
}

GapsCard::GapsCard(kit::TextInput* input, QWidget* parent) : SettingsCard(parent) {
  QVBoxLayout* column = body_column(kit::rem(0.5));
  row_ = new InputRow(input, body());
  column->addWidget(row_);
  hint_ = hint_line(body());
  column->addWidget(hint_);
}

void GapsCard::render(const PageState& state) {
  if (!state.language_changed) return;
  set_text_if_changed(title_label(), tr_key("settings.gaps"));
  row_->render(tr_key("settings.gaps_label"), tr_key("settings.gaps_unit"));
  set_text_if_changed(hint_, tr_key("settings.gaps_hint"));
}

DayBarCard::DayBarCard(kit::TextInput* start, kit::TextInput* end, QWidget* parent)
    : SettingsCard(parent) {
  QVBoxLayout* column = body_column(kit::rem(0.5));
  from_ = new InputRow(start, body());
  to_ = new InputRow(end, body());
  column->addWidget(from_);
  column->addWidget(to_);
  hint_ = hint_line(body());
  column->addWidget(hint_);
}

void DayBarCard::render(const PageState& state) {
  if (state.language_changed) {
    set_text_if_changed(title_label(), tr_key("settings.day_bar"));
    set_text_if_changed(hint_, tr_key("settings.day_bar_hint"));
  }
  const QString unit = qs(hour_unit_label(state.settings.clock_format));
  from_->render(tr_key("settings.from"), unit);
  to_->render(tr_key("settings.to"), unit);
}

}  // namespace tolva::settings

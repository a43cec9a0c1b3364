/*
 * Builds the daily target's card: the shared target input in a box, with a hint line below it. On
 * a language change, render() resets the card's title and the input's accessible name. On every
 * render it rewrites the hint from the stored target.
 */
#include "ui/settings/target_card.h"

#include <QVBoxLayout>

#include "clock/clock.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/settings/input_row.h"

namespace tolva::settings {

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
  set_text_if_changed(hint_, tr_key("settings.target_hint", {{"time", time}}));
}

}  // namespace tolva::settings

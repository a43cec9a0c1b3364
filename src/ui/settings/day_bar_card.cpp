/*
 * Builds the day bar's card around the view's two hour inputs, each in a labelled row above a
 * wrapping hint. On each render it refreshes the title and hint when the language changes, and the
 * row texts every time.
 */
#include "ui/settings/day_bar_card.h"

#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/settings/input_row.h"
#include "ui/settings/settings_model.h"

namespace tolva::settings {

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
  // The unit is read on every render, not only on a language change, because it follows the clock
  // format: hour_unit_label gives an empty unit under the 12-hour clock, and that hides both rows'
  // unit captions.
  const QString unit = qs(hour_unit_label(state.settings.clock_format));
  from_->render(tr_key("settings.from"), unit);
  to_->render(tr_key("settings.to"), unit);
}

}  // namespace tolva::settings

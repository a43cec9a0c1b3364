/*
 * Places the view's gap input in one labelled row above a wrapping hint, and sets every text only
 * when the language changes.
 */
#include "ui/settings/gaps_card.h"

#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/settings/input_row.h"

namespace tolva::settings {

GapsCard::GapsCard(kit::TextInput* input, QWidget* parent) : SettingsCard(parent) {
  QVBoxLayout* column = body_column(kit::rem(0.5));
  row_ = new InputRow(input, body());
  column->addWidget(row_);
  hint_ = hint_line(body());
  column->addWidget(hint_);
}

void GapsCard::render(const PageState& state) {
  // Nothing on this card depends on the settings' values, so a render without a language change
  // has nothing to update.
  if (!state.language_changed) return;
  set_text_if_changed(title_label(), tr_key("settings.gaps"));
  row_->render(tr_key("settings.gaps_label"), tr_key("settings.gaps_unit"));
  set_text_if_changed(hint_, tr_key("settings.gaps_hint"));
}

}  // namespace tolva::settings

#pragma once
// The card of the time between entries: the longest gap that still counts.
#include "ui/kit/text_input.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

class InputRow;

class GapsCard : public SettingsCard {
  Q_OBJECT
 public:
  explicit GapsCard(kit::TextInput* input, QWidget* parent = nullptr);
  void render(const PageState& state) override;

 private:
  InputRow* row_;
  QLabel* hint_;
};

}  // namespace tolva::settings

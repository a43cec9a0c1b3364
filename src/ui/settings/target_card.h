#pragma once
// The daily target's card: its input and a hint with the target as a duration.
#include "ui/kit/text_input.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

class TargetCard : public SettingsCard {
  Q_OBJECT
 public:
  explicit TargetCard(kit::TextInput* input, QWidget* parent = nullptr);
  void render(const PageState& state) override;

 private:
  kit::TextInput* input_;
  QLabel* hint_;
};

}  // namespace tolva::settings

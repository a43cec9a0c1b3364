#pragma once
// The day bar's card: its first and last hour.
#include "ui/kit/text_input.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

class InputRow;

class DayBarCard : public SettingsCard {
  Q_OBJECT
 public:
  DayBarCard(kit::TextInput* start, kit::TextInput* end, QWidget* parent = nullptr);
  void render(const PageState& state) override;

 private:
  InputRow* from_;
  InputRow* to_;
  QLabel* hint_;
};

}  // namespace tolva::settings

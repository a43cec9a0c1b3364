#pragma once
// The first card: the running version, the update state, the last failure,
// the release notes, and one button to check now or to install at once.
#include "ui/kit/button.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

class UpdateCard : public SettingsCard {
  Q_OBJECT
 public:
  explicit UpdateCard(Updates& updates, QWidget* parent = nullptr);
  void render(const PageState& state) override;

 private:
  QLabel* version_;
  QLabel* status_;
  QLabel* message_;
  QLabel* notes_;
  kit::Button* check_;
  kit::Button* install_;
  QLabel* about_;
};

}  // namespace tolva::settings

#pragma once
// The cards whose settings are chosen from a row of toggles: Appearance,
// Week, Time of day and Durations, each of one or more toggle blocks.
#include <vector>

#include "ui/settings/settings_card.h"
#include "ui/settings/toggle_block.h"

namespace tolva::settings {

class ChoiceCard : public SettingsCard {
  Q_OBJECT
 public:
  // One block: its own spacing; several: `gap` between them, 0.25 rem inside.
  ChoiceCard(const char* title_key, const std::vector<ToggleControl>& blocks, int gap,
             QWidget* parent = nullptr);
  void render(const PageState& state) override;
  ToggleBlock* block(size_t index) const { return blocks_.at(index); }

 private:
  const char* title_key_;
  std::vector<ToggleBlock*> blocks_;
};

// The four cards, in the page's order.
ChoiceCard* appearance_card();
ChoiceCard* week_card();
ChoiceCard* time_of_day_card();
ChoiceCard* durations_card();

}  // namespace tolva::settings

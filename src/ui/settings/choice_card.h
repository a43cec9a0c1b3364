#pragma once
// The cards whose settings are chosen from a row of toggles: Appearance,
// Week, Time of day and Durations. Each block is a toggle group with an
// optional label above and hint below.
#include <string>
#include <vector>

#include "ui/kit/toggle_group.h"
#include "ui/settings/settings_card.h"
#include "ui/settings/settings_model.h"

namespace tolva::settings {

struct ToggleControl {
  const char* id;  // the group's element id
  ToggleModel (*model)(const SettingsValues&);
  const char* label_key = nullptr;                       // a label above, if any
  std::string (*hint)(const SettingsValues&) = nullptr;  // a hint below, if any
};

class ToggleBlock : public QWidget {
  Q_OBJECT
 public:
  ToggleBlock(const ToggleControl& control, int spacing, QWidget* parent = nullptr);
  void render(const SettingsValues& settings);
  kit::ToggleGroup* group() const { return group_; }

 signals:
  // Every toggle's state after the click, and the value the last render captured.
  void chosen(const std::vector<bool>& flags, uint32_t captured);

 private:
  ToggleControl control_;
  QLabel* label_ = nullptr;
  kit::ToggleGroup* group_;
  QLabel* hint_ = nullptr;
  uint32_t captured_ = 0;
};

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

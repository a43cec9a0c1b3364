#pragma once
// The language card: the searchable select of the five language rows.
#include "ui/kit/select.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

// The select's row value for a language choice: -1 for System.
QVariant language_value(std::optional<Language> language);
// The choice a row value stands for; none (the outer) when it is no row's value.
std::optional<std::optional<Language>> language_of(const QVariant& value);

// The select over the five rows, labelled in the current language.
std::vector<kit::SelectGroup> language_groups();

class LanguageCard : public SettingsCard {
  Q_OBJECT
 public:
  // The select belongs to the view; the card holds it in a box 12 rem wide.
  explicit LanguageCard(kit::SearchableSelect* select, QWidget* parent = nullptr);
  void render(const PageState& state) override;

 private:
  kit::SearchableSelect* select_;
  QLabel* hint_;
};

}  // namespace tolva::settings

#pragma once
// The cards that hold the typed settings: the daily target, the time between
// entries and the day bar. The inputs belong to the view; the cards only
// place them and keep the texts around them current, never the inputs' own.
#include "ui/kit/text_input.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

// A label at least 70 px wide, the input in a box 80 px wide, the unit.
class InputRow : public QWidget {
  Q_OBJECT
 public:
  InputRow(kit::TextInput* input, QWidget* parent = nullptr);
  // The label also names the input for screen readers.
  void render(const QString& label, const QString& unit);

 private:
  kit::TextInput* input_;
  QLabel* label_;
  QLabel* unit_;
};

class TargetCard : public SettingsCard {
  Q_OBJECT
 public:
  explicit TargetCard(kit::TextInput* input, QWidget* parent = nullptr);
  void render(const PageState& state) override;

 private:
  kit::TextInput* input_;
  QLabel* hint_;
};

class GapsCard : public SettingsCard {
  Q_OBJECT
 public:
  explicit GapsCard(kit::TextInput* input, QWidget* parent = nullptr);
  void render(const PageState& state) override;

 private:
  InputRow* row_;
  QLabel* hint_;
};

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

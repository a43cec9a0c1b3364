#pragma once
// One setting chosen from a row of toggles: a toggle group with an optional
// label above and hint below.
#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

#include "ui/kit/toggle_group.h"
#include "ui/settings/settings_model.h"

class QLabel;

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
  // Screen readers name the group by the block's label, else by `fallback`.
  void name_group(const QString& fallback);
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

}  // namespace tolva::settings

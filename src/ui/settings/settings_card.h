#pragma once
// What every card of the Settings page shares: the state one render reads,
// and the card itself, which brings its widgets up to date from that state
// and changes only what differs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <QLabel>
#include <QString>

#include "i18n/i18n.h"
#include "model/settings_values.h"
#include "ui/kit/card.h"
#include "ui/kit/qt_glue.h"

namespace tolva {

class Updates;

namespace settings {

// Read anew on every render; nothing of it is kept between renders.
struct PageState {
  const SettingsValues& settings;
  const Updates& updates;
  // The Tracker's own file.
  const std::filesystem::path& database;
  // The previous tracker's database when it is there, looked up once per render.
  const std::optional<std::filesystem::path>& previous_tracker;
  // The language differs from the previous render's: texts that depend only
  // on it are set again.
  bool language_changed = true;
};

class SettingsCard : public kit::Card {
  Q_OBJECT
 public:
  explicit SettingsCard(QWidget* parent = nullptr) : kit::Card(QString(), nullptr, parent) {}
  virtual void render(const PageState& state) = 0;

 protected:
  // Makes the card's body a column with `spacing` between its items.
  QVBoxLayout* body_column(int spacing);
};

// A line of text at 0.875 rem in the normal text colour.
QLabel* label_line(QWidget* parent = nullptr);
// A hint: caption text that wraps, with an element id when given.
QLabel* hint_line(QWidget* parent, const char* id = nullptr);

}  // namespace settings
}  // namespace tolva

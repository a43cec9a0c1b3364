#pragma once
// The Settings page: ten cards in one scrolling column. The four typed inputs
// and the language select live as long as the view; everything else is
// brought up to date from the Tracker and Updates on every render.
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include <QWidget>

#include "clock/clock.h"
#include "tracker/tracker.h"
#include "ui/kit/page.h"
#include "ui/settings/settings_model.h"
#include "ui/updates/updates.h"

namespace tolva {

namespace kit {
class SearchableSelect;
class TextInput;
}  // namespace kit

namespace settings {
class SettingsCard;
class DataCard;
}  // namespace settings

class SettingsView : public kit::PageFrame {
  Q_OBJECT
 public:
  // `database` is the Tracker's own file, which the data card shows and
  // reveals. Toasts and the file prompt go to the window the page is in.
  SettingsView(Tracker& tracker, Updates& updates, std::filesystem::path database,
               QWidget* parent = nullptr);
  ~SettingsView() override;

  // The page scrolls as a whole in scroll_area() (element id "settings");
  // scroll_to_top() shows it from its top again.

  Tracker& tracker() const { return tracker_; }
  // How many renders ran (for tests and benchmarks).
  uint64_t renders() const { return gate_.renders(); }

  // Builds the cards on the first show.
  void setVisible(bool visible) override;

  // --- language ---
  void on_language_confirmed(const QVariant& value);
  // Puts the select on the language in force; never saves.
  void sync_language_select();
  void set_language(std::optional<Language> language);

  // --- typed inputs ---
  void commit_input(settings::SettingsInputKind kind);
  // The stored value's text, into the input.
  void refresh_input(settings::SettingsInputKind kind);

  // --- choices ---
  void on_theme_chosen(const std::vector<bool>& flags, uint32_t captured);
  void on_week_start_chosen(const std::vector<bool>& flags, uint32_t captured);
  void on_work_days_chosen(const std::vector<bool>& flags, uint32_t captured);
  void on_time_format_chosen(const std::vector<bool>& flags, uint32_t captured);
  void on_clock_format_chosen(const std::vector<bool>& flags, uint32_t captured);
  void set_theme(ThemeSetting theme);
  void set_week_start(uint32_t index);
  void set_work_days(const std::vector<bool>& flags, uint32_t week_start);
  void set_time_format(uint32_t index);
  void set_clock_format(ClockFormat clock);

  // --- data ---
  // Folds the write-ahead journal into the database, then asks the file
  // manager to show the file.
  void reveal_database();
  void import_previous_tracker();

 private:
  // The inputs, the language select and the cards, once.
  void build();
  // Brings every card up to date from the Tracker and Updates.
  void render();
  void on_tracker_changed();
  kit::TextInput* new_settings_input(const settings::InputRule& rule, const SettingsValues& values);
  kit::TextInput* input(settings::SettingsInputKind kind) const {
    return inputs_[static_cast<size_t>(kind)];
  }

  Tracker& tracker_;
  Updates& updates_;
  const std::filesystem::path database_;
  std::array<kit::TextInput*, 4> inputs_{};
  kit::SearchableSelect* language_select_ = nullptr;
  std::vector<settings::SettingsCard*> cards_;
  kit::RenderGate gate_;
  Tracker::Subscription tracker_subscription_;
  QMetaObject::Connection updates_connection_;
};

}  // namespace tolva

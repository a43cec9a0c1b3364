#pragma once
// The Settings page's computations, without widgets: the strict parsing of
// the four typed settings, the choice tables and what each choice control
// shows, the language rows, the database size text and the texts of the data
// and update cards.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "i18n/i18n.h"
#include "model/settings_values.h"

namespace tolva::settings {

// --- typed inputs ------------------------------------------------------------

// "7:30", "8" or "+7:+5" as minutes from 1 to 1440: white space trimmed, the
// minutes after the first ":" exactly two characters and below 60.
std::optional<uint32_t> parse_target_minutes(std::string_view text);
// Whole seconds from 0 to 900.
std::optional<uint32_t> parse_gap_seconds(std::string_view text);

// The four text inputs of the page, in the order of input_rules.
enum class SettingsInputKind : uint8_t { Target = 0, Gaps = 1, DayStart = 2, DayEnd = 3 };

// What one input is: how its text is read and shown, the message when the
// text is refused, and the setting it edits.
struct InputRule {
  SettingsInputKind kind;
  const char* id;                // element id
  std::string_view placeholder;  // fixed, not translated
  // The value the text stands for; none when it is refused.
  std::optional<uint32_t> (*parse)(std::string_view text);
  std::string_view refused_key;     // the message key of a refused text
  std::string_view refused_key_12;  // the same under the 12-hour clock
  uint32_t SettingsValues::*field;
  // The text of the stored value.
  std::string (*format)(uint32_t value, ClockFormat clock);
  // After a commit the input shows the stored value in the clock's form
  // (the hours); otherwise it keeps the text as typed.
  bool shows_stored_after_commit;
};

// Minutes in H:MM ("7:30", "8" or "+7:+5" read), seconds, and the first and
// last hour of the day bar (at most 23 and 24, in either clock's form).
extern const std::array<InputRule, 4> input_rules;
const InputRule& input_rule(SettingsInputKind kind);

// The text the input shows for the settings stored.
std::string input_text(SettingsInputKind kind, const SettingsValues& settings);

// What a commit of `text` asks for, with `in_force` the settings in force:
// a refused text gives its message (translated), an accepted one that differs
// from the stored value the settings to save; neither when it is the stored
// value.
struct InputCommit {
  std::optional<std::string> refused;
  std::optional<SettingsValues> save;
  friend bool operator==(const InputCommit&, const InputCommit&) = default;
};
InputCommit commit_input_text(SettingsInputKind kind, std::string_view text,
                              const SettingsValues& in_force);

// The unit after the two hour inputs: none with the 12-hour clock (the text
// carries AM or PM), else "settings.hour_unit".
std::string hour_unit_label(ClockFormat clock);

// --- language ------------------------------------------------------------------

// One row of the language select; none follows the system's language. A
// language is named in itself; the System row by "settings.language_system".
struct LanguageItem {
  std::optional<Language> language;
  std::string_view name;
  friend bool operator==(const LanguageItem&, const LanguageItem&) = default;
};

inline constexpr std::array<LanguageItem, 5> language_items = {
    LanguageItem{std::nullopt, {}}, LanguageItem{Language::En, "English"},
    LanguageItem{Language::Fr, "Fran\u00e7ais"}, LanguageItem{Language::De, "Deutsch"},
    LanguageItem{Language::Es, "Espa\u00f1ol"}};

// "English", "Français", "Deutsch", "Español"; none gives "settings.language_system".
std::string language_label(std::optional<Language> language);

// --- choice controls -------------------------------------------------------------

template <class T>
struct Choice {
  T value;
  std::string_view text;  // a translation key for the theme, a sample otherwise
};

inline constexpr std::array<Choice<ThemeSetting>, 3> theme_choices = {
    Choice<ThemeSetting>{ThemeSetting::System, "settings.theme_system"},
    Choice<ThemeSetting>{ThemeSetting::Light, "settings.theme_light"},
    Choice<ThemeSetting>{ThemeSetting::Dark, "settings.theme_dark"}};
inline constexpr std::array<Choice<TimeFormat>, 2> time_format_choices = {
    Choice<TimeFormat>{TimeFormat::HoursMinutes, "1h 30"},
    Choice<TimeFormat>{TimeFormat::Decimal, "1.5"}};
inline constexpr std::array<Choice<ClockFormat>, 2> clock_choices = {
    Choice<ClockFormat>{ClockFormat::H24, "14:30"},
    Choice<ClockFormat>{ClockFormat::H12, "2:30 PM"}};

// What one toggle group shows and the value its click handler captures.
struct ToggleModel {
  std::vector<std::string> labels;
  std::vector<bool> selected;
  uint32_t captured = 0;
  // Any number of items may be on (the working days); else one of them is.
  bool many = false;
  friend bool operator==(const ToggleModel&, const ToggleModel&) = default;
};

ToggleModel theme_toggle(const SettingsValues& settings);
// Monday to Sunday, whatever the first day of the week.
ToggleModel week_start_toggle(const SettingsValues& settings);
// From the first day of the week on; item i stands for weekday (week_start + i) mod 7.
ToggleModel work_days_toggle(const SettingsValues& settings);
ToggleModel time_format_toggle(const SettingsValues& settings);
ToggleModel clock_toggle(const SettingsValues& settings);

// The first item switched on after a click that is not the captured one;
// none when the click was on the item already chosen.
std::optional<uint32_t> chosen_index(const std::vector<bool>& flags, uint32_t captured);

// The stored working days with flag i setting or clearing bit
// ((week_start + i) mod 7); bits no flag addresses keep their value.
uint8_t work_days_after(uint8_t stored, const std::vector<bool>& flags, uint32_t week_start);

// Bits set among Monday to Sunday.
uint32_t work_day_count(uint8_t work_days);

// --- data card -------------------------------------------------------------------

// Decimal units with one digit after the point, rounded from the exact
// double (a tie to the even digit), with the language's decimal mark and
// unit texts: 999 B, 1.0 KB, 1000.0 KB, 1.5 MB (1,5 Mo in French).
std::string format_database_size(uint64_t bytes);

// The previous tracker's database at `usual` when it is a regular file there
// (links followed); none otherwise.
std::optional<std::filesystem::path> previous_tracker_found(const std::filesystem::path& usual);

struct DataCardTexts {
  std::string where;              // "settings.data_where"
  bool found = false;             // "import" is shown
  std::string import_file_label;  // "settings.import_other" or "settings.import_file"
  std::string import_hint;        // "settings.import_found" or "settings.import_missing"
  friend bool operator==(const DataCardTexts&, const DataCardTexts&) = default;
};

// `found` is the previous tracker's database when present; `usual` is where
// it is looked for.
DataCardTexts data_card_texts(const std::filesystem::path& database, uint64_t database_size,
                              const std::optional<std::filesystem::path>& found,
                              const std::filesystem::path& usual);

// --- update card -----------------------------------------------------------------

// What the card reads of the update state.
struct UpdateState {
  bool installing = false;
  bool checking = false;
  bool checked = false;
  std::optional<std::string> version;  // of the newer release, when one is known
  std::optional<std::string> notes;    // its release notes
  std::optional<std::string> message;  // the last manual check's or install's failure
};

enum class UpdateButton { Check, Install };

struct UpdateCardTexts {
  std::string version_line;
  std::string status;
  std::optional<std::string> message;
  std::optional<std::string> notes;  // untrimmed; shown only with a release
  UpdateButton button = UpdateButton::Check;
  std::string button_label;
  bool busy = false;
  friend bool operator==(const UpdateCardTexts&, const UpdateCardTexts&) = default;
};

UpdateCardTexts update_card_texts(const UpdateState& state, std::string_view running_version);

}  // namespace tolva::settings

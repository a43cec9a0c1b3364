/*
 * Holds the Settings page's logic apart from widgets: parsing and formatting the typed inputs
 * through one table of rules, the label and selection models of the choice toggles, the work-day
 * bit mask, and the texts of the data and update cards. A commit compares the parsed value with
 * the settings in force. It returns a refusal text, a changed copy of the settings, or nothing
 * when the value is unchanged.
 */
#include "ui/settings/settings_model.h"

#include <array>
#include <bit>
#include <charconv>

#include "store/file_status.h"
#include "util/text.h"

namespace tolva::settings {

// --- typed inputs ------------------------------------------------------------

std::optional<uint32_t> parse_target_minutes(std::string_view text) {
  const std::string trimmed = trim_whitespace(text);
  const std::string_view view = trimmed;
  uint64_t minutes = 0;
  // The input is either whole hours ("8" is 480 minutes) or H:MM with exactly two minute digits
  // below 60 ("7:30" is 450). The result must lie between 1 and 1440, so "0" and "24:01" are
  // refused.
  if (const size_t colon = view.find(':'); colon != std::string_view::npos) {
    const std::string_view hours_text = view.substr(0, colon);
    const std::string_view minutes_text = view.substr(colon + 1);
    // Two bytes: a two-character text that is a number is ASCII anyway.
    if (hours_text.empty() || minutes_text.size() != 2) return std::nullopt;
    const auto hours = parse_unsigned_decimal(hours_text);
    const auto mins = parse_unsigned_decimal(minutes_text);
    if (!hours || !mins || *mins >= 60) return std::nullopt;
    // The total is formed in 64 bits and only then checked against the 1 to 1440 range below.
    minutes = uint64_t{*hours} * 60 + *mins;
  } else {
    const auto hours = parse_unsigned_decimal(view);
    if (!hours) return std::nullopt;
    minutes = uint64_t{*hours} * 60;
  }
  if (minutes < 1 || minutes > 1440) return std::nullopt;
  return static_cast<uint32_t>(minutes);
}

std::optional<uint32_t> parse_gap_seconds(std::string_view text) {
  const auto seconds = parse_unsigned_decimal(trim_whitespace(text));
  // Zero is accepted; anything above kLongestGapSeconds is refused.
  if (!seconds || *seconds > kLongestGapSeconds) return std::nullopt;
  return seconds;
}

namespace {

// For example, 450 minutes give "7:30" and 485 give "8:05"; the clock format is ignored.
std::string hours_and_minutes(uint32_t minutes, ClockFormat) {
  const uint32_t rest = minutes % 60;
  return std::to_string(minutes / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string whole_number(uint32_t value, ClockFormat) { return std::to_string(value); }

std::string hour_text(uint32_t hour, ClockFormat clock) {
  return format_hour(hour, clock == ClockFormat::H12);
}

std::optional<uint32_t> parse_first_hour(std::string_view text) {
  return parse_hour_input(text, 23);
}
std::optional<uint32_t> parse_last_hour(std::string_view text) {
  return parse_hour_input(text, 24);
}

}  // namespace

// The rules are listed in the order of SettingsInputKind, because input_rule indexes this array by
// the kind's number; the static_assert below checks that order. Only the two hour rules give a
// separate 12-hour refusal key, while the target and gaps rules repeat the same key.
constexpr std::array<InputRule, 4> input_rules = {{
    {SettingsInputKind::Target, "target", "H:MM", &parse_target_minutes, "settings.target_invalid",
     "settings.target_invalid", &SettingsValues::target_minutes, &hours_and_minutes, false},
    {SettingsInputKind::Gaps, "gaps", "0", &parse_gap_seconds, "settings.gaps_invalid",
     "settings.gaps_invalid", &SettingsValues::transition_seconds, &whole_number, false},
    {SettingsInputKind::DayStart, "day-start", "0", &parse_first_hour, "settings.day_start_invalid",
     "settings.day_start_invalid_12", &SettingsValues::day_start_hour, &hour_text, true},
    {SettingsInputKind::DayEnd, "day-end", "0", &parse_last_hour, "settings.day_end_invalid",
     "settings.day_end_invalid_12", &SettingsValues::day_end_hour, &hour_text, true},
}};

// input_rule() finds a rule by the position of its kind.
constexpr bool rules_follow_the_kinds() {
  for (size_t i = 0; i < input_rules.size(); ++i)
    if (static_cast<size_t>(input_rules[i].kind) != i) return false;
  return true;
}
static_assert(rules_follow_the_kinds(), "input_rules must list the kinds in their order");

const InputRule& input_rule(SettingsInputKind kind) {
  return input_rules[static_cast<size_t>(kind)];
}

std::string input_text(SettingsInputKind kind, const SettingsValues& settings) {
  const InputRule& rule = input_rule(kind);
  // Reads the rule's field through its member pointer and formats it with the clock format in
  // force; a target of 480 gives "8:00".
  return rule.format(settings.*rule.field, settings.clock_format);
}

InputCommit commit_input_text(SettingsInputKind kind, std::string_view text,
                              const SettingsValues& in_force) {
  const InputRule& rule = input_rule(kind);
  const std::optional<uint32_t> value = rule.parse(text);
  if (!value) {
    const bool twelve = in_force.clock_format == ClockFormat::H12;
    // A refusal carries the translated message, taken from the 12-hour key when that clock is in
    // force, and no settings.
    return {translate_key(twelve ? rule.refused_key_12 : rule.refused_key), std::nullopt};
  }
  // An unchanged value yields neither a message nor settings, so the caller has nothing to apply.
  if (*value == in_force.*rule.field) return {};
  // Only the rule's field differs in the returned copy; in_force is left as it was.
  SettingsValues changed = in_force;
  changed.*rule.field = *value;
  return {std::nullopt, changed};
}

std::string hour_unit_label(ClockFormat clock) {
  // The unit is empty under the 12-hour clock, whose hour texts come from format_hour instead.
  return clock == ClockFormat::H12 ? std::string() : translate_key("settings.hour_unit");
}

// --- language ------------------------------------------------------------------

std::string language_label(std::optional<Language> language) {
  // No language means the System row, whose label is translated; a named language shows its name
  // as written in language_items.
  if (!language) return translate_key("settings.language_system");
  for (const LanguageItem& item : language_items)
    if (item.language == language) return std::string(item.name);
  return "English";
}

// --- choice controls -------------------------------------------------------------

namespace {

// How a choice table's texts become labels.
enum class LabelForm : uint8_t { AsWritten, Translated, LocalDecimal };

std::string label_of(std::string_view text, LabelForm form) {
  switch (form) {
    case LabelForm::Translated:
      return translate_key(text);
    case LabelForm::LocalDecimal:
      return localize_decimal(text);
    case LabelForm::AsWritten:
      break;
  }
  return std::string(text);
}

template <class T, size_t N>
ToggleModel table_toggle(const std::array<Choice<T>, N>& table, T stored, LabelForm form) {
  ToggleModel model;
  for (size_t i = 0; i < N; ++i) {
    model.labels.push_back(label_of(table[i].text, form));
    // Each row's flag is set when its value equals the stored one. captured is the index of the
    // last match, and keeps the ToggleModel default when nothing matches.
    model.selected.push_back(table[i].value == stored);
    if (table[i].value == stored) model.captured = static_cast<uint32_t>(i);
  }
  return model;
}

}  // namespace

ToggleModel theme_toggle(const SettingsValues& settings) {
  return table_toggle(theme_choices, settings.theme, LabelForm::Translated);
}

ToggleModel week_start_toggle(const SettingsValues& settings) {
  ToggleModel model;
  // The days are listed in index order 0 to 6, whatever the week start; captured is the stored
  // start day itself.
  for (uint8_t day = 0; day < 7; ++day) {
    model.labels.push_back(weekday_name(day));
    model.selected.push_back(day == settings.week_start);
  }
  model.captured = settings.week_start;
  return model;
}

ToggleModel work_days_toggle(const SettingsValues& settings) {
  ToggleModel model;
  for (uint32_t i = 0; i < 7; ++i) {
    // The rows start at the week start and wrap around. With week_start 3, row i shows day (3 + i)
    // % 7, so row 4 is day 0. A row's flag is bit `day` of work_days.
    const auto day = static_cast<uint8_t>((settings.week_start + i) % 7);
    model.labels.push_back(weekday_name(day));
    model.selected.push_back(((settings.work_days >> day) & 1) != 0);
  }
  model.captured = settings.week_start;
  model.many = true;
  return model;
}

ToggleModel time_format_toggle(const SettingsValues& settings) {
  return table_toggle(time_format_choices, settings.time_format, LabelForm::LocalDecimal);
}

ToggleModel clock_toggle(const SettingsValues& settings) {
  return table_toggle(clock_choices, settings.clock_format, LabelForm::AsWritten);
}

// Returns the first set flag at an index other than captured, or none when only the captured row,
// or no row, is set.
std::optional<uint32_t> chosen_index(const std::vector<bool>& flags, uint32_t captured) {
  for (size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] && i != captured) return static_cast<uint32_t>(i);
  }
  return std::nullopt;
}

uint8_t work_days_after(uint8_t stored, const std::vector<bool>& flags, uint32_t week_start) {
  uint32_t days = stored;
  for (size_t i = 0; i < flags.size(); ++i) {
    // Maps row i back to weekday bit (week_start + i) % 7, the same rotation that work_days_toggle
    // uses; bits that have no row keep their stored value. For example, with week_start 1 and
    // flags {1, 0, …}, bit 1 is set and bit 2 is cleared.
    const uint32_t bit = 1u << ((week_start + i) % 7);
    days = flags[i] ? (days | bit) : (days & ~bit);
  }
  return static_cast<uint8_t>(days);
}

uint32_t work_day_count(uint8_t work_days) {
  // Counts the set bits, so 0b0011111 gives 5.
  return static_cast<uint32_t>(std::popcount(work_days));
}

// --- data card -------------------------------------------------------------------

std::string format_database_size(uint64_t bytes) {
  // Below 1000 bytes the exact count is shown. The units are decimal, in steps of 1000 and not
  // 1024.
  if (bytes < 1000) return translate_key("settings.size_b", {{"size", std::to_string(bytes)}});
  // The unit is chosen before rounding: 999,999 bytes are 1000.0 KB.
  const struct {
    uint64_t from;
    double divisor;
    std::string_view key;
  } units[] = {{1'000'000'000, 1e9, "settings.size_gb"},
               {1'000'000, 1e6, "settings.size_mb"},
               {1'000, 1e3, "settings.size_kb"}};
  for (const auto& unit : units) {
    // The units are tried from the largest down, and the first whose threshold the size reaches
    // wins: 1,500,000 bytes skip GB and show 1.5 MB.
    if (bytes < unit.from) continue;
    const double value = static_cast<double>(bytes) / unit.divisor;
    // to_chars rounds the exact binary value, ties to even, whatever the C locale.
    std::array<char, 64> buf{};
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 1);
    // If to_chars reports an error, "0.0" is used instead; the number is then given the local
    // decimal form.
    const std::string number = ec == std::errc{} ? std::string(buf.data(), end) : "0.0";
    return translate_key(unit.key, {{"size", localize_decimal(number)}});
  }
  return {};
}

std::optional<std::filesystem::path> previous_tracker_found(const std::filesystem::path& usual) {
  if (!is_regular_file_at(usual)) return std::nullopt;
  return usual;
}

DataCardTexts data_card_texts(const std::filesystem::path& database, uint64_t database_size,
                              const std::optional<std::filesystem::path>& found,
                              const std::filesystem::path& usual) {
  DataCardTexts texts;
  texts.where =
      translate_key("settings.data_where",
                    {{"path", database.string()}, {"size", format_database_size(database_size)}});
  texts.found = found.has_value();
  // When a previous tracker is found, the file button offers another file and the hint names the
  // found path. Otherwise the hint names the usual path where nothing was found.
  texts.import_file_label = translate_key(found ? "settings.import_other" : "settings.import_file");
  texts.import_hint = found ? translate_key("settings.import_found", {{"path", found->string()}})
                            : translate_key("settings.import_missing", {{"path", usual.string()}});
  return texts;
}

// --- update card -----------------------------------------------------------------

UpdateCardTexts update_card_texts(const UpdateState& state, std::string_view running_version) {
  UpdateCardTexts texts;
  texts.version_line = translate_key("update.version", {{"version", running_version}});
  // The status takes the first that applies, in this order: installing, checking, an available
  // version, never checked. Only a finished check with no version says up to date.
  if (state.installing)
    texts.status = translate_key("update.installing");
  else if (state.checking)
    texts.status = translate_key("update.checking");
  else if (state.version)
    texts.status = translate_key("update.available", {{"version", *state.version}});
  else if (!state.checked)
    texts.status = translate_key("update.not_checked");
  else
    texts.status = translate_key("update.up_to_date");
  texts.message = state.message;
  // An available version makes the button Install, busy while installing; otherwise the button is
  // Check, busy while checking. Notes are shown only when there is a version.
  if (state.version) {
    texts.notes = state.notes;
    texts.button = UpdateButton::Install;
    texts.button_label = translate_key("update.install", {{"version", *state.version}});
    texts.busy = state.installing;
  } else {
    texts.button = UpdateButton::Check;
    texts.button_label = translate_key("update.check");
    texts.busy = state.checking;
  }
  return texts;
}

}  // namespace tolva::settings

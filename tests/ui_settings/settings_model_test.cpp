// The Settings page's computations: the strict parsing of the typed settings,
// the choice controls, the size text and the texts of the data and update cards.
#include "ui/settings/settings_model.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tolva::settings {
namespace {

namespace fs = std::filesystem;

// Every test starts and ends in English. apply_language changes the language for the whole
// process, and several tests here switch to German, French or Spanish, so resetting it in TearDown
// keeps one test's language out of the next.
class SettingsModel : public ::testing::Test {
 protected:
  void SetUp() override { apply_language(Language::En); }
  void TearDown() override { apply_language(Language::En); }
};

// The text is trimmed at both ends, a no-break space included. It is then read either as whole
// hours or as hours, a colon and exactly two minute digits, with one optional leading plus sign on
// each part, and the result must lie between 1 and 1440 minutes. The case 71582789 guards the
// multiplication: 71582789 × 60 = 4294967340, which wraps in 32 bits to 44, a value inside the
// range. The expected nullopt shows that the wrapped product is not accepted.
TEST_F(SettingsModel, TargetTakesHoursAndMinutesOrWholeHoursFromOneMinuteToADay) {
  const struct {
    const char* text;
    std::optional<uint32_t> minutes;
  } cases[] = {
      {"7:30", 450},
      {"8", 480},
      {"  7:30\t", 450},
      {"\xC2\xA0"
       "7:30",
       450},  // no-break space
      {"24:00", 1440},
      {"0:01", 1},
      {"+7:+5", 425},
      {"07:05", 425},
      {"24", 1440},
      {"0", std::nullopt},
      {"0:00", std::nullopt},
      {"24:01", std::nullopt},
      {"25", std::nullopt},
      {"7:5", std::nullopt},
      {"7:050", std::nullopt},
      {"7:60", std::nullopt},
      {":30", std::nullopt},
      {"7:", std::nullopt},
      {"7.5", std::nullopt},
      {"-1", std::nullopt},
      {"7 :30", std::nullopt},
      {"7: 30", std::nullopt},
      {"7:3 ", std::nullopt},  // trimmed to "7:3"
      {"7:30:00", std::nullopt},
      {"++7", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1h", std::nullopt},
      {"\xD9\xA7:30", std::nullopt},  // an Arabic-Indic seven
      {"4294967295:00", std::nullopt},
      {"71582789", std::nullopt},  // times 60 overflows 32 bits to a small number
      {"4294967296", std::nullopt},
  };
  // The quotes around the streamed text make leading and trailing spaces visible in a failure
  // message.
  for (const auto& c : cases)
    EXPECT_EQ(parse_target_minutes(c.text), c.minutes) << '"' << c.text << '"';
}

// The same trimming and single plus sign as the target, and leading zeros are allowed. There is no
// minus sign, not even before zero, and no unit or inner space. 901 is the first value past the
// upper limit.
TEST_F(SettingsModel, GapsAreWholeSecondsUpToNineHundred) {
  const struct {
    const char* text;
    std::optional<uint32_t> seconds;
  } cases[] = {{"0", 0},
               {"900", 900},
               {" 60 ", 60},
               {"+5", 5},
               {"0900", 900},
               {"901", std::nullopt},
               {"1m", std::nullopt},
               {"", std::nullopt},
               {"-0", std::nullopt},
               {"1.5", std::nullopt},
               {"1 0", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(parse_gap_seconds(c.text), c.seconds) << '"' << c.text << '"';
}

// What the page does with a text committed in each input: the message it
// shows for a refused text, or the settings it saves (the one setting the
// input edits changed), or nothing for the stored value.
TEST_F(SettingsModel, EachInputReadsItsOwnFormShowsItsOwnMessageAndSavesItsOwnSetting) {
  using K = SettingsInputKind;
  const SettingsValues h24;  // 8:00, 60 seconds, 8 to 18
  SettingsValues h12 = h24;
  h12.clock_format = ClockFormat::H12;
  // Builds the settings a case expects to be saved: a copy of the settings in force, with one
  // field set to the new value through a pointer to member.
  const auto changed = [](SettingsValues v, uint32_t SettingsValues::*field, uint32_t value) {
    v.*field = value;
    return v;
  };
  // The English refusal messages. Only the hour inputs change their wording with the clock format
  // in force; the target and gap messages read the same under the 12-hour clock, as the h12 cases
  // below show.
  const std::string target = "The daily target must look like 7:30, between 0:01 and 24:00";
  const std::string gaps = "Short gaps are counted in whole seconds, from 0 to 900";
  const std::string start_24 = "The day bar starts at a whole hour, from 0 to 23";
  const std::string start_12 = "The day bar starts at a whole hour, like 8 AM";
  const std::string end_24 = "The day bar ends at a whole hour, from 1 to 24";
  const std::string end_12 = "The day bar ends at a whole hour, like 6 PM";
  // Each case commits a text against the settings in force. An empty outcome means the text reads
  // as the stored value, so nothing is refused and nothing is saved. The hour inputs accept AM/PM
  // forms under either clock: 7pm is 19, and 12am is 0 as a start but 24 as an end, while 0am is
  // refused. An end of 0 passes at this step, because the end is not compared with the start here.
  const struct {
    K kind;
    const SettingsValues& in_force;
    const char* text;
    InputCommit outcome;
  } cases[] = {
      {K::Target, h24, "7:30", {{}, changed(h24, &SettingsValues::target_minutes, 450)}},
      {K::Target, h24, "8:00", {}},
      {K::Target, h24, "0", {target, {}}},
      {K::Target, h12, "7 :30", {target, {}}},
      {K::Gaps, h24, "900", {{}, changed(h24, &SettingsValues::transition_seconds, 900)}},
      {K::Gaps, h24, "60", {}},
      {K::Gaps, h24, "7:30", {gaps, {}}},
      {K::Gaps, h12, "901", {gaps, {}}},
      {K::DayStart, h24, "7pm", {{}, changed(h24, &SettingsValues::day_start_hour, 19)}},
      {K::DayStart, h24, "07", {{}, changed(h24, &SettingsValues::day_start_hour, 7)}},
      {K::DayStart, h12, "12am", {{}, changed(h12, &SettingsValues::day_start_hour, 0)}},
      {K::DayStart, h12, "8 AM", {}},
      {K::DayStart, h24, "24", {start_24, {}}},
      {K::DayStart, h24, "0am", {start_24, {}}},
      {K::DayStart, h12, "24", {start_12, {}}},
      {K::DayEnd, h24, "12am", {{}, changed(h24, &SettingsValues::day_end_hour, 24)}},
      {K::DayEnd, h24, "0", {{}, changed(h24, &SettingsValues::day_end_hour, 0)}},
      {K::DayEnd, h24, "18", {}},
      {K::DayEnd, h24, "25", {end_24, {}}},
      {K::DayEnd, h24, "13pm", {end_24, {}}},
      {K::DayEnd, h12, "x", {end_12, {}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commit_input_text(c.kind, c.text, c.in_force), c.outcome)
        << static_cast<int>(c.kind) << " " << c.text;

  // The message is in the current language.
  apply_language(Language::De);
  // Under German the refusal is the German translation of the gaps key. The EXPECT_NE makes sure
  // the English text does not come back unchanged.
  EXPECT_EQ(commit_input_text(K::Gaps, "x", h24).refused, translate_key("settings.gaps_invalid"));
  EXPECT_NE(commit_input_text(K::Gaps, "x", h24).refused, gaps);
}

// The reverse of parsing. Minutes are shown as hours plus two minute digits, and 0 is shown as
// 0:00 even though parse_target_minutes refuses it. The hours follow the clock format, so under
// the 12-hour clock 0 is 12 AM and 18 is 6 PM.
TEST_F(SettingsModel, EachInputShowsTheStoredValueInItsForm) {
  SettingsValues settings;
  const struct {
    uint32_t minutes;
    const char* text;
  } targets[] = {{480, "8:00"}, {450, "7:30"}, {5, "0:05"}, {1440, "24:00"}, {0, "0:00"}};
  for (const auto& t : targets) {
    settings.target_minutes = t.minutes;
    EXPECT_EQ(input_text(SettingsInputKind::Target, settings), t.text);
  }
  settings.transition_seconds = 0;
  EXPECT_EQ(input_text(SettingsInputKind::Gaps, settings), "0");
  settings.transition_seconds = 60;
  EXPECT_EQ(input_text(SettingsInputKind::Gaps, settings), "60");
  settings.day_start_hour = 0;
  settings.day_end_hour = 18;
  EXPECT_EQ(input_text(SettingsInputKind::DayStart, settings), "0");
  EXPECT_EQ(input_text(SettingsInputKind::DayEnd, settings), "18");
  settings.clock_format = ClockFormat::H12;
  EXPECT_EQ(input_text(SettingsInputKind::DayStart, settings), "12 AM");
  EXPECT_EQ(input_text(SettingsInputKind::DayEnd, settings), "6 PM");
}

// Each fixed language is named in its own language whatever language is in force. The system entry
// is looked up through translate_key, so it follows the current language. This test has no
// fixture, so it puts English back itself.
TEST(LanguageLabel, NamesStayInTheirOwnLanguageAndSystemIsTranslated) {
  apply_language(Language::Fr);
  EXPECT_EQ(language_label(std::nullopt), translate_key("settings.language_system"));
  EXPECT_EQ(language_label(std::nullopt), "Syst\u00e8me");
  EXPECT_EQ(language_label(Language::En), "English");
  EXPECT_EQ(language_label(Language::Fr), "Fran\u00e7ais");
  EXPECT_EQ(language_label(Language::De), "Deutsch");
  EXPECT_EQ(language_label(Language::Es), "Espa\u00f1ol");
  apply_language(Language::En);
  EXPECT_EQ(language_label(std::nullopt), "System");
  EXPECT_EQ(language_label(Language::De), "Deutsch");
}

// The unit beside the hour inputs is empty under the 12-hour clock, where the hours already carry
// AM or PM. Under the 24-hour clock it is translated.
TEST_F(SettingsModel, TheHourUnitIsShownOnlyWithTheTwentyFourHourClock) {
  EXPECT_EQ(hour_unit_label(ClockFormat::H24), "h");
  EXPECT_EQ(hour_unit_label(ClockFormat::H12), "");
  apply_language(Language::De);
  EXPECT_EQ(hour_unit_label(ClockFormat::H24), "Uhr");
}

// A ToggleModel holds the labels, one selected flag per item and the index of the stored choice.
// week_start counts from Monday, so 2 selects Wed at index 2.
TEST_F(SettingsModel, ChoiceTablesAndTheirControls) {
  SettingsValues s;
  s.theme = ThemeSetting::Dark;
  s.time_format = TimeFormat::Decimal;
  s.clock_format = ClockFormat::H12;
  s.week_start = 2;
  EXPECT_EQ(theme_toggle(s), (ToggleModel{{"System", "Light", "Dark"}, {false, false, true}, 2}));
  EXPECT_EQ(time_format_toggle(s), (ToggleModel{{"1h 30", "1.5"}, {false, true}, 1}));
  EXPECT_EQ(clock_toggle(s), (ToggleModel{{"14:30", "2:30 PM"}, {false, true}, 1}));
  EXPECT_EQ(week_start_toggle(s), (ToggleModel{{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
                                               {false, false, true, false, false, false, false},
                                               2}));

  // Translated where the table holds keys, a decimal comma for the duration,
  // the clock's samples as they are.
  apply_language(Language::De);
  EXPECT_EQ(theme_toggle(s).labels, (std::vector<std::string>{"System", "Hell", "Dunkel"}));
  EXPECT_EQ(time_format_toggle(s).labels, (std::vector<std::string>{"1h 30", "1,5"}));
  EXPECT_EQ(clock_toggle(s).labels, (std::vector<std::string>{"14:30", "2:30 PM"}));
  apply_language(Language::Fr);
  EXPECT_EQ(time_format_toggle(s).labels, (std::vector<std::string>{"1h 30", "1,5"}));
  EXPECT_EQ(clock_toggle(s).labels, (std::vector<std::string>{"14:30", "2:30 PM"}));
}

// Bit 0 of work_days is Monday and bit 6 is Sunday, while item i of the toggle is day (week_start
// + i) mod 7. With Sunday first, item 0 reads bit 6 and item 1 reads bit 0, and captured holds the
// first day of the week.
TEST_F(SettingsModel, WorkingDaysStartAtTheFirstDayOfTheWeekOnMondayBasedBits) {
  SettingsValues s;
  s.work_days = 0b0011111;  // Monday to Friday
  s.week_start = 6;         // Sunday
  const ToggleModel sunday_first = work_days_toggle(s);
  EXPECT_EQ(sunday_first.labels,
            (std::vector<std::string>{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
  EXPECT_EQ(sunday_first.selected, (std::vector<bool>{false, true, true, true, true, true, false}));
  EXPECT_EQ(sunday_first.captured, 6u);
  // Any number of working days; one of every other choice.
  EXPECT_TRUE(sunday_first.many);
  for (auto model : {theme_toggle, week_start_toggle, time_format_toggle, clock_toggle})
    EXPECT_FALSE(model(s).many);

  // Switching Sunday (item 0) on sets bit 6; switching Monday (item 1) off clears bit 0.
  EXPECT_EQ(work_days_after(s.work_days, {true, true, true, true, true, true, false}, 6),
            0b1011111);
  EXPECT_EQ(work_days_after(s.work_days, {false, false, true, true, true, true, false}, 6),
            0b0011110);
  // Bits no flag addresses keep their value.
  EXPECT_EQ(work_days_after(0b1000001, {false}, 3), 0b1000001 & ~(1 << 3));
  EXPECT_EQ(work_days_after(0b1000001, {}, 3), 0b1000001);
  // work_days_after itself does not refuse an empty week: all seven flags off, with the week
  // starting on Monday, give 0.
  EXPECT_EQ(work_days_after(0b0000001, {false, false, false, false, false, false, false}, 0), 0);

  // The same days stay selected when the week starts elsewhere.
  s.week_start = 3;
  // With Thursday first the items are Thu, Fri, Sat, Sun, Mon, Tue, Wed, which read bits 3, 4, 5,
  // 6, 0, 1 and 2 of 0b0011111. work_day_count counts the set bits: five here, one for the
  // Sunday-only mask.
  EXPECT_EQ(work_days_toggle(s).selected,
            (std::vector<bool>{true, true, false, false, true, true, true}));
  EXPECT_EQ(work_day_count(s.work_days), 5u);
  EXPECT_EQ(work_day_count(0b1000000), 1u);
}

// The flags are the toggle states just after a click, where both the clicked item and the stored
// one may be on. The answer is the first index that is on and is not captured. It is none when
// only the stored item is on or nothing is, as when the stored item was clicked off.
TEST_F(SettingsModel, AClickChoosesTheFirstItemOnThatIsNotTheStoredOne) {
  const struct {
    std::vector<bool> flags;
    uint32_t captured;
    std::optional<uint32_t> chosen;
  } cases[] = {
      {{false, true, true}, 2, 1},               // clicked item 1 while 2 is stored
      {{true, false, false}, 1, 0},              // clicked item 0 while 1 is stored
      {{false, false, false}, 2, std::nullopt},  // the stored item clicked: it went off
      {{false, false, true}, 2, std::nullopt},
      {{true, true}, 0, 1},
      {{}, 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(chosen_index(c.flags, c.captured), c.chosen);
}

// Below 1000 bytes the count is shown whole. Otherwise the unit is the largest of KB, MB and GB
// that the byte count reaches, chosen before the value is rounded to one decimal, so 999999 bytes
// give 999.999 KB and then 1000.0 KB. GB is the largest unit, so UINT64_MAX / 10^9, about
// 18446744073.71, stays in GB. The decimal separator, and for French the unit letters, follow the
// language.
TEST_F(SettingsModel, DatabaseSizeInDecimalUnitsWithOneDigitRoundedFromTheExactDouble) {
  const struct {
    uint64_t bytes;
    const char* en;
    const char* fr;
  } cases[] = {
      {0, "0 B", "0 o"},
      {999, "999 B", "999 o"},
      {1000, "1.0 KB", "1,0 Ko"},
      {1536, "1.5 KB", "1,5 Ko"},
      {1250, "1.2 KB", "1,2 Ko"},           // an exact tie goes to the even digit
      {1350, "1.4 KB", "1,4 Ko"},           // 1.35 is a little above as a double
      {1150, "1.1 KB", "1,1 Ko"},           // 1.15 is a little below
      {999'999, "1000.0 KB", "1000,0 Ko"},  // the unit is chosen before rounding
      {1'000'000, "1.0 MB", "1,0 Mo"},
      {1'500'000, "1.5 MB", "1,5 Mo"},
      {1'250'000, "1.2 MB", "1,2 Mo"},
      {999'999'999, "1000.0 MB", "1000,0 Mo"},
      {1'000'000'000, "1.0 GB", "1,0 Go"},
      {1'234'567'890'123, "1234.6 GB", "1234,6 Go"},
      {UINT64_MAX, "18446744073.7 GB", "18446744073,7 Go"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_database_size(c.bytes), c.en) << c.bytes;
  apply_language(Language::Fr);
  for (const auto& c : cases) EXPECT_EQ(format_database_size(c.bytes), c.fr) << c.bytes;
  apply_language(Language::De);
  EXPECT_EQ(format_database_size(1'500'000), "1,5 MB");
  apply_language(Language::Es);
  EXPECT_EQ(format_database_size(1'500'000), "1,5 MB");
}

// previous_tracker_found returns the path only when it names a regular file, following a symbolic
// link. A missing path, a folder, or a link to a removed file give none. The found flag picks the
// file button's label and the hint's wording, and the size, 1536 bytes here, appears in the where
// text as 1.5 KB.
TEST_F(SettingsModel, TheDataCardOffersThePreviousTrackerOnlyWhenItsFileIsThere) {
  const test::TempDir folder;
  const fs::path dir = folder.path();
  fs::create_directories(dir / "tracker");
  const fs::path usual = dir / "tracker" / "tracker.db";
  const fs::path database = dir / "tolva" / "tolva.db";

  EXPECT_EQ(previous_tracker_found(usual), std::nullopt);
  DataCardTexts missing = data_card_texts(database, 1536, previous_tracker_found(usual), usual);
  EXPECT_EQ(missing.where,
            "Everything is stored on this computer, in " + database.string() + " (1.5 KB).");
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.import_file_label, "Import from a file\u2026");
  EXPECT_EQ(missing.import_hint, "The previous tracker's tracker.db was not found in " +
                                     usual.string() +
                                     ". Choose it by hand; its data is added to what is here.");

  // A folder in its place is not the database; a link to a file is.
  fs::create_directory(usual);
  EXPECT_EQ(previous_tracker_found(usual), std::nullopt);
  fs::remove(usual);
  { std::ofstream(dir / "elsewhere.db") << "x"; }
  fs::create_symlink(dir / "elsewhere.db", usual);
  EXPECT_EQ(previous_tracker_found(usual), usual);
  DataCardTexts found = data_card_texts(database, 999, previous_tracker_found(usual), usual);
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.import_file_label, "Other file\u2026");
  EXPECT_EQ(found.import_hint, "Found " + usual.string() +
                                   ". Projects, tasks and entries are added to what is here; "
                                   "importing it twice adds nothing.");
  fs::remove(dir / "elsewhere.db");  // now a broken link
  EXPECT_EQ(previous_tracker_found(usual), std::nullopt);
}

// The status is the first of these that holds: installing, checking, a release found, checked
// without a release, not checked. In every case the button is Install exactly when a release
// version is set. It is busy only while its own action runs: checking for the check button,
// installing for the install button.
TEST_F(SettingsModel, TheUpdateCardStatusFollowsItsPrecedenceAndTheButtonOnlyTheRelease) {
  const auto state = [](bool installing, bool checking, bool checked, bool release) {
    UpdateState s;
    s.installing = installing;
    s.checking = checking;
    s.checked = checked;
    if (release) s.version = "1.2.0";
    return s;
  };
  const struct {
    UpdateState state;
    const char* status;
    UpdateButton button;
    bool busy;
  } cases[] = {
      {state(false, false, false, false), "Not checked yet", UpdateButton::Check, false},
      {state(false, true, false, false), "Checking\u2026", UpdateButton::Check, true},
      {state(false, true, true, true), "Checking\u2026", UpdateButton::Install, false},
      {state(false, false, true, true), "tolva 1.2.0 is available", UpdateButton::Install, false},
      {state(true, false, true, true), "Installing\u2026", UpdateButton::Install, true},
      {state(true, true, true, true), "Installing\u2026", UpdateButton::Install, true},
      {state(false, false, true, false), "You're up to date", UpdateButton::Check, false},
      // A check begun before an install found nothing newer: the check button, idle.
      {state(true, false, true, false), "Installing\u2026", UpdateButton::Check, false},
  };
  // The second argument, the running version, only forms the version line; the install label names
  // the release's version.
  for (const auto& c : cases) {
    const UpdateCardTexts texts = update_card_texts(c.state, "1.1.0");
    EXPECT_EQ(texts.version_line, "Version 1.1.0");
    EXPECT_EQ(texts.status, c.status);
    EXPECT_EQ(texts.button, c.button) << c.status;
    EXPECT_EQ(texts.busy, c.busy) << c.status;
    EXPECT_EQ(texts.button_label, c.button == UpdateButton::Install ? "Install 1.2.0 and restart"
                                                                    : "Check for updates");
  }

  // The message and the notes pass unchanged; notes only with a release.
  UpdateState s = state(false, false, true, false);
  s.message = "Couldn't check for updates: timeout";
  s.notes = "  stray notes  ";
  UpdateCardTexts texts = update_card_texts(s, "1.1.0");
  EXPECT_EQ(texts.message, s.message);
  // Notes are left out while no version is set and passed with their spaces once one is. An empty
  // string stays an empty string, not none.
  EXPECT_EQ(texts.notes, std::nullopt);
  s.version = "2.0.0";
  texts = update_card_texts(s, "1.1.0");
  EXPECT_EQ(texts.notes, "  stray notes  ");
  s.notes = "";
  EXPECT_EQ(update_card_texts(s, "1.1.0").notes, "");

  apply_language(Language::De);
  EXPECT_EQ(update_card_texts(state(false, false, false, false), "1.1.0").button_label,
            "Nach Updates suchen");
}

}  // namespace
}  // namespace tolva::settings

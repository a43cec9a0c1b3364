// Lookup, placeholders, plurals, decimals, locale names and the choice of
// language.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "i18n/i18n.h"

namespace tolva {
namespace {

// Every test starts in English with the real environment as locale source,
// and leaves it that way.
class I18n : public ::testing::Test {
 protected:
  // Every test starts in English, whatever an earlier test left behind.
  void SetUp() override { apply_language(Language::En); }
  void TearDown() override {
    // nullptr puts back the environment as the locale source, so a fake source set by one test
    // cannot leak into the next.
    set_preferred_locales_source(nullptr);
    apply_language(Language::En);
  }
};

// --- packed tables ---------------------------------------------------------

TEST(ParseTranslationTable, ReadsRecordsDelimitedByTheirByteLengths) {
  // A table is a record count and ";", then for each record "key length,text length;" followed by
  // the key bytes and the text bytes. Here the key is the 9 bytes "nav.today" and the text is the
  // 5 bytes "Today".
  const auto one = try_parse_translation_table("1;9,5;nav.todayToday");
  ASSERT_TRUE(one.ok()) << one.error();
  EXPECT_EQ(one->size(), 1u);
  EXPECT_EQ(one->at("nav.today"), "Today");

  // Texts may hold the delimiters and digits; lengths count UTF-8 bytes.
  const std::string packed = "3;1,6;a1,2;3;1,3;bär2,0;cc";
  // The first record takes key "a" and the next 6 bytes "1,2;3;" as text, so the delimiters inside
  // it are never parsed. "ä" is two UTF-8 bytes, which is why "är" has length 3. The text of "a"
  // starts after the 7 bytes "3;1,6;a".
  const auto parsed = try_parse_translation_table(packed);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->at("a"), "1,2;3;");
  EXPECT_EQ(parsed->at("b"), "är");
  EXPECT_EQ(parsed->at("cc"), "");
  // Nothing is copied: the views point into the packed text.
  EXPECT_EQ(parsed->at("a").data(), packed.data() + 7);

  // A count of zero with nothing after it is a valid, empty table.
  const auto empty = try_parse_translation_table("0;");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

TEST(ParseTranslationTable, ALaterDuplicateKeyReplacesTheEarlierOne) {
  // Three records with two distinct keys: size counts keys, and the third record's text overwrites
  // the first's.
  const auto parsed = try_parse_translation_table("3;1,5;kfirst1,0;x1,6;ksecond");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->size(), 2u);
  EXPECT_EQ(parsed->at("k"), "second");
  EXPECT_EQ(parsed->at("x"), "");
}

TEST(ParseTranslationTable, RejectsTablesThatDoNotFollowTheFormat) {
  // Lengths and the count must be unsigned decimal, and the records must use up the text exactly.
  const char* const malformed[] = {
      "",                                // no count
      ";",                               // empty count
      "x;",                              // not a number
      "+1;1,1;ab",                       // sign
      "1;",                              // missing record
      "1;1;ab",                          // no text length
      "1;1,,ab",                         // empty text length
      "1;1,2;ab",                        // runs past the end
      "1;5,0;ab",                        // key runs past the end
      "2;1,1;ab",                        // fewer records than counted
      "1;1,1;abextra",                   // bytes after the last record
      "1;-1,1;ab",                       // negative length
      "1;1,99999999999999999999999;ab",  // length overflows
      "99999999999999999;",              // absurd count must not allocate
  };
  for (const char* table : malformed) {
    EXPECT_FALSE(try_parse_translation_table(table).ok()) << '"' << table << '"';
  }
}

TEST(ParseTranslationTableDeathTest, AMalformedBuiltInTableStopsTheProgram) {
  // The threadsafe style runs the death test in a fresh process, which is needed because other
  // tests in this binary start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The non-try form does not return an error for a malformed table; it ends the process with this
  // message.
  EXPECT_DEATH(parse_translation_table("2;1,1;ab"), "malformed translation table");
}

// --- placeholders ----------------------------------------------------------

TEST(FillPlaceholders, ReplacesNamedPlaceholdersInOnePass) {
  struct Case {
    const char* text;
    std::vector<Placeholder> args;
    const char* expected;
  };
  // Names match exactly, spaces included. Unknown or unclosed openings are copied as they stand
  // and the scan resumes right after them, so in "%{%{a}" the inner "%{a}" is still filled.
  const Case cases[] = {
      {"%{count} entries", {{"count", "3"}}, "3 entries"},
      {"at %{time}", {}, "at %{time}"},
      {"at %{time}", {{"count", "3"}}, "at %{time}"},
      {"%{a} and %{a}", {{"a", "x"}}, "x and x"},
      {"%{a}%{b}", {{"a", "1"}, {"b", "2"}}, "12"},
      // A filled-in value is never expanded again.
      {"%{a} %{b}", {{"a", "%{b}"}, {"b", "B"}}, "%{b} B"},
      {"%{a}", {{"a", "%{a}"}}, "%{a}"},
      {"100% done, %{", {{"a", "x"}}, "100% done, %{"},
      {"%{a", {{"a", "x"}}, "%{a"},
      {"%{%{a}", {{"a", "x"}}, "%{x"},
      {"%{}", {{"", "empty"}}, "empty"},
      {"% {a} %{ a}", {{"a", "x"}}, "% {a} %{ a}"},
      {"", {{"a", "x"}}, ""},
      {"%{n}ä%{n}", {{"n", "ö"}}, "öäö"},
  };
  for (const Case& c : cases) EXPECT_EQ(fill_placeholders(c.text, c.args), c.expected) << c.text;
}

// --- lookup ----------------------------------------------------------------

TEST_F(I18n, TranslateKeyLooksUpTheCurrentLanguage) {
  // Looks the key up in the current language's table and fills placeholders from the arguments.
  EXPECT_EQ(translate_key("today.start"), "Start");
  const std::string message = "disk I/O error";
  EXPECT_EQ(translate_key("error.database", {{"error", message}}),
            "Database error: disk I/O error");
  apply_language(Language::De);
  EXPECT_EQ(translate_key("nav.today"), "Heute");
  apply_language(Language::Fr);
  // The French text puts a no-break space (U+00A0) before the question mark.
  EXPECT_EQ(translate_key("projects.delete_title", {{"name", "Acme"}}), "Supprimer Acme\u00A0?");
  apply_language(Language::Es);
  const std::vector<Placeholder> args = {{"time", "1:30"}};
  EXPECT_EQ(translate_key("today.to_go", args), "faltan 1:30");
}

// An unknown key comes back unchanged, and placeholders in it are not filled.
TEST_F(I18n, AKeyFoundNowhereShowsAsTheKeyItself) {
  for (Language language : {Language::En, Language::De, Language::Fr, Language::Es}) {
    apply_language(language);
    EXPECT_EQ(translate_key("no.such.key"), "no.such.key");
    EXPECT_EQ(translate_key("no.such.key", {{"count", "3"}}), "no.such.key");
    EXPECT_EQ(translate_key("no.%{count}.key", {{"count", "3"}}), "no.%{count}.key");
  }
  // English has no toolkit texts and falls back to no other language.
  apply_language(Language::En);
  EXPECT_EQ(translate_key("toolkit.Dialog.ok"), "toolkit.Dialog.ok");
}

// A code with no table of its own, including the empty code, ends at the English text. nullopt
// means no table tried had the key.
TEST_F(I18n, FallbackTakesTheEnglishText) {
  EXPECT_EQ(translate_with_fallback("de", "today.start"), "Start");
  EXPECT_EQ(translate_with_fallback("xx", "nav.today"), "Today");
  EXPECT_EQ(translate_with_fallback("", "nav.today"), "Today");
  // A longer code is cut at its last "-" part first.
  EXPECT_EQ(translate_with_fallback("de-AT", "nav.today"), "Heute");
  EXPECT_EQ(translate_with_fallback("fr-CA-x", "nav.today"), "Aujourd\u2019hui");
  EXPECT_EQ(translate_with_fallback("de", "toolkit.Dialog.ok"), std::nullopt);
  EXPECT_EQ(translate_with_fallback("en", "no.such.key"), std::nullopt);
}

// Unlike the fallback, an absent key or an unknown language code gives nullopt here.
TEST_F(I18n, LookupTextReadsOneTableOnly) {
  EXPECT_EQ(lookup_text("de", "toolkit.Dialog.cancel"), "Abbrechen");
  EXPECT_EQ(lookup_text("en", "toolkit.Dialog.cancel"), std::nullopt);
  EXPECT_EQ(lookup_text("pt", "nav.today"), std::nullopt);
}

// --- plurals ---------------------------------------------------------------

TEST_F(I18n, TranslateCountPicksTheFormOfTheLanguage) {
  struct Case {
    Language language;
    std::uint64_t count;
    const char* expected;
  };
  // French uses the singular for 0 as well as 1, German 21 takes the plural, and the largest count
  // is printed in full.
  const Case cases[] = {
      {Language::En, 0, "0 entries"},
      {Language::En, 1, "1 entry"},
      {Language::En, 2, "2 entries"},
      {Language::Fr, 0, "0 saisie"},
      {Language::Fr, 1, "1 saisie"},
      {Language::Fr, 2, "2 saisies"},
      {Language::De, 0, "0 Einträge"},
      {Language::De, 1, "1 Eintrag"},
      {Language::De, 21, "21 Einträge"},
      {Language::Es, 0, "0 entradas"},
      {Language::Es, 1, "1 entrada"},
      {Language::En, std::numeric_limits<std::uint64_t>::max(), "18446744073709551615 entries"},
  };
  for (const Case& c : cases) {
    apply_language(c.language);
    EXPECT_EQ(translate_count("import.entries", c.count), c.expected)
        << language_code(c.language) << " " << c.count;
  }
}

// An unknown stem comes back with the chosen plural category appended, so the result shows which
// form was picked. French 0 is "one".
TEST_F(I18n, TranslateCountOfAnUnknownStemGivesItsKey) {
  EXPECT_EQ(translate_count("no.such", 1), "no.such.one");
  EXPECT_EQ(translate_count("no.such", 0), "no.such.other");
  apply_language(Language::Fr);
  EXPECT_EQ(translate_count("no.such", 0), "no.such.one");
}

// --- decimals --------------------------------------------------------------

TEST_F(I18n, LocalizeDecimalUsesTheDecimalCommaOutsideEnglish) {
  // Outside English, every "." is replaced, even one that follows no digit, as in "MB.".
  EXPECT_EQ(localize_decimal("1.5"), "1.5");
  for (Language language : {Language::De, Language::Fr, Language::Es}) {
    apply_language(language);
    EXPECT_EQ(localize_decimal("1.5"), "1,5");
    EXPECT_EQ(localize_decimal("12.3 MB."), "12,3 MB,");
    EXPECT_EQ(localize_decimal("7"), "7");
    EXPECT_EQ(localize_decimal(""), "");
  }
}

// --- locale names ----------------------------------------------------------

TEST(LanguageFromLocale, MapsThePrimaryPartOfALocaleName) {
  struct Case {
    const char* locale;
    std::optional<Language> expected;
  };
  // The primary part is read case-insensitively up to "_", "-", "." or "@". It must be exactly two
  // letters naming one of the four languages; "eng", "e", "_en" and a space all fail.
  const Case cases[] = {
      {"en", Language::En},       {"en_US.UTF-8", Language::En}, {"en@quot", Language::En},
      {"EN", Language::En},       {"de_DE.UTF-8", Language::De}, {"de-AT", Language::De},
      {"De", Language::De},       {"fr-CA", Language::Fr},       {"FR", Language::Fr},
      {"fr.UTF-8", Language::Fr}, {"es_ES@euro", Language::Es},  {"es-419", Language::Es},
      {"pt_BR", std::nullopt},    {"C", std::nullopt},           {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},    {"eng", std::nullopt},         {"system", std::nullopt},
      {"", std::nullopt},         {"_en", std::nullopt},         {"e", std::nullopt},
      {"en US", std::nullopt},    {"\xC3\xA9s", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_from_locale(c.locale), c.expected) << '"' << c.locale << '"';
  }
}

// --- choosing the language -------------------------------------------------

TEST_F(I18n, ApplyLanguageSetsTheGivenLanguage) {
  EXPECT_EQ(current_locale(), "en");
  apply_language(Language::Es);
  EXPECT_EQ(current_language(), Language::Es);
  EXPECT_EQ(current_locale(), "es");
  EXPECT_EQ(translate_key("nav.today"), "Hoy");
}

// The first preferred locale that maps to a language wins; if none does, English is used.
TEST_F(I18n, ApplyLanguageWithoutALanguageFollowsThePreferredLocales) {
  struct Case {
    std::vector<std::string> locales;
    Language expected;
  };
  const Case cases[] = {
      {{"pt_BR", "fr_CA"}, Language::Fr},
      {{"C"}, Language::En},
      {{}, Language::En},
      {{"", "xx", "es_ES.UTF-8", "de"}, Language::Es},
      {{"de_CH.UTF-8", "fr"}, Language::De},
  };
  for (const Case& c : cases) {
    // Switching to a different language first ensures that the expected result cannot be left over
    // from the previous case.
    apply_language(Language::Fr);  // something else first
    if (c.expected == Language::Fr) apply_language(Language::De);
    // The lambda holds c by reference, and c lives until after apply_language below; TearDown
    // clears the source.
    set_preferred_locales_source([&] { return c.locales; });
    apply_language(std::nullopt);
    EXPECT_EQ(current_language(), c.expected) << c.locales.size();
  }
}

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  // Only the first set of a name saves its value, so the destructor restores what was there before
  // the test, not an intermediate value. A null value unsets the variable.
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Restores or unsets every name that was touched, including ones set more than once.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  // nullopt records that the variable was unset.
  std::map<std::string, std::optional<std::string>> saved_;
};

// The colon list in LANGUAGE comes first, with empty items dropped. Then comes the first non-empty
// of LC_ALL, LC_MESSAGES and LANG, which is why LANG's value is absent from this result.
TEST_F(I18n, PreferredLocalesComeFromTheEnvironment) {
  Environment env;
  env.set("LANGUAGE", "pt_BR:de_AT::fr:");
  env.set("LC_ALL", "");
  env.set("LC_MESSAGES", "es_ES.UTF-8");
  env.set("LANG", "en_US.UTF-8");
  EXPECT_EQ(preferred_locales_from_environment(),
            (std::vector<std::string>{"pt_BR", "de_AT", "fr", "es_ES.UTF-8"}));

  // LC_ALL overrides the others; an unset LANGUAGE adds nothing.
  env.set("LANGUAGE", nullptr);
  env.set("LC_ALL", "C");
  env.set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(preferred_locales_from_environment(), (std::vector<std::string>{"C"}));

  env.set("LC_ALL", nullptr);
  env.set("LC_MESSAGES", nullptr);
  env.set("LANG", nullptr);
  EXPECT_TRUE(preferred_locales_from_environment().empty());
}

// "pt" maps to no language, so "fr_FR" in LANGUAGE decides, even though LC_ALL is "C.UTF-8".
TEST_F(I18n, ApplyLanguageReadsTheEnvironmentByDefault) {
  Environment env;
  env.set("LANGUAGE", "pt:fr_FR");
  env.set("LC_ALL", "C.UTF-8");
  apply_language(std::nullopt);
  EXPECT_EQ(current_language(), Language::Fr);

  env.set("LANGUAGE", "");
  env.set("LC_ALL", nullptr);
  env.set("LC_MESSAGES", nullptr);
  env.set("LANG", "es_MX.UTF-8");
  apply_language(std::nullopt);
  EXPECT_EQ(current_language(), Language::Es);

  // "C" maps to no language, so the default, English, is used.
  env.set("LANG", "C");
  apply_language(std::nullopt);
  EXPECT_EQ(current_language(), Language::En);
}

// --- the component library's labels ----------------------------------------

TEST_F(I18n, ToolkitTextsAreRegisteredOnce) {
  // The hook runs as soon as it is set, because a language has already been applied. Later
  // language changes do not run it again.
  int runs = 0;
  // The fixture has already applied a language, so the hook runs at once.
  set_toolkit_registration([&] { ++runs; });
  EXPECT_TRUE(toolkit_registered());
  EXPECT_EQ(runs, 1);
  apply_language(Language::De);
  apply_language(std::nullopt);
  EXPECT_EQ(runs, 1);
  // Cleared so that the counting lambda, whose counter is about to go out of scope, is not kept.
  set_toolkit_registration(nullptr);
}

TEST_F(I18n, ToolkitLabelsComeFromTheTablesOutsideEnglish) {
  // nullopt in English tells the caller to keep the component library's own label.
  EXPECT_EQ(toolkit_text("Dialog.ok"), std::nullopt);  // the library's own label
  apply_language(Language::De);
  EXPECT_EQ(toolkit_text("Dialog.cancel"), "Abbrechen");
  EXPECT_EQ(toolkit_text("Calendar.week.0"), "So");
  apply_language(Language::Fr);
  EXPECT_EQ(toolkit_text("Input.Select All"), "Tout s\u00E9lectionner");
  apply_language(Language::Es);
  EXPECT_EQ(toolkit_text("Dialog.ok"), "Aceptar");
  EXPECT_EQ(toolkit_text("Calendar.month.May"), "Mayo");
  EXPECT_EQ(toolkit_text("No.such.label"), std::nullopt);
}

// --- threads ---------------------------------------------------------------

TEST_F(I18n, LookupsOnOtherThreadsSeeAWholeLanguage) {
  // Any text that is not exactly one of the four whole translations would show that a reader saw a
  // language only partly switched.
  const std::vector<std::string> valid = {"Today", "Heute", "Aujourd\u2019hui", "Hoy"};
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const std::string text = translate_key("nav.today");
        if (std::find(valid.begin(), valid.end(), text) == valid.end()) ++bad;
      }
    });
  }
  // The cast assumes the four languages are the enum values 0 to 3. Each round swaps the language
  // while the readers are looking up keys.
  for (int round = 0; round < 2000; ++round) apply_language(static_cast<Language>(round % 4));
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace tolva

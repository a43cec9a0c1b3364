// The built-in tables checked against English: keys, placeholders, plural
// pairs, typography and the texts that are fixed per language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/i18n.h"
#include "util/text.h"

namespace tolva {
namespace {

// The no-break space U+00A0 in UTF-8, looked for between numbers and their units and before French
// punctuation.
constexpr std::string_view kNbsp = "\u00A0";
// The three languages besides English, in the order de, fr, es;
// TextsFixedPerLanguageAreUsedAsGiven indexes this array in step with FixedRow's de, fr and es
// fields, so the order must match.
const char* const kTranslated[] = {"de", "fr", "es"};

// A missing language records a failure but returns a shared empty table, so the calling test keeps
// running and its loops simply see no rows instead of dereferencing the store's end.
const TranslationTable& table(std::string_view code) {
  const auto& store = translation_store();
  auto it = store.find(code);
  if (it == store.end()) {
    ADD_FAILURE() << "no table " << code;
    static const TranslationTable empty;
    return empty;
  }
  return it->second;
}

// A missing key records a failure naming the language and key, then yields an empty string so that
// later comparisons fail readably instead of reading an empty optional.
std::string text_in(std::string_view code, std::string_view key) {
  auto text = lookup_text(code, key);
  EXPECT_TRUE(text.has_value()) << code << " " << key;
  return text ? std::string(*text) : std::string();
}

// Collects a table's keys into a sorted set, so two tables compare equal whatever their iteration
// order; with_toolkit false drops every key that starts with "toolkit.".
std::set<std::string> keys_of(const TranslationTable& t, bool with_toolkit) {
  std::set<std::string> keys;
  for (const auto& [key, text] : t) {
    if (with_toolkit || !key.starts_with("toolkit.")) keys.emplace(key);
  }
  return keys;
}

// A multiset, so counts matter: a text using %{count} twice must keep both. For "Week %{week}",
// the scan finds "%{" at 5 and "}" at 11, and substr(7, 4) gives "week". An unclosed "%{" ends the
// scan, and the next search starts just past the current "%{".
std::multiset<std::string> placeholders_of(std::string_view text) {
  std::multiset<std::string> names;
  for (std::size_t pos = text.find("%{"); pos != std::string_view::npos;
       pos = text.find("%{", pos + 2)) {
    const std::size_t close = text.find('}', pos);
    if (close == std::string_view::npos) break;
    names.emplace(text.substr(pos + 2, close - pos - 2));
  }
  return names;
}

// Counts non-overlapping occurrences by resuming after each match, so "......" holds "..." twice
// and "...." holds it once.
std::size_t count_of(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(what); pos != std::string_view::npos;
       pos = text.find(what, pos + what.size()))
    ++n;
  return n;
}

// ASCII digits only; used to recognise a time such as 7:30 in French texts.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The three translations have 40 more records than English. The last check compares English with
// and without the toolkit filter, which is equal only if English has no "toolkit." keys.
TEST(BuiltInTables, HoldTheFourLanguagesWithTheirRecordCounts) {
  const auto& store = translation_store();
  EXPECT_EQ(store.size(), 4u);
  EXPECT_EQ(table("en").size(), 243u);
  for (const char* code : kTranslated) EXPECT_EQ(table(code).size(), 283u) << code;
  EXPECT_EQ(keys_of(table("en"), true), keys_of(table("en"), false))
      << "English has no toolkit texts";
}

// With English at 243 keys and German at 283, the difference is the 40 toolkit keys. Every
// translation, stripped of toolkit keys, must equal English, and its toolkit keys must equal
// German's; for German that last comparison is with itself.
TEST(BuiltInTables, EveryLanguageHasExactlyTheEnglishKeysPlusTheToolkitKeys) {
  const auto english = keys_of(table("en"), true);
  const auto toolkit_de = keys_of(table("de"), true).size() - english.size();
  EXPECT_EQ(toolkit_de, 40u);
  for (const char* code : kTranslated) {
    EXPECT_EQ(keys_of(table(code), false), english) << code;
    std::set<std::string> toolkit;
    for (const auto& key : keys_of(table(code), true))
      if (key.starts_with("toolkit.")) toolkit.insert(key);
    std::set<std::string> german_toolkit;
    for (const auto& key : keys_of(table("de"), true))
      if (key.starts_with("toolkit.")) german_toolkit.insert(key);
    EXPECT_EQ(toolkit, german_toolkit) << code;
  }
}

// Compares multisets of placeholder names for each English key. A translation may reorder
// placeholders, but it may not drop, rename or repeat one.
TEST(BuiltInTables, TranslationsKeepExactlyThePlaceholdersOfEnglish) {
  for (const auto& [key, english] : table("en")) {
    for (const char* code : kTranslated) {
      EXPECT_EQ(placeholders_of(text_in(code, key)), placeholders_of(english))
          << code << " " << key;
    }
  }
}

// Every key ending in .one or .other yields its stem, for example "import.tasks.one" gives
// "import.tasks". The set of stems must be exactly this list in all four languages, and both forms
// of each stem must exist.
TEST(BuiltInTables, PluralTextsComeInPairs) {
  const std::vector<std::string> stems = {"import.duplicates", "import.entries",
                                          "import.projects",   "import.skipped",
                                          "import.tasks",      "settings.work_days_hint"};
  for (const char* code : {"en", "de", "fr", "es"}) {
    std::set<std::string> found;
    for (const auto& [key, text] : table(code)) {
      for (std::string_view ending : {".one", ".other"}) {
        if (key.ends_with(ending)) found.emplace(key.substr(0, key.size() - ending.size()));
      }
      // Each plural form must show the number, since the count is what chooses between the two
      // forms.
      if (key.ends_with(".one") || key.ends_with(".other")) {
        EXPECT_NE(text.find("%{count}"), std::string_view::npos) << code << " " << key;
      }
    }
    // Exact equality, so a new plural key fails here until its stem is added to the list above.
    EXPECT_EQ(found, std::set<std::string>(stems.begin(), stems.end())) << code;
    for (const auto& stem : stems) {
      EXPECT_TRUE(lookup_text(code, stem + ".one")) << code << " " << stem;
      EXPECT_TRUE(lookup_text(code, stem + ".other")) << code << " " << stem;
    }
  }
}

// Every text is non-empty and valid UTF-8, with no blanks at either end, no doubled spaces and no
// line breaks.
TEST(BuiltInTables, TextsAreCleanUtf8WithoutStrayBlanks) {
  for (const char* code : {"en", "de", "fr", "es"}) {
    for (const auto& [key, text] : table(code)) {
      EXPECT_FALSE(text.empty()) << code << " " << key;
      EXPECT_TRUE(is_valid_utf8(text)) << code << " " << key;
      // Equality with the trimmed text means trimming removed nothing at either end.
      EXPECT_EQ(trim_whitespace(text), text) << code << " " << key;
      EXPECT_EQ(text.find("  "), std::string_view::npos) << code << " " << key;
      EXPECT_EQ(text.find('\n'), std::string_view::npos) << code << " " << key;
    }
  }
}

// Per key, each translation has as many en dashes, middle dots, ellipsis characters and three-dot
// runs as English has.
TEST(BuiltInTables, TranslationsUseTheDashesSeparatorsAndEllipsesOfEnglish) {
  for (const auto& [key, english] : table("en")) {
    for (const char* code : kTranslated) {
      const std::string text = text_in(code, key);
      // The ellipsis character and "..." are counted separately, so a translation cannot swap one
      // for the other.
      for (std::string_view mark : {"\u2013", "\u00B7", "\u2026", "..."}) {
        EXPECT_EQ(count_of(text, mark), count_of(english, mark))
            << code << " " << key << " " << mark;
      }
    }
  }
  // These English texts end in the single ellipsis character; through the count check above, their
  // translations must also contain exactly one.
  for (std::string_view key :
       {"settings.import_file", "settings.import_other", "update.checking", "update.installing"}) {
    EXPECT_TRUE(text_in("en", key).ends_with("\u2026")) << key;
  }
  // The search prompt is the exception and uses three ASCII dots.
  EXPECT_TRUE(text_in("en", "picker.search").ends_with("..."));
}

// Numbers stay attached to their units: "%{hours}", a no-break space, then "h", and the same for
// the target and for seconds.
TEST(BuiltInTables, NumbersAndUnitsAreKeptTogetherWithANoBreakSpace) {
  for (const char* code : kTranslated) {
    const std::string chart = text_in(code, "today.chart_tip");
    EXPECT_NE(chart.find(std::string("%{hours}") + std::string(kNbsp) + "h"), std::string::npos)
        << code;
    EXPECT_NE(chart.find(std::string("%{target}") + std::string(kNbsp) + "h"), std::string::npos)
        << code;
    // The days-later badge begins with a plus sign, the count and a no-break space, ahead of a
    // unit that differs per language.
    EXPECT_TRUE(text_in(code, "today.days_later")
                    .starts_with(std::string("+%{count}") + std::string(kNbsp)))
        << code;
    EXPECT_NE(text_in(code, "today.transition_tip")
                  .find(std::string("%{seconds}") + std::string(kNbsp) + "s"),
              std::string::npos)
        << code;
  }
}

// French puts a no-break space before ":", ";", "?" and "!" (a colon between
// digits, as in 7:30, is part of a time), except in the status bar's "today".
TEST(BuiltInTables, FrenchSpacesItsPunctuationAndUsesTypographicApostrophes) {
  // French uses only the typographic apostrophe, so no text may contain the ASCII one.
  for (const auto& [key, text] : table("fr")) {
    EXPECT_EQ(text.find('\''), std::string_view::npos) << key;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c != ':' && c != ';' && c != '?' && c != '!') continue;
      // A colon with a digit on each side is treated as part of a time: in "7:30" the colon at i=1
      // sits between '7' and '3' and is skipped.
      if (c == ':' && i > 0 && i + 1 < text.size() && is_digit(text[i - 1]) &&
          is_digit(text[i + 1]))
        continue;
      // The bytes before the mark; ends_with(kNbsp) checks the two-byte no-break space directly in
      // front of it.
      const std::string_view before = text.substr(0, i);
      // The status bar's "today" text uses an ordinary space instead, matching "Aujourd’hui : …"
      // in the fixed table below.
      if (key == "status.today") {
        EXPECT_TRUE(before.ends_with(" ")) << key;
        EXPECT_FALSE(before.ends_with(kNbsp)) << key;
      } else {
        EXPECT_TRUE(before.ends_with(kNbsp)) << key << " at " << i;
      }
    }
  }
}

// German and Spanish allow neither a space nor a no-break space before these marks, and no ASCII
// double quotes.
TEST(BuiltInTables, GermanAndSpanishPutNoSpaceBeforePunctuation) {
  for (const char* code : {"de", "es"}) {
    for (const auto& [key, text] : table(code)) {
      for (std::string_view mark : {":", ";", "?", "!"}) {
        // Built for each mark, for example " :" and no-break space plus ":".
        std::string space(" "), nbsp(kNbsp);
        space += mark;
        nbsp += mark;
        EXPECT_EQ(text.find(space), std::string_view::npos) << code << " " << key;
        EXPECT_EQ(text.find(nbsp), std::string_view::npos) << code << " " << key;
      }
      EXPECT_EQ(text.find('"'), std::string_view::npos) << code << " " << key;
    }
  }
}

// Since the previous "?", exactly one "¿" must have opened the question. For "¿Seguro? ¿Borrar?",
// open is 1 at each "?" and is then reset; a final nonzero value means a "¿" was never closed.
TEST(BuiltInTables, SpanishQuestionsOpenWithAnInvertedMark) {
  for (const auto& [key, text] : table("es")) {
    int open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // "¿" is two bytes in UTF-8, so it is matched as a string at each byte offset rather than as
      // a char.
      if (text.substr(i).starts_with("\u00BF")) ++open;
      if (text[i] == '?') {
        EXPECT_EQ(open, 1) << key;
        open = 0;
      }
    }
    EXPECT_EQ(open, 0) << key;
  }
}

// Each hint quotes its language's own word for "system": German uses „…“, French uses «…» with a
// no-break space inside each guillemet, and Spanish uses «…» without spaces.
TEST(BuiltInTables, LanguageHintQuotesTheWordForSystem) {
  const std::string de = text_in("de", "settings.language_system");
  const std::string fr = text_in("fr", "settings.language_system");
  const std::string es = text_in("es", "settings.language_system");
  EXPECT_NE(text_in("de", "settings.language_hint").find("\u201E" + de + "\u201C"),
            std::string::npos);
  EXPECT_NE(text_in("fr", "settings.language_hint")
                .find("\u00AB" + std::string(kNbsp) + fr + std::string(kNbsp) + "\u00BB"),
            std::string::npos);
  EXPECT_NE(text_in("es", "settings.language_hint").find("\u00AB" + es + "\u00BB"),
            std::string::npos);
}

// Reports whether the word appears with a non-letter, or the text's edge, on both sides. The
// search is case-sensitive and resumes one byte after each hit, so a later whole-word occurrence
// is still found after an embedded one.
bool has_word(std::string_view text, std::string_view word) {
  // Bytes of multi-byte characters count as letters ("êtes" is one word).
  auto is_letter = [](unsigned char c) {
    // OR-ing with 0x20 folds 'A'..'Z' onto 'a'..'z', so both cases count as letters at the
    // boundaries, while matching the word itself stays case-sensitive.
    return c >= 0x80 || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  };
  for (std::size_t pos = text.find(word); pos != std::string_view::npos;
       pos = text.find(word, pos + 1)) {
    const bool start = pos == 0 || !is_letter(text[pos - 1]);
    const std::size_t end = pos + word.size();
    if (start && (end == text.size() || !is_letter(text[end]))) return true;
  }
  return false;
}

// Because matching is case-sensitive, each word list spells out every capitalised form it forbids.
TEST(BuiltInTables, FrenchAddressesTheUserFormallyAndSpanishInformally) {
  for (const auto& [key, text] : table("fr")) {
    for (std::string_view word : {"tu", "Tu", "ton", "ta", "tes", "toi", "te"})
      EXPECT_FALSE(has_word(text, word)) << key << " " << word;
  }
  for (const auto& [key, text] : table("es")) {
    for (std::string_view word : {"usted", "Usted", "ustedes"})
      EXPECT_FALSE(has_word(text, word)) << key;
  }
  // Capitalised "Sie" and "Ihre" would read as the formal "you" even where
  // they mean "they" or "its", so German avoids them altogether.
  for (const auto& [key, text] : table("de")) {
    // Only capitalised forms are listed, so lowercase "sie" and "ihr" stay allowed.
    for (std::string_view word : {"Sie", "Ihnen", "Ihr", "Ihre", "Ihrem", "Ihren", "Ihrer"})
      EXPECT_FALSE(has_word(text, word)) << key;
  }
}

// One key with its exact expected text in German, French and Spanish; a null field means that
// language must use the English text.
struct FixedRow {
  const char* key;
  const char* de;
  const char* fr;
  const char* es;
};
// Marks a FixedRow field whose expected text is the English text.
constexpr const char* kAsEnglish = nullptr;

TEST(BuiltInTables, TextsFixedPerLanguageAreUsedAsGiven) {
  // Date formats, units, sizes, plural samples, month and weekday abbreviations and the toolkit
  // texts, each pinned exactly.
  const FixedRow rows[] = {
      {"date.picker", "%d.%m.%Y", "%d/%m/%Y", "%d/%m/%Y"},
      {"date.range", "%{from_day}. %{from_month} – %{to_day}. %{to_month} %{year}", kAsEnglish,
       kAsEnglish},
      {"date.column", "%{weekday} %{day}.", kAsEnglish, kAsEnglish},
      {"date.day", "%{weekday}, %{day}. %{month}", kAsEnglish, "%{weekday}, %{day} %{month}"},
      {"time.minutes", "%{count} min", "%{count} min", "%{count} min"},
      {"settings.hour_unit", "Uhr", "h", "h"},
      {"today.days_later", "+%{count}\u00A0T", "+%{count}\u00A0j", "+%{count}\u00A0d"},
      {"today.chart_tip", "%{hours}\u00A0h (Ziel %{target}\u00A0h)",
       "%{hours}\u00A0h (objectif %{target}\u00A0h)",
       "%{hours}\u00A0h (objetivo %{target}\u00A0h)"},
      {"settings.size_b", "%{size} B", "%{size} o", "%{size} B"},
      {"settings.size_kb", "%{size} KB", "%{size} Ko", "%{size} KB"},
      {"status.today", "Heute %{worked} von %{target}", "Aujourd’hui : %{worked} sur %{target}",
       "Hoy %{worked} de %{target}"},
      {"reports.summary", "KW %{week} · %{worked} von %{target}",
       "Semaine %{week} · %{worked} sur %{target}", "Semana %{week} · %{worked} de %{target}"},
      {"reports.average", "im Schnitt %{time} pro Tag", "%{time} par jour en moyenne",
       "%{time} al día de media"},
      {"import.entries.one", "%{count} Eintrag", "%{count} saisie", "%{count} entrada"},
      {"import.entries.other", "%{count} Einträge", "%{count} saisies", "%{count} entradas"},
      {"error.name_used", "Dieser Name ist schon vergeben", "Ce nom est déjà utilisé",
       "Ese nombre ya está en uso"},
      {"entry.no_such_time", "Diese Uhrzeit gibt es in deiner Zeitzone nicht",
       "Cette heure n’existe pas dans votre fuseau horaire",
       "Esa hora no existe en tu zona horaria"},
      {"date.month.jan", "Jan.", "janv.", "ene"},
      {"date.month.feb", "Feb.", "févr.", "feb"},
      {"date.month.mar", "März", "mars", "mar"},
      {"date.month.apr", "Apr.", "avr.", "abr"},
      {"date.month.may", "Mai", "mai", "may"},
      {"date.month.jun", "Juni", "juin", "jun"},
      {"date.month.jul", "Juli", "juil.", "jul"},
      {"date.month.aug", "Aug.", "août", "ago"},
      {"date.month.sep", "Sept.", "sept.", "sept"},
      {"date.month.oct", "Okt.", "oct.", "oct"},
      {"date.month.nov", "Nov.", "nov.", "nov"},
      {"date.month.dec", "Dez.", "déc.", "dic"},
      {"date.weekday.mon", "Mo", "lun.", "lun"},
      {"date.weekday.tue", "Di", "mar.", "mar"},
      {"date.weekday.wed", "Mi", "mer.", "mié"},
      {"date.weekday.thu", "Do", "jeu.", "jue"},
      {"date.weekday.fri", "Fr", "ven.", "vie"},
      {"date.weekday.sat", "Sa", "sam.", "sáb"},
      {"date.weekday.sun", "So", "dim.", "dom"},
      {"settings.size_mb", kAsEnglish, "%{size} Mo", kAsEnglish},
      {"settings.size_gb", kAsEnglish, "%{size} Go", kAsEnglish},
      {"toolkit.Calendar.month.January", "Januar", "Janvier", "Enero"},
      {"toolkit.Calendar.month.February", "Februar", "Février", "Febrero"},
      {"toolkit.Calendar.month.March", "März", "Mars", "Marzo"},
      {"toolkit.Calendar.month.April", "April", "Avril", "Abril"},
      {"toolkit.Calendar.month.May", "Mai", "Mai", "Mayo"},
      {"toolkit.Calendar.month.June", "Juni", "Juin", "Junio"},
      {"toolkit.Calendar.month.July", "Juli", "Juillet", "Julio"},
      {"toolkit.Calendar.month.August", "August", "Août", "Agosto"},
      {"toolkit.Calendar.month.September", "September", "Septembre", "Septiembre"},
      {"toolkit.Calendar.month.October", "Oktober", "Octobre", "Octubre"},
      {"toolkit.Calendar.month.November", "November", "Novembre", "Noviembre"},
      {"toolkit.Calendar.month.December", "Dezember", "Décembre", "Diciembre"},
      {"toolkit.Calendar.week.0", "So", "Di", "Do"},
      {"toolkit.Calendar.week.1", "Mo", "Lu", "Lu"},
      {"toolkit.Calendar.week.2", "Di", "Ma", "Ma"},
      {"toolkit.Calendar.week.3", "Mi", "Me", "Mi"},
      {"toolkit.Calendar.week.4", "Do", "Je", "Ju"},
      {"toolkit.Calendar.week.5", "Fr", "Ve", "Vi"},
      {"toolkit.Calendar.week.6", "Sa", "Sa", "Sá"},
      {"toolkit.DatePicker.placeholder", "Datum wählen", "Choisir une date", "Elegir fecha"},
      {"toolkit.DatePicker.time", "Uhrzeit", "Heure", "Hora"},
      {"toolkit.Dialog.ok", "OK", "OK", "Aceptar"},
      {"toolkit.Dialog.cancel", "Abbrechen", "Annuler", "Cancelar"},
      {"toolkit.Input.Clear", "Leeren", "Effacer", "Borrar"},
      {"toolkit.Input.Copy", "Kopieren", "Copier", "Copiar"},
      {"toolkit.Input.Cut", "Ausschneiden", "Couper", "Cortar"},
      {"toolkit.Input.Paste", "Einfügen", "Coller", "Pegar"},
      {"toolkit.Input.Select All", "Alles auswählen", "Tout sélectionner", "Seleccionar todo"},
      {"toolkit.List.search_placeholder", "Suchen…", "Rechercher…", "Buscar…"},
      {"toolkit.Select.placeholder", "Auswählen", "Sélectionner", "Seleccionar"},
  };
  // A kAsEnglish field takes the English text, which value_or turns into "" when English lacks the
  // key; the ASSERT then stops the test, so a toolkit row, having no English text, must spell out
  // all three languages.
  for (const FixedRow& row : rows) {
    const std::string english(lookup_text("en", row.key).value_or(""));
    const char* expected[] = {row.de, row.fr, row.es};
    for (int i = 0; i < 3; ++i) {
      const std::string want = expected[i] ? std::string(expected[i]) : english;
      ASSERT_FALSE(want.empty()) << row.key;
      EXPECT_EQ(text_in(kTranslated[i], row.key), want) << kTranslated[i] << " " << row.key;
    }
  }
}

// No typographic quotes, no no-break space and no narrow no-break space (U+202F) appear anywhere
// in English.
TEST(BuiltInTables, EnglishUsesPlainApostrophesAndSpaces) {
  // Typographic quotes and no-break spaces belong to the other languages only.
  for (const auto& [key, text] : table("en")) {
    for (std::string_view mark : {"\u2019", "\u2018", "\u201C", "\u201D", "\u00A0", "\u202F"})
      EXPECT_EQ(text.find(mark), std::string_view::npos) << key;
  }
  // Two full texts pinned so that their apostrophes stay ASCII.
  EXPECT_EQ(text_in("en", "update.about"),
            "tolva looks for updates by itself. Every update is signed, so it can't be swapped for "
            "another.");
  EXPECT_EQ(text_in("en", "settings.language_hint"),
            "System follows the language of your computer, or English if tolva doesn't speak it.");
}

// English writes date ranges without the German dot after the day, and joins the week summary with
// a middle dot, which sets the counts that TranslationsUseTheDashesSeparatorsAndEllipsesOfEnglish
// compares against.
TEST(BuiltInTables, EnglishSpotChecks) {
  EXPECT_EQ(text_in("en", "today.start"), "Start");
  EXPECT_EQ(text_in("en", "date.range"),
            "%{from_day} %{from_month} \u2013 %{to_day} %{to_month} %{year}");
  EXPECT_EQ(text_in("en", "reports.summary"), "Week %{week} \u00B7 %{worked} of %{target}");
  EXPECT_EQ(text_in("en", "update.up_to_date"), "You're up to date");
  EXPECT_EQ(text_in("en", "settings.work_days_hint.other"),
            "The reports and the weekly chart show these days, and any other day with time on it. "
            "The week's target is %{count} days of the daily target. Working part-time? Leave out "
            "the days you don't work.");
}

}  // namespace
}  // namespace tolva

#pragma once
// Translation: the four built-in tables (English, French, German, Spanish),
// lookup by dotted key with fallback to English, %{name} placeholders, plural
// texts, the decimal comma and the choice of language.
//
// Lookups are safe from any thread; apply_language and the set_* hooks are
// meant for the UI thread (and tests).
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/result.h"

namespace tolva {

// Stored in SettingsValues::language; std::nullopt means "follow the system".
enum class Language : std::uint8_t { En = 0, Fr = 1, De = 2, Es = 3 };

// The stored byte for "follow the system" (no language).
inline constexpr std::uint8_t kLanguageNone = 255;

// Locale codes by Language index.
inline constexpr std::array<std::string_view, 4> language_codes = {"en", "fr", "de", "es"};

inline constexpr std::string_view language_code(Language language) {
  return language_codes[static_cast<std::uint8_t>(language)];
}

// Key -> text of one language. Keys and texts point into the embedded tables
// (or into the text given to parse_translation_table, which must outlive it).
using TranslationTable = std::unordered_map<std::string_view, std::string_view>;
// Locale code -> table.
using TranslationStore = std::unordered_map<std::string_view, TranslationTable>;

// Parses one packed table: "<n>;" then n records "<key bytes>,<text bytes>;<key><text>".
// A later record with the same key replaces the earlier one.
Result<TranslationTable> try_parse_translation_table(std::string_view packed);
// As above, for the program's own tables: a malformed table is a build defect
// and aborts the program.
TranslationTable parse_translation_table(std::string_view packed);

// Builds the store from the embedded tables, once (thread-safe). Lookups and
// apply_language call it themselves.
void init_translations();
// The store (built on first use); read-only.
const TranslationStore& translation_store();

// One %{name} placeholder and the text that replaces it.
struct Placeholder {
  std::string_view name;
  std::string_view value;
};

// Replaces every %{name} whose name is given; everything else, including
// unknown placeholders, stays as it is. Inserted values are not scanned again.
std::string fill_placeholders(std::string_view text, std::span<const Placeholder> placeholders);

// The text of the key in the current language (falling back to English, then
// to the key itself) with its placeholders filled:
//   translate_key("today.start")
//   translate_key("error.database", {{"error", message}})
std::string translate_key(std::string_view key,
                          std::initializer_list<Placeholder> placeholders = {});
std::string translate_key(std::string_view key, std::span<const Placeholder> placeholders);

// The fallback for a text missing in the language `code`: the English text,
// or none when English has no such key either.
std::optional<std::string_view> translate_with_fallback(std::string_view code,
                                                        std::string_view key);

// The raw text of the key in exactly that language's table, or none.
std::optional<std::string_view> lookup_text(std::string_view code, std::string_view key);

// Plural text: "<stem>.one" or "<stem>.other" for the count (French takes
// ".one" for 0 and 1, the others for 1 only), with %{count} filled in.
std::string translate_count(std::string_view stem, std::uint64_t count);

// Turns every "." into "," when the current language is French, German or Spanish.
std::string localize_decimal(std::string_view text);

// "de_DE.UTF-8" -> De, "fr-CA" -> Fr, "EN" -> En; "pt_BR", "C", "" -> none.
std::optional<Language> language_from_locale(std::string_view locale);

// Sets the current language; none follows the system's preferred locales
// (the first one that maps to a language, else English). The first call also
// registers the toolkit texts (see set_toolkit_registration).
void apply_language(std::optional<Language> language);

// The current language and its locale code ("en" until apply_language runs).
Language current_language();
std::string_view current_locale();

// The system's preferred locales, most preferred first. By default read from
// the environment: the colon-separated LANGUAGE list, then the first non-empty
// of LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> system_preferred_locales();
std::vector<std::string> preferred_locales_from_environment();
// Replaces where system_preferred_locales comes from (tests); an empty
// function restores the environment.
void set_preferred_locales_source(std::function<std::vector<std::string>()> source);

// The UI component library's own labels. The UI layer installs a hook that
// hands the program's texts to the library; it runs exactly once, at the first
// apply_language or, when that has already happened, when it is installed.
void set_toolkit_registration(std::function<void()> hook);
// Whether the toolkit texts have been registered (first apply_language ran).
bool toolkit_registered();
// The prefix under which the library's labels are looked up.
inline constexpr std::string_view kToolkitPrefix = "toolkit";
// The program's text for one of the library's own labels (its own key, e.g.
// "Dialog.ok"): "toolkit.<key>" in the current language, then in English;
// none means the library shows its own text.
std::optional<std::string_view> toolkit_text(std::string_view library_key);

}  // namespace tolva

/*
 * Builds one process-wide store of translation tables from the embedded packed texts, looks keys
 * up in the current language with a fallback to English, and fills %{name} placeholders in the
 * result. The current language is one atomic byte: apply_language writes it, and every lookup
 * reads it through current_language. The store is built once under std::call_once and is only read
 * after that. The locale source and the toolkit hook each sit behind their own mutex, and each is
 * copied out under the lock and called after the lock is released.
 */
#include "i18n/i18n.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "i18n/tables.h"

namespace tolva {

namespace {

// Reads ASCII digits up to `end_char`; advances pos past it.
bool read_length(std::string_view packed, std::size_t& pos, char end_char, std::size_t& value) {
  // Fails when the terminator is missing or comes straight at pos, which would be an empty number.
  // Example: for "12;ab" at pos 0 it sets value to 12 and moves pos to 3.
  const std::size_t end = packed.find(end_char, pos);
  if (end == std::string_view::npos || end == pos) return false;
  const char* first = packed.data() + pos;
  const char* last = packed.data() + end;
  if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
  // from_chars reports result_out_of_range when the digits do not fit in size_t, so an oversized
  // length is rejected instead of wrapping around.
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return false;
  pos = end + 1;
  return true;
}

// Starts as English, so lookups made before apply_language return English texts; the language is
// stored as its enum byte.
std::atomic<std::uint8_t> g_language{static_cast<std::uint8_t>(Language::En)};

std::once_flag g_store_once;
// Set only inside the call_once body; readers reach it through init_translations, and call_once
// makes the finished store visible to them.
const TranslationStore* g_store = nullptr;

std::mutex g_locales_mutex;
// An empty function means the environment is read instead.
std::function<std::vector<std::string>()> g_locales_source;

std::mutex g_toolkit_mutex;
std::function<void()> g_toolkit_hook;
// Set by the first apply_language and never cleared.
bool g_toolkit_registered = false;
// Tracks the hook now installed; set_toolkit_registration resets it, so each installed hook runs
// at most once.
bool g_toolkit_hook_ran = false;

// Only the first call does anything. The hook is copied under the lock and run after the lock is
// released, so a hook that looks texts up or installs a new hook cannot deadlock.
void register_toolkit_once() {
  std::function<void()> run;
  {
    std::lock_guard lock(g_toolkit_mutex);
    if (g_toolkit_registered) return;
    g_toolkit_registered = true;
    if (g_toolkit_hook && !g_toolkit_hook_ran) {
      g_toolkit_hook_ran = true;
      run = g_toolkit_hook;
    }
  }
  if (run) run();  // outside the lock: the hook may look texts up
}

}  // namespace

Result<TranslationTable> try_parse_translation_table(std::string_view packed) {
  std::size_t pos = 0;
  std::size_t count = 0;
  if (!read_length(packed, pos, ';', count)) return make_err("bad record count");
  TranslationTable table;
  // Every record takes at least four bytes ("0,0;"): a corrupt count cannot
  // make us reserve more than the text could hold.
  table.reserve(std::min(count, packed.size() / 4));
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t key_len = 0;
    std::size_t text_len = 0;
    if (!read_length(packed, pos, ',', key_len) || !read_length(packed, pos, ';', text_len))
      return make_err("bad record header at byte " + std::to_string(pos));
    // Both checks subtract from the bytes that are left instead of adding the two lengths, so huge
    // lengths cannot overflow. Example: size 10 with pos 6 leaves 4; key_len 3 with text_len 2
    // fails because 2 > 4 - 3.
    const std::size_t left = packed.size() - pos;
    if (key_len > left || text_len > left - key_len)
      return make_err("record runs past the end at byte " + std::to_string(pos));
    // These are views into packed, so the table borrows its storage.
    const std::string_view key = packed.substr(pos, key_len);
    const std::string_view text = packed.substr(pos + key_len, text_len);
    pos += key_len + text_len;
    table.insert_or_assign(key, text);
  }
  // Example: "1;1,1;ab" parses to {"a": "b"}, while "1;1,1;abc" is rejected because of the
  // trailing "c".
  if (pos != packed.size()) return make_err("unexpected bytes after the last record");
  return table;
}

TranslationTable parse_translation_table(std::string_view packed) {
  auto parsed = try_parse_translation_table(packed);
  if (!parsed) {
    std::fprintf(stderr, "malformed translation table: %s\n", parsed.error().c_str());
    std::abort();
  }
  // Swapped out rather than moved: GCC 12 at -O3 takes the moved-from map's
  // inline bucket for a heap block and warns.
  TranslationTable table;
  table.swap(parsed.value());
  return table;
}

// Concurrent first callers block until one of them has built the store; a malformed embedded table
// aborts inside this body.
void init_translations() {
  std::call_once(g_store_once, [] {
    auto* store = new TranslationStore();  // lives for the whole process
    store->reserve(i18n_detail::embedded_tables.size());
    for (const auto& table : i18n_detail::embedded_tables)
      store->emplace(table.code, parse_translation_table(table.packed));
    // Published only after every table has parsed, so a reader never sees a partly built store.
    g_store = store;
  });
}

const TranslationStore& translation_store() {
  init_translations();
  return *g_store;
}

// Scans left to right. Text after the last complete placeholder, or after an unclosed "%{", is
// copied as it is. Example: "Hi %{n}!" with n = "Ann" gives "Hi Ann!".
std::string fill_placeholders(std::string_view text, std::span<const Placeholder> placeholders) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find("%{", pos);
    if (open == std::string_view::npos) break;
    // The name ends at the first '}', so a name cannot contain '}'.
    const std::size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 2, close - open - 2);
    const auto found = std::find_if(placeholders.begin(), placeholders.end(),
                                    [&](const Placeholder& p) { return p.name == name; });
    if (found == placeholders.end()) {
      // Not ours: keep "%{" and look for the next placeholder right after it,
      // so "%{%{x}" still fills x.
      out.append(text.substr(pos, open + 2 - pos));
      pos = open + 2;
      continue;
    }
    out.append(text.substr(pos, open - pos));
    out.append(found->value);
    // The scan goes on after the inserted value, so a value that contains "%{...}" is never
    // expanded.
    pos = close + 1;
  }
  out.append(text.substr(pos));
  return out;
}

// Matches the code exactly, with no fallback. The returned view points into the store, which lives
// for the whole process.
std::optional<std::string_view> lookup_text(std::string_view code, std::string_view key) {
  const TranslationStore& store = translation_store();
  const auto table = store.find(code);
  if (table == store.end()) return std::nullopt;
  const auto text = table->second.find(key);
  if (text == table->second.end()) return std::nullopt;
  return text->second;
}

// Only prefixes are tried, never the full code, because the caller has already tried that.
// "de-AT-x" tries "de-AT", then "de", then "en". The cut > 0 test stops a leading '-' from
// producing an empty code.
std::optional<std::string_view> translate_with_fallback(std::string_view code,
                                                        std::string_view key) {
  // "de-AT" tries "de" before English.
  for (std::size_t cut = code.rfind('-'); cut != std::string_view::npos && cut > 0;
       cut = code.rfind('-')) {
    code = code.substr(0, cut);
    if (auto text = lookup_text(code, key)) return text;
  }
  return lookup_text("en", key);
}

std::string translate_key(std::string_view key, std::span<const Placeholder> placeholders) {
  // current_locale is always one of the two-letter codes, so the prefix loop in
  // translate_with_fallback finds no '-' and goes straight to English.
  const std::string_view code = current_locale();
  std::optional<std::string_view> text = lookup_text(code, key);
  if (!text) text = translate_with_fallback(code, key);
  if (!text) return std::string(key);  // shown as is, placeholders and all
  return fill_placeholders(*text, placeholders);
}

std::string translate_key(std::string_view key, std::initializer_list<Placeholder> placeholders) {
  // The span views the initializer_list, which lives until this call returns.
  return translate_key(key,
                       std::span<const Placeholder>(placeholders.begin(), placeholders.size()));
}

std::string translate_count(std::string_view stem, std::uint64_t count) {
  // Example: count 0 selects ".one" in French but ".other" in German; count 1 selects ".one" in
  // every language.
  const bool one = current_language() == Language::Fr ? count < 2 : count == 1;
  std::string key(stem);
  key += one ? ".one" : ".other";
  // Kept as a local because the placeholder's value view points at it until translate_key returns.
  const std::string number = std::to_string(count);
  return translate_key(key, {{"count", number}});
}

std::string localize_decimal(std::string_view text) {
  std::string out(text);
  // Every '.' is replaced, not only the ones that act as decimal points.
  if (current_language() != Language::En) std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

std::optional<Language> language_from_locale(std::string_view locale) {
  // Cuts at the first '-', '.', '@' or '_'. "de_DE.UTF-8" gives "de"; "C" has length 1 and returns
  // none.
  const std::string_view primary = locale.substr(0, locale.find_first_of("-.@_"));
  if (primary.size() != 2) return std::nullopt;
  // Lowers ASCII letters only.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const char code[2] = {lower(primary[0]), lower(primary[1])};
  const std::string_view lowered(code, 2);
  for (std::size_t i = 0; i < language_codes.size(); ++i) {
    // The index in language_codes is the enum value.
    if (language_codes[i] == lowered) return static_cast<Language>(i);
  }
  return std::nullopt;
}

void apply_language(std::optional<Language> language) {
  init_translations();
  // The hook runs before the new language is stored below, so on the first call it sees the
  // earlier language.
  register_toolkit_once();
  if (!language) {
    language = Language::En;
    // The first locale that maps to a language wins; if none maps, English stays.
    for (const std::string& locale : system_preferred_locales()) {
      if (auto found = language_from_locale(locale)) {
        language = found;
        break;
      }
    }
  }
  // The release store pairs with the acquire load in current_language.
  g_language.store(static_cast<std::uint8_t>(*language), std::memory_order_release);
}

Language current_language() {
  const std::uint8_t value = g_language.load(std::memory_order_acquire);
  // An out-of-range byte reads as English, so language_code never indexes past the array.
  return value < language_codes.size() ? static_cast<Language>(value) : Language::En;
}

std::string_view current_locale() { return language_code(current_language()); }

std::vector<std::string> preferred_locales_from_environment() {
  std::vector<std::string> locales;
  // Empty items are skipped: "fr::de" gives "fr", then "de".
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view item = rest.substr(0, colon);
      if (!item.empty()) locales.emplace_back(item);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  // The messages locale: the first of these that is set wins, as in POSIX.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value && *value) {
      locales.emplace_back(value);
      break;
    }
  }
  return locales;
}

std::vector<std::string> system_preferred_locales() {
  // Copied under the lock and called outside it; a replacement made during the call does not
  // affect that call.
  std::function<std::vector<std::string>()> source;
  {
    std::lock_guard lock(g_locales_mutex);
    source = g_locales_source;
  }
  return source ? source() : preferred_locales_from_environment();
}

void set_preferred_locales_source(std::function<std::vector<std::string>()> source) {
  std::lock_guard lock(g_locales_mutex);
  g_locales_source = std::move(source);
}

// Installing a hook resets the ran flag. If registration has already happened, the new hook runs
// at once, outside the lock. An empty function removes the hook.
void set_toolkit_registration(std::function<void()> hook) {
  std::function<void()> run;
  {
    std::lock_guard lock(g_toolkit_mutex);
    g_toolkit_hook = std::move(hook);
    g_toolkit_hook_ran = false;
    if (g_toolkit_registered && g_toolkit_hook) {
      g_toolkit_hook_ran = true;
      run = g_toolkit_hook;
    }
  }
  if (run) run();
}

bool toolkit_registered() {
  std::lock_guard lock(g_toolkit_mutex);
  return g_toolkit_registered;
}

std::optional<std::string_view> toolkit_text(std::string_view library_key) {
  // Builds "toolkit.<library_key>". Only the current language and English are tried, without the
  // prefix fallback.
  std::string key(kToolkitPrefix);
  key += '.';
  key += library_key;
  if (auto text = lookup_text(current_locale(), key)) return text;
  return lookup_text("en", key);
}

}  // namespace tolva

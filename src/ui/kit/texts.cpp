/*
 * Serves the kit's labels from the program's tables once register_toolkit_texts has set the shared
 * flag, and serves their English before that or when a key is missing. KitTranslator matches texts
 * that Qt draws itself to the same keys; an empty result leaves Qt's own text.
 */
#include "ui/kit/texts.h"

#include <array>
#include <cstring>
#include <string>

#include "i18n/i18n.h"
#include "ui/kit/qt_glue.h"

namespace tolva::kit {

namespace {

// Set once and never cleared; until it is set, no table lookup happens.
bool g_registered = false;

}  // namespace

void register_toolkit_texts() { g_registered = true; }

QString kit_text(std::string_view key, const char* english) {
  if (g_registered) {
    if (auto text = toolkit_text(key)) return qs(*text);
  }
  return qs(english);
}

QString calendar_month(int month) {
  static constexpr std::array<const char*, 12> names = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) return {};
  // Month 3 gives the key "Calendar.month.March", with English "March".
  const std::string key = std::string("Calendar.month.") + names[month - 1];
  return kit_text(key, names[month - 1]);
}

QString calendar_weekday(int weekday) {
  static constexpr std::array<const char*, 7> heads = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  if (weekday < 0 || weekday > 6) return {};
  // Weekday 0 gives "Calendar.week.0", with English "Su".
  const std::string key = "Calendar.week." + std::to_string(weekday);
  return kit_text(key, heads[weekday]);
}

QString KitTranslator::translate(const char* context, const char* source_text, const char*,
                                 int) const {
  if (!source_text) return {};
  // The modifiers in a shortcut's written form (QKeySequence::NativeText).
  if (context && std::strcmp(context, "QShortcut") == 0) {
    static constexpr const char* modifiers[] = {"Ctrl", "Shift", "Alt", "Meta"};
    for (const char* m : modifiers) {
      if (std::strcmp(source_text, m) != 0) continue;
      // When unregistered or missing, the modifier keeps Qt's text.
      if (!g_registered) return {};
      if (auto text = toolkit_text(std::string("Key.") + m)) return qs(*text);
      return {};
    }
    return {};
  }
  // Qt's texts carry mnemonics; compare without them.
  std::string plain;
  // "&Copy\tCtrl+C" becomes "Copy", which maps to "Input.Copy".
  for (const char* c = source_text; *c; ++c) {
    if (*c == '&') continue;
    if (*c == '\t') break;  // shortcut part of a menu text
    plain.push_back(*c);
  }
  struct Map {
    const char* qt;
    const char* key;
  };
  static constexpr Map maps[] = {
      {"OK", "Dialog.ok"},  {"Cancel", "Dialog.cancel"}, {"Copy", "Input.Copy"},
      {"Cut", "Input.Cut"}, {"Paste", "Input.Paste"},    {"Select All", "Input.Select All"},
  };
  for (const Map& m : maps) {
    if (plain == m.qt) {
      if (!g_registered) return {};
      if (auto text = toolkit_text(m.key)) return qs(*text);
      return {};
    }
  }
  // Only the listed texts are covered; every other source text stays as Qt has it.
  return {};
}

}  // namespace tolva::kit

#pragma once
// The kit's own labels. Each is looked up as "toolkit.<key>" in the program's
// tables (current language, then English) and falls back to the kit's
// English text.
#include <string_view>

#include <QString>
#include <QTranslator>

namespace tolva::kit {

// kit_text("Dialog.ok", "OK")
QString kit_text(std::string_view key, const char* english);

// Calendar heads: month 1..12 ("Calendar.month.January"…), weekday 0 = Sunday
// … 6 = Saturday ("Calendar.week.0"…, English "Su", "Mo", …).
QString calendar_month(int month);
QString calendar_weekday(int weekday);

// Covers the texts Qt itself still shows (standard dialog buttons, its own
// context menus, the modifiers of a shortcut written with
// QKeySequence::NativeText: "Key.Ctrl", "Key.Shift", "Key.Alt", "Key.Meta")
// with the same "toolkit." lookup; English keeps Qt's text.
class KitTranslator : public QTranslator {
  Q_OBJECT
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source_text,
                    const char* disambiguation = nullptr, int n = -1) const override;
};

// Marks the program's texts as handed to the kit (the i18n registration hook).
void register_toolkit_texts();

}  // namespace tolva::kit

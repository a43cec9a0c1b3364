#pragma once
// The glue every UI file shares: text between std::string and QString, the
// program's translated texts, setters that touch a widget only when the value
// differs, the style role the theme's style sheet selects on, and restyling
// after a property the style sheet reads changed.
#include <initializer_list>
#include <string>
#include <string_view>

#include <QString>
#include <QWidget>

#include "i18n/i18n.h"

namespace tolva {

// UTF-8 text as a QString, and back.
inline QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string to_std(const QString& text) { return text.toStdString(); }

// The text of `key` in the current language:
//   tr_key("today.start")
//   tr_key("error.database", {{"error", message}})
inline QString tr_key(std::string_view key, std::initializer_list<Placeholder> placeholders = {}) {
  return qs(translate_key(key, placeholders));
}

// The text with each '&' doubled, so that a button, menu entry or sidebar
// entry shows it as typed instead of as a shortcut mark.
inline QString shown_as_typed(QString text) {
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}
// The other way: a label as drawn, "&&" one '&' and a lone '&' (a shortcut
// mark) gone.
QString without_mnemonics(const QString& text);

// Each setter changes the widget only when the value differs (no relayout,
// an open tooltip stays open) and says whether it did. Works for anything
// with text()/setText(): labels, line edits, Qt's buttons; and for the kit's
// buttons and sidebar entries through their label()/set_label(), as their
// text() is the label as drawn ("&" doubled, empty when icon-only).
template <class W>
bool set_text_if_changed(W* w, const QString& text) {
  if constexpr (requires { w->set_label(text); }) {
    if (w->label() == text) return false;
    w->set_label(text);
  } else {
    if (w->text() == text) return false;
    w->setText(text);
  }
  return true;
}
bool set_tip_if_changed(QWidget* w, const QString& tip);
// The accessible description: what a control shows beside its caption.
bool set_description_if_changed(QWidget* w, const QString& description);
bool set_visible_if_changed(QWidget* w, bool visible);

// Hides the widget now and deletes it when the event loop is back: it may be
// the sender of the click or press being handled.
void retire(QWidget* w);

namespace kit {

// The values of the `kit` property the theme's style sheet knows.
enum class StyleRole {
  None,
  Alert,
  Caption,
  Card,
  CardTitle,
  DialogDescription,
  DialogTitle,
  Muted,
  Popup,
  Select,
  SelectList,
  Sidebar,
  SidebarGroup,
  SidebarItem,
  Statusbar,
  Surface,
  Toast,
  Toggle,
};

// "card-title" for CardTitle; none for None.
const char* style_role_name(StyleRole role);

// Gives the widget its style role; a polished widget is restyled when the
// role changed, one not polished yet takes it when it is polished.
bool set_style_role(QWidget* w, StyleRole role);

// Re-applies the style sheet after a dynamic property used by it changed;
// nothing for a widget not polished yet, which picks it up when it is.
void repolish(QWidget* w);
// The same at once, polished or not.
void restyle(QWidget* w);

// The values of the `tone` property the theme's style sheet knows, beside a
// role: a muted button, a caption in the danger colour.
enum class StyleTone { None, Muted, Danger };

// "danger" for Danger; none for None.
const char* style_tone_name(StyleTone tone);

// Gives the widget its tone, restyled as set_style_role does.
bool set_style_tone(QWidget* w, StyleTone tone);

// Marks the widget as today's (the `today` property; unmarked without it),
// restyled as set_style_role does.
bool set_today_mark(QWidget* w, bool today);

}  // namespace kit

}  // namespace tolva

/*
 * Out-of-line helpers for qt_glue.h. They strip shortcut marks and give setters that act only on a
 * change. They also name the style sheet's roles and tones, set the dynamic properties the sheet
 * selects on and then repolish.
 */
#include "ui/kit/qt_glue.h"

#include <QStyle>
#include <QVariant>

namespace tolva {

QString without_mnemonics(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Each '&' is dropped and the character after it is kept as is, so "Save && &Quit&" gives "Save
  // & Quit". A trailing lone '&' is dropped by the break.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 >= text.size()) break;
      ++i;
    }
    out += text[i];
  }
  return out;
}

bool set_tip_if_changed(QWidget* w, const QString& tip) {
  if (w->toolTip() == tip) return false;
  w->setToolTip(tip);
  return true;
}

bool set_description_if_changed(QWidget* w, const QString& description) {
  if (w->accessibleDescription() == description) return false;
  w->setAccessibleDescription(description);
  return true;
}

bool set_visible_if_changed(QWidget* w, bool visible) {
  // The widget is already as asked when isHidden() differs from visible. isHidden() is the
  // widget's own state, not whether it is on screen, so a child of a hidden window is compared by
  // that state.
  if (w->isHidden() != visible) return false;
  w->setVisible(visible);
  return true;
}

namespace kit {

const char* style_role_name(StyleRole role) {
  switch (role) {
    case StyleRole::None:
      return nullptr;
    case StyleRole::Alert:
      return "alert";
    case StyleRole::Caption:
      return "caption";
    case StyleRole::Card:
      return "card";
    case StyleRole::CardTitle:
      return "card-title";
    case StyleRole::DialogDescription:
      return "dialog-description";
    case StyleRole::DialogTitle:
      return "dialog-title";
    case StyleRole::Muted:
      return "muted";
    case StyleRole::Popup:
      return "popup";
    case StyleRole::Select:
      return "select";
    case StyleRole::SelectList:
      return "select-list";
    case StyleRole::Sidebar:
      return "sidebar";
    case StyleRole::SidebarGroup:
      return "sidebar-group";
    case StyleRole::SidebarItem:
      return "sidebar-item";
    case StyleRole::Statusbar:
      return "statusbar";
    case StyleRole::Surface:
      return "surface";
    case StyleRole::Toast:
      return "toast";
    case StyleRole::Toggle:
      return "toggle";
  }
  // Reached only for a value outside the enumerators.
  return nullptr;
}

void restyle(QWidget* w) {
  // Unpolish followed by polish makes the style match the sheet's selectors again against the
  // current dynamic properties; update() repaints with the result.
  w->style()->unpolish(w);
  w->style()->polish(w);
  w->update();
}

void repolish(QWidget* w) {
  // A widget not styled yet takes its properties as they are when it is
  // first polished (a size hint or its first show polishes it); styling it
  // now as well would work the style sheet out once more for nothing.
  if (w->testAttribute(Qt::WA_WState_Polished)) restyle(w);
}

namespace {

// Sets a property the style sheet selects on by name (none: unset).
bool set_style_name(QWidget* w, const char* property, const char* name) {
  // An invalid QVariant passed to setProperty removes the dynamic property, so None leaves no
  // `kit` or `tone` property behind.
  const QVariant want = name ? QVariant(QString::fromLatin1(name)) : QVariant();
  if (w->property(property) == want) return false;
  w->setProperty(property, want);
  repolish(w);
  return true;
}

}  // namespace

bool set_style_role(QWidget* w, StyleRole role) {
  return set_style_name(w, "kit", style_role_name(role));
}

const char* style_tone_name(StyleTone tone) {
  switch (tone) {
    case StyleTone::None:
      return nullptr;
    case StyleTone::Muted:
      return "muted";
    case StyleTone::Danger:
      return "danger";
  }
  return nullptr;
}

bool set_style_tone(QWidget* w, StyleTone tone) {
  return set_style_name(w, "tone", style_tone_name(tone));
}

bool set_today_mark(QWidget* w, bool today) {
  // An absent property reads as false, so unmarking a widget that was never marked is no change.
  if (w->property("today").toBool() == today) return false;
  w->setProperty("today", today);
  repolish(w);
  return true;
}

}  // namespace kit

void retire(QWidget* w) {
  w->hide();
  w->deleteLater();
}

}  // namespace tolva

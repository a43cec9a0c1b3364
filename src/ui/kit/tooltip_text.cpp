/*
 * Builds tooltip texts: a label followed by its key binding in parentheses, or text escaped and
 * wrapped as rich text.
 */
#include "ui/kit/tooltip_text.h"

namespace tolva::kit {

QString tooltip_with_key(const QString& text, const QString& key) {
  return text + QStringLiteral(" (") + key + QStringLiteral(")");
}

QString plain_tooltip(const QString& text) {
  return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

}  // namespace tolva::kit

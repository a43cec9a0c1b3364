/*
 * Turns a control's tooltip or description into plain text for a screen reader, dropping it where
 * it only repeats the name, and reads what Qt would fall back to.
 */
#include "ui/kit/described.h"

#include <QTextDocumentFragment>
#include <QWidget>

namespace tolva::kit {

QString described_beside(const QString& name, const QString& description) {
  QString plain = description;
  if (Qt::mightBeRichText(plain)) plain = QTextDocumentFragment::fromHtml(plain).toPlainText();
  if (plain.trimmed() == name.trimmed()) return {};
  return plain;
}

QString own_description(const QWidget* w) {
  const QString own = w->accessibleDescription();
  return own.isEmpty() ? w->toolTip() : own;
}

}  // namespace tolva::kit

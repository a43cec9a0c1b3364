#include "support/accessible_names.h"

#include <QAccessible>
#include <QWidget>

namespace tolva::test {

QStringList unnamed_controls(const QWidget* root) {
  QStringList unnamed;
  if (!root) return unnamed;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(const_cast<QWidget*>(root));
  for (QWidget* w : widgets) {
    // A widget with a focus proxy hands the focus on and is never reached itself.
    if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty()) {
      const QString id = w->objectName().isEmpty() ? QStringLiteral("<no id>") : w->objectName();
      unnamed << id + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) +
                     QStringLiteral(")");
    }
  }
  return unnamed;
}

}  // namespace tolva::test

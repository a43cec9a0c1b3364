/*
 * Helpers the tests use to drive the interface and read it back: pumping events, clicking, reading
 * and dismissing a window's toasts, reading tooltips as plain text, and naming widgets for failure
 * messages.
 */
#include "support/drive.h"

#include <QApplication>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"

namespace tolva::test {

void settle() {
  // Several rounds are run because processing events and deferred deletes can post further events
  // of their own.
  for (int i = 0; i < 4; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

QStringList toast_texts(const kit::WindowRoot* root) {
  QStringList texts;
  for (kit::Toast* t : root->toasts()->toasts()) texts << t->message();
  return texts;
}

void dismiss_toasts(const kit::WindowRoot* root) {
  // Emitting expired for each toast acts as if its timer had run out.
  for (kit::Toast* t : root->toasts()->toasts()) emit t->expired(t);
}

QString shown_tooltip(const QWidget* w) {
  const QString tip = w->toolTip();
  // A rich-text tooltip is reduced to plain text through QTextDocument, so tests can compare what
  // is read.
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument doc;
  doc.setHtml(tip);
  return doc.toPlainText();
}

QString focused_id() {
  QWidget* w = QApplication::focusWidget();
  return w ? w->objectName() : QStringLiteral("<none>");
}

QString described(const QWidget* w) {
  // A widget with no objectName shows as "<no id>". A named one reads like "save (QPushButton)".
  const QString id = w->objectName().isEmpty() ? QStringLiteral("<no id>") : w->objectName();
  return id + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) +
         QStringLiteral(")");
}

}  // namespace tolva::test

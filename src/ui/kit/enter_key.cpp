#include "ui/kit/enter_key.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace tolva::kit {

namespace {

// Key events go to the focus widget first, then up to its parents while no
// one accepts them. A button that lets Enter pass on (a kit button is never
// default) is pressed when the key reaches its parent; buttons that take
// Enter themselves (a select opening its list, a default button) keep it.
class EnterPressesButtons : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyRelease) {
      // Each press starts afresh.
      passing_ = nullptr;
      event_ = nullptr;
      return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
      passing_ = button;
      event_ = key;
      return false;
    }
    QPointer<QAbstractButton> button = passing_;
    const bool passed_on = button && event_ == key && watched == button->parentWidget();
    passing_ = nullptr;
    event_ = nullptr;
    if (!passed_on || !button->isEnabled()) return false;
    // A held key presses once.
    if (!key->isAutoRepeat()) button->click();
    key->accept();
    return true;
  }

 private:
  QPointer<QAbstractButton> passing_;
  const QKeyEvent* event_ = nullptr;
};

}  // namespace

void press_focused_button_on_enter(QApplication& app) {
  app.installEventFilter(new EnterPressesButtons(&app));
}

}  // namespace tolva::kit

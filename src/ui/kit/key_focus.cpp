#include "ui/kit/key_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace tolva::kit {

namespace {

// Set on every tracked control; true while its focus came by the keyboard.
constexpr char kKeyFocus[] = "keyFocus";

bool is_modifier(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

// One filter on the application: it sees every press, and the focus
// events of the tracked controls.
class FocusWatch : public QObject {
 public:
  using QObject::QObject;

  bool key_last = false;

  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::ShortcutOverride:  // a key that a shortcut takes never arrives as a press
        if (!is_modifier(static_cast<QKeyEvent*>(e)->key())) key_last = true;
        break;
      case QEvent::KeyPress:
        if (!is_modifier(static_cast<QKeyEvent*>(e)->key())) {
          key_last = true;
          if (watched->isWidgetType()) key_on(static_cast<QWidget*>(watched));
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
        key_last = false;
        break;
      case QEvent::FocusIn:
        if (watched->isWidgetType())
          focus_in(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(e)->reason());
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void focus_in(QWidget* w, Qt::FocusReason reason) const {
    const QVariant now = w->property(kKeyFocus);
    if (!now.isValid()) return;  // not tracked
    bool key = key_last;
    switch (reason) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason:
        key = true;
        break;
      case Qt::MouseFocusReason:
        key = false;
        break;
      default:
        // Moved by the program, or back from a popup or another window: the
        // device of the press that led here. The widget repaints after this.
        break;
    }
    if (now.toBool() != key) w->setProperty(kKeyFocus, key);
  }
  // Keys on a control the mouse focused: the keyboard is in use, so the
  // frame shows where its keys go.
  static void key_on(QWidget* w) {
    const QVariant now = w->property(kKeyFocus);
    if (!now.isValid() || now.toBool() || !w->hasFocus()) return;
    w->setProperty(kKeyFocus, true);
    w->update();
  }
};

FocusWatch* watch() {
  // One per application object (a test program may make another).
  static QPointer<FocusWatch> instance;
  if (!instance && qApp) {
    instance = new FocusWatch(qApp);
    qApp->installEventFilter(instance);
  }
  return instance;
}

}  // namespace

void track_keyboard_focus(QWidget* control) {
  watch();
  if (!control->property(kKeyFocus).isValid()) control->setProperty(kKeyFocus, false);
}

bool keyboard_focus(const QWidget* control) { return control->property(kKeyFocus).toBool(); }

void drop_pointer_focus(QStyleOption& option, const QWidget* control) {
  const QVariant key = control->property(kKeyFocus);
  if (key.isValid() && !key.toBool()) option.state &= ~QStyle::State_HasFocus;
}

}  // namespace tolva::kit

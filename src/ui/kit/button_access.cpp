/*
 * ButtonAccessible presents a kit Button to screen readers, choosing its role from its menu and
 * checkable state, naming it by its accessible name or else its text without mnemonics, and
 * offering one action suited to its state. button_accessible is the factory make_kit_button
 * installs; it declines buttons is_popup_anchor reports, so those get no interface from it.
 */
#include "ui/kit/button_access.h"

#include <QAccessibleWidget>
#include <QMenu>

#include "ui/kit/access_event.h"
#include "ui/kit/button.h"
#include "ui/kit/described.h"
#include "ui/kit/popup_access.h"
#include "ui/kit/qt_glue.h"

namespace tolva::kit {

namespace {

class ButtonAccessible : public QAccessibleWidget {
 public:
  explicit ButtonAccessible(Button* b) : QAccessibleWidget(b, QAccessible::Button) {}

  QAccessible::Role role() const override {
    // A menu outweighs checkable; a checkable auto-exclusive button reads as a radio button.
    if (button()->menu()) return QAccessible::ButtonMenu;
    if (button()->isCheckable())
      return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    return QAccessible::Button;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      QString name = button()->accessibleName();
      // The drawn text has "&" doubled and may carry a mnemonic, so both are stripped before it
      // serves as the name.
      if (name.isEmpty()) name = without_mnemonics(button()->text());
      return name.isEmpty() ? QAccessibleWidget::text(t) : name;
    }
    if (t == QAccessible::Description)
      return described_beside(text(QAccessible::Name), own_description(button()));
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (button()->isCheckable()) {
      s.checkable = true;
      s.checked = button()->isChecked();
    }
    if (button()->isDown()) s.pressed = true;
    if (button()->isDefault()) s.defaultButton = true;
    if (button()->menu()) s.hasPopup = true;
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    // A disabled button offers none of its own actions, only the base class's.
    if (button()->isEnabled()) {
      if (button()->menu())
        names << showMenuAction();
      else
        names << (button()->isCheckable() ? toggleAction() : pressAction());
    }
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // Actions requested on a disabled button do nothing.
    if (!button()->isEnabled()) return;
    if (action == showMenuAction() && button()->menu())
      button()->showMenu();
    else if (action == pressAction() || action == toggleAction())
      button()->click();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  Button* button() const { return static_cast<Button*>(widget()); }
};

QAccessibleInterface* button_accessible(const QString&, QObject* object) {
  auto* b = qobject_cast<Button*>(object);
  // Anything not a Button, or a popup anchor, gets null here.
  if (!b || is_popup_anchor(b)) return nullptr;
  return new ButtonAccessible(b);
}

}  // namespace

void make_kit_button(QObject*) { install_access_factory(button_accessible); }

}  // namespace tolva::kit

/*
 * Marks widgets as popup anchors or anchored popups with boolean properties. An accessibility
 * factory installed by either marking function picks an interface from these marks. The anchor
 * reports its popup as expanded or collapsed and adds the open popup as its last child. The popup
 * names its parent widget as its accessible parent, so the tree agrees in both directions.
 */
#include "ui/kit/popup_access.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/kit/access_event.h"
#include "ui/kit/described.h"
#include "ui/kit/qt_glue.h"

namespace tolva::kit {

namespace {

constexpr char kAnchor[] = "popupAnchor";
constexpr char kPopup[] = "anchoredPopup";

// Returns the first visible child widget carrying the popup mark. A Popover is a child of its
// anchor, so it is found here.
QWidget* open_popup_of(const QWidget* anchor) {
  for (QObject* o : anchor->children()) {
    if (!o->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(o);
    if (w->isVisible() && w->property(kPopup).toBool()) return w;
  }
  return nullptr;
}

// A button's label without its mnemonic marks ("&&" stands for "&").
// What Qt's own interface of a button says, and the popup as a child.
class AnchorAccessible : public QAccessibleWidget {
 public:
  explicit AnchorAccessible(QAbstractButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description)
      return described_beside(text(QAccessible::Name), own_description(widget()));
    QString s = QAccessibleWidget::text(t);
    // When Qt gives no name, the button's text without mnemonics is used.
    if (t == QAccessible::Name && s.isEmpty()) s = without_mnemonics(button()->text());
    return s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = true;
    s.expanded = open_popup_of(widget()) != nullptr;
    // collapsed is always the opposite of expanded.
    s.collapsed = !s.expanded;
    if (button()->isDown()) s.pressed = true;
    if (button()->isCheckable()) {
      s.checkable = true;
      s.checked = button()->isChecked();
    }
    return s;
  }
  QStringList actionNames() const override {
    // The press action comes first, ahead of the base class's actions.
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction())
      button()->click();
    else
      QAccessibleWidget::doAction(action);
  }
  int childCount() const override {
    return QAccessibleWidget::childCount() + (open_popup_of(widget()) ? 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleWidget::childCount();
    // The popup takes the index just past the widget's own children. With two own children, index
    // 2 is the popup; any other index past them gives null.
    if (index < own) return QAccessibleWidget::child(index);
    QWidget* popup = open_popup_of(widget());
    return index == own && popup ? QAccessible::queryAccessibleInterface(popup) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QWidget* popup = open_popup_of(widget());
    // Returns the same index that child() gives the popup.
    if (popup && child && child->object() == popup) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

class PopupAccessible : public QAccessibleWidget {
 public:
  explicit PopupAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Grouping) {}

  QAccessibleInterface* parent() const override {
    // The popup's parent widget is its anchor, so screen readers find the popup under it.
    if (QWidget* anchor = widget()->parentWidget())
      return QAccessible::queryAccessibleInterface(anchor);
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    // An unnamed popup takes the anchor's name.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      if (QAccessibleInterface* anchor = parent()) s = anchor->text(QAccessible::Name);
    }
    return s;
  }
};

QAccessibleInterface* popup_accessible(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (w->property(kPopup).toBool()) return new PopupAccessible(w);
  // An anchor mark on a widget that is not a button gets no interface from this factory.
  if (w->property(kAnchor).toBool()) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return new AnchorAccessible(b);
  }
  return nullptr;
}

}  // namespace

void make_popup_anchor(QAbstractButton* anchor) {
  install_access_factory(popup_accessible);
  anchor->setProperty(kAnchor, true);
}

bool is_popup_anchor(const QWidget* w) { return w && w->property(kAnchor).toBool(); }

void make_anchored_popup(QWidget* popup) {
  install_access_factory(popup_accessible);
  popup->setProperty(kPopup, true);
}

}  // namespace tolva::kit

#pragma once
// A part of a widget that screen readers read as a child of its own (a
// table's cell, a chart's bar), though it is no widget: it has no QObject
// and no children, its parent is its widget (of type W), and it reads what
// the widget shows in its place now. What each part reads (its texts, role,
// state and place) is its own.
#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace tolva::kit {

template <class W>
class AccessiblePart : public QAccessibleInterface {
 public:
  explicit AccessiblePart(W* owner) : owner_(owner) {}

  // Valid while its widget lives; a part that can go with the widget's
  // content says so as well.
  bool isValid() const override { return owner_; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  W* owner() const { return owner_; }
  // `place`, in the widget's coordinates, on the screen; an empty place, or
  // a widget gone, gives an empty one.
  QRect on_screen(const QRect& place) const {
    if (!owner_ || place.isEmpty()) return {};
    return QRect(owner_->mapToGlobal(place.topLeft()), place.size());
  }

 private:
  QPointer<W> owner_;
};

}  // namespace tolva::kit

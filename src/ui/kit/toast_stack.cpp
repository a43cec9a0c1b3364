/*
 * Keeps a window's toasts in a fixed-size column and moves itself to the window's bottom right
 * corner. push first drops the oldest toasts until fewer than kMaxToasts remain. It then adds a
 * toast timed by its kind and routes its expired signal to remove. remove hides the stack once
 * empty and otherwise places it again. The filter on the window re-places the stack on resize or
 * layout requests while it is visible.
 */
#include "ui/kit/toast_stack.h"

#include <algorithm>

#include <QEvent>
#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

ToastStack::ToastStack(QWidget* window) : QWidget(window) {
  setObjectName("toasts");
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  // SetFixedSize makes the stack take the column's size hint, so adjustSize in place() follows the
  // toasts it holds.
  column_->setSizeConstraint(QLayout::SetFixedSize);
  window->installEventFilter(this);
  hide();
}

void ToastStack::set_duration_ms(int success_ms, int error_ms) {
  success_ms_ = success_ms;
  error_ms_ = error_ms;
}

Toast* ToastStack::push(ToastKind kind, const QString& message, const QString& path) {
  auto current = toasts();
  // With 4 shown, one removal leaves 3, and the new toast makes 4 again.
  while (static_cast<int>(current.size()) >= kMaxToasts) {
    remove(current.front());
    current.erase(current.begin());
  }
  auto* toast =
      new Toast(kind, message, kind == ToastKind::Error ? error_ms_ : success_ms_, this, path);
  connect(toast, &Toast::expired, this, &ToastStack::remove);
  column_->addWidget(toast);
  toast->show();
  show();
  place();
  return toast;
}

std::vector<Toast*> ToastStack::toasts() const {
  std::vector<Toast*> out;
  for (int i = 0; i < column_->count(); ++i) {
    if (auto* t = qobject_cast<Toast*>(column_->itemAt(i)->widget())) out.push_back(t);
  }
  return out;
}

void ToastStack::remove(Toast* toast) {
  column_->removeWidget(toast);
  retire(toast);  // may be inside the toast's own signal
  if (column_->count() == 0)
    hide();
  else
    place();
}

void ToastStack::place() {
  QWidget* w = parentWidget();
  if (!w) return;
  // The layout is activated first so the size used below already counts a toast just added or
  // removed.
  column_->activate();
  adjustSize();
  const int margin = rem(1);
  const int bottom = rem(2.5);  // clear of the status bar
  // A 800 px wide window with a 352 px stack gives x = 800 - 352 - 16 = 432; std::max pins the
  // stack to the left or top edge when the window is smaller.
  move(std::max(0, w->width() - width() - margin), std::max(0, w->height() - height() - bottom));
  raise();
}

bool ToastStack::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    // A hidden stack is not moved; push places it when it is shown again.
    if (isVisible()) place();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tolva::kit

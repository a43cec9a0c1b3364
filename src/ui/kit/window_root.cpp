/*
 * Keeps a stack of window-modal dialogs and a toast stack for a top-level window, and lets any
 * widget find them. of() climbs from a widget's window through parent windows to the first one
 * that owns a WindowRoot. From a dialog this reaches the main window, because open_dialog parents
 * each dialog to the topmost open one. The stack holds guarded pointers, erased on finished and
 * filtered to live, visible dialogs when read. The free push_notification and confirm find the
 * root from any widget and return null without one.
 */
#include "ui/kit/window_root.h"

#include <algorithm>

namespace tolva::kit {

WindowRoot::WindowRoot(QWidget* window) : QObject(window), window_(window) {
  setObjectName("window-root");
  toasts_ = new ToastStack(window);
}

WindowRoot* WindowRoot::of(const QWidget* w) {
  const QWidget* win = w ? w->window() : nullptr;
  while (win) {
    if (auto* root = win->findChild<WindowRoot*>(QString(), Qt::FindDirectChildrenOnly))
      return root;
    const QWidget* up = win->parentWidget();
    win = up ? up->window() : nullptr;
  }
  return nullptr;
}

void WindowRoot::open_dialog(Dialog* dialog) {
  QWidget* above = topmost();
  if (!above) above = window_;
  // setParent resets the window flags, so Qt::Dialog is added back to keep the dialog a separate
  // window over its parent rather than a child widget drawn inside it.
  dialog->setParent(above, dialog->windowFlags() | Qt::Dialog);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  stack_.push_back(dialog);
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), dialog), stack_.end());
  });
  dialog->open();
}

std::vector<Dialog*> WindowRoot::dialogs() const {
  std::vector<Dialog*> out;
  for (const auto& d : stack_)
    if (d && d->isVisible()) out.push_back(d);
  return out;
}

Dialog* WindowRoot::topmost() const {
  auto all = dialogs();
  return all.empty() ? nullptr : all.back();
}

void WindowRoot::close_topmost() {
  if (Dialog* d = topmost()) d->reject();
}

Toast* WindowRoot::push_notification(ToastKind kind, const QString& message, const QString& path) {
  return toasts_->push(kind, message, path);
}

Toast* push_notification(const QWidget* anywhere, ToastKind kind, const QString& message,
                         const QString& path) {
  WindowRoot* root = WindowRoot::of(anywhere);
  return root ? root->push_notification(kind, message, path) : nullptr;
}

Dialog* confirm(const QWidget* from, const QString& title, const QString& text,
                const QString& ok_text, bool danger, std::function<bool()> on_ok) {
  WindowRoot* root = WindowRoot::of(from);
  if (!root) return nullptr;
  auto* d = new Dialog();
  d->set_title(title);
  d->set_description(text);
  if (!ok_text.isEmpty()) d->set_ok_text(ok_text);
  d->set_danger(danger);
  d->on_ok(std::move(on_ok));
  root->open_dialog(d);
  return d;
}

}  // namespace tolva::kit

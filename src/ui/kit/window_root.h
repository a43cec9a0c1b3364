#pragma once
// The main window's root: dialogs stacked over the window, and its toasts.
#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "ui/kit/dialog.h"
#include "ui/kit/toast_stack.h"

namespace tolva::kit {

// Owned by the main window: opens dialogs stacked over it and shows its toasts.
// Element id "window-root".
class WindowRoot : public QObject {
  Q_OBJECT
 public:
  explicit WindowRoot(QWidget* window);

  // The root of the window that holds `w` (a dialog opened through a root
  // counts as part of its window); null when there is none.
  static WindowRoot* of(const QWidget* w);

  QWidget* window() const { return window_; }

  // Opens the dialog window-modal above the topmost open dialog (or the
  // window), with open(); it is deleted when it closes.
  void open_dialog(Dialog* dialog);
  // The open dialogs, bottom first.
  std::vector<Dialog*> dialogs() const;
  Dialog* topmost() const;
  // Closes the topmost dialog as Cancel would.
  void close_topmost();

  ToastStack* toasts() const { return toasts_; }
  // `path`: a file path the message names (see Toast).
  Toast* push_notification(ToastKind kind, const QString& message, const QString& path = {});

 private:
  QWidget* window_;
  ToastStack* toasts_;
  std::vector<QPointer<Dialog>> stack_;
};

// Shows a notification in the window that holds `anywhere`. Does nothing when
// that window has no root.
Toast* push_notification(const QWidget* anywhere, ToastKind kind, const QString& message,
                         const QString& path = {});

// A confirmation above the topmost dialog of the window holding `from`: OK in
// the danger style when `danger`. Returns the dialog (null without a root).
Dialog* confirm(const QWidget* from, const QString& title, const QString& text,
                const QString& ok_text, bool danger, std::function<bool()> on_ok);

}  // namespace tolva::kit

#pragma once
// Modal dialogs that stack over the main window, and transient notifications
// (toasts) inside it. The main window owns one WindowRoot that hosts both.
#include <functional>
#include <vector>

#include <QDialog>
#include <QFrame>
#include <QPointer>

#include "ui/kit/button.h"

class QLabel;
class QVBoxLayout;
class QHBoxLayout;
class QTimer;

namespace tolva::kit {

// A window-modal dialog: title, description, optional content, and OK with an
// optional Cancel. Open it with WindowRoot::open_dialog (never exec()).
// Element ids: "dialog-title", "dialog-description", "dialog-ok", "dialog-cancel".
//
// At most kMaxWidth wide. Title and description wrap; a run of text that
// cannot be broken and is wider than they are (a long name without spaces)
// is elided in its middle, and the whole text is the label's tooltip and
// accessible name.
class Dialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 512;

  explicit Dialog(QWidget* parent = nullptr);

  void set_title(const QString& title);
  void set_description(const QString& text);  // empty hides it
  // The content below the description (owned by the dialog; the old one is deleted).
  void set_content(QWidget* content);
  QWidget* content() const { return content_; }

  // OK's label (default: the kit's "Dialog.ok") and style (Primary, or Danger
  // for deletions).
  void set_ok_text(const QString& text);
  void set_ok_variant(Variant variant);
  void set_danger(bool danger) { set_ok_variant(danger ? Variant::Danger : Variant::Primary); }
  // Cancel's label (default: the kit's "Dialog.cancel"); hidden when show is false.
  void set_cancel_text(const QString& text);
  void set_show_cancel(bool show);

  // Runs on OK. Returning false keeps the dialog open (for example when the
  // handler opened a confirmation above it). Without a handler OK closes.
  void on_ok(std::function<bool()> handler) { on_ok_ = std::move(handler); }
  // Runs when the dialog closes without OK (Cancel, Escape, close_topmost).
  void on_cancel(std::function<void()> handler) { on_cancel_ = std::move(handler); }

  Button* ok_button() const { return ok_; }
  Button* cancel_button() const { return cancel_; }
  QLabel* title_label() const { return title_; }
  QLabel* description_label() const { return description_; }

  // As if the user pressed OK.
  void press_ok();

  void setVisible(bool visible) override;

 private:
  // Title and description as they fit the dialog's width.
  void fit_texts();

  QVBoxLayout* body_;
  QLabel* title_;
  QLabel* description_;
  QWidget* content_ = nullptr;
  Button* ok_;
  Button* cancel_;
  std::function<bool()> on_ok_;
  std::function<void()> on_cancel_;
  QString title_text_;
  QString description_text_;
};

enum class ToastKind { Error, Success };

// One notification: an icon, the message (plain text) and a close button.
// Element ids: "toast" (with property kind = "error" / "success"), "toast-text", "toast-close".
class Toast : public QFrame {
  Q_OBJECT
 public:
  Toast(ToastKind kind, const QString& message, int duration_ms, QWidget* parent);
  ToastKind kind() const { return kind_; }
  QString message() const;

 signals:
  void expired(Toast* toast);

 private:
  ToastKind kind_;
  QLabel* text_;
  QTimer* timer_;
};

// The toasts of one window: a column in its bottom right corner, newest last.
// Element id "toasts".
class ToastStack : public QWidget {
  Q_OBJECT
 public:
  explicit ToastStack(QWidget* window);
  Toast* push(ToastKind kind, const QString& message);
  std::vector<Toast*> toasts() const;
  // How long a toast stays (default 5000 ms; errors 8000 ms).
  void set_duration_ms(int success_ms, int error_ms);
  // At most this many are shown; the oldest go first.
  static constexpr int kMaxToasts = 4;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void remove(Toast* toast);
  void place();

  QVBoxLayout* column_;
  int success_ms_ = 5000;
  int error_ms_ = 8000;
};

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
  Toast* push_notification(ToastKind kind, const QString& message);

 private:
  QWidget* window_;
  ToastStack* toasts_;
  std::vector<QPointer<Dialog>> stack_;
};

// Shows a notification in the window that holds `anywhere`. Does nothing when
// that window has no root.
Toast* push_notification(const QWidget* anywhere, ToastKind kind, const QString& message);

// A confirmation above the topmost dialog of the window holding `from`: OK in
// the danger style when `danger`. Returns the dialog (null without a root).
Dialog* confirm(const QWidget* from, const QString& title, const QString& text,
                const QString& ok_text, bool danger, std::function<bool()> on_ok);

}  // namespace tolva::kit

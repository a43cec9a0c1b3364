#pragma once
// Transient notifications (toasts) and the stack of them in a window.
#include <vector>

#include <QFrame>
#include <QWidget>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace tolva::kit {

enum class ToastKind { Error, Success };

// One notification: an icon, the message (plain text) and a close button.
// Element ids: "toast" (with property kind = "error" / "success"), "toast-text", "toast-close".
// Screen readers speak it as it appears: a notification named by its message
// (announce.h).
// A message that names a file path (`path`, found in it as it stands) wraps
// that path only after a "/", and inside a name only where the name is wider
// than a line (wrappable_path); message() and the text's accessible name
// stay the plain message.
class Toast : public QFrame {
  Q_OBJECT
 public:
  Toast(ToastKind kind, const QString& message, int duration_ms, QWidget* parent,
        const QString& path = {});
  ToastKind kind() const { return kind_; }
  QString message() const { return message_; }

 signals:
  void expired(Toast* toast);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The path's breaks for the text's width.
  void fit_path();

  ToastKind kind_;
  QString message_;
  QString path_;
  QLabel* text_ = nullptr;
  QTimer* timer_;
};

// The toasts of one window: a column in its bottom right corner, newest last.
// Element id "toasts".
class ToastStack : public QWidget {
  Q_OBJECT
 public:
  explicit ToastStack(QWidget* window);
  Toast* push(ToastKind kind, const QString& message, const QString& path = {});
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

}  // namespace tolva::kit

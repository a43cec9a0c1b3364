#pragma once
// One transient notification (toast).
#include <QFrame>
#include <QWidget>

class QLabel;
class QTimer;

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

}  // namespace tolva::kit

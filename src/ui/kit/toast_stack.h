#pragma once
// The stack of toasts in a window.
#include <vector>

#include <QWidget>

#include "ui/kit/toast.h"

class QVBoxLayout;

namespace tolva::kit {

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

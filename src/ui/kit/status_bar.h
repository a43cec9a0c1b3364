#pragma once
// The status bar frame, which the shell fills.
#include <QFrame>

class QHBoxLayout;

namespace tolva::kit {

// The status bar frame: 0.75 rem text, 0.75 rem horizontal padding, a left
// part and a right part (each a horizontal layout).
class StatusBar : public QFrame {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);
  QHBoxLayout* left() const { return left_; }
  QHBoxLayout* right() const { return right_; }

 private:
  QHBoxLayout* left_;
  QHBoxLayout* right_;
};

}  // namespace tolva::kit

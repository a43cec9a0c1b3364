#pragma once
// The hour and minute fields of the date and time popup.
#include <QSpinBox>

namespace tolva {

// Two-digit spin box for hours and minutes; wraps around.
class TimeSpin : public QSpinBox {
  Q_OBJECT
 public:
  TimeSpin(int min, int max, bool pad, QWidget* parent = nullptr);

 protected:
  QString textFromValue(int value) const override;

 private:
  bool pad_;
};

}  // namespace tolva

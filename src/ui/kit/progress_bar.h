#pragma once
// A thin progress bar.
#include <QWidget>

namespace tolva::kit {

// A thin progress bar (0..100); marked as reached, it fills in the success colour.
class ProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  void set_value(double percent);
  double value() const { return value_; }
  void set_reached(bool reached);
  bool reached() const { return reached_; }
  QSize sizeHint() const override { return {120, 8}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double value_ = 0;
  bool reached_ = false;
};

}  // namespace tolva::kit

#pragma once
// A thin progress bar.
#include <QString>
#include <QWidget>

namespace tolva::kit {

// A thin progress bar (0..100); marked as reached, it fills in the success
// colour. Screen readers read it as a progress bar with its value, named by
// its text: the figure shown beside it.
class ProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  void set_value(double percent);
  double value() const { return value_; }
  void set_reached(bool reached);
  bool reached() const { return reached_; }
  // What it reads as, such as "5h 00 of 8h 00".
  void set_text(const QString& text);
  QString text() const { return text_; }
  QSize sizeHint() const override { return {120, 8}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double value_ = 0;
  bool reached_ = false;
  QString text_;
};

}  // namespace tolva::kit

#pragma once
// A plain widget that draws 1 px borders in the theme's border colour: the
// timer row's bottom edge, the dashboard column's left edge.
#include <QWidget>

namespace tolva::today {

class Edged : public QWidget {
  Q_OBJECT
 public:
  enum Edge { Left = 1, Bottom = 2 };
  Edged(int edges, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int edges_;
};

}  // namespace tolva::today

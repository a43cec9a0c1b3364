#pragma once
// A donut chart painted with QPainter in the theme's colours: a ring whose
// hole is 0.6 of its width. Tooltips are given as texts, so callers localise
// them.
#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

namespace tolva::kit {

struct Slice {
  double value = 0;
  QColor color;
  QString tooltip;
  friend bool operator==(const Slice&, const Slice&) = default;
};

class PieChart : public QWidget {
  Q_OBJECT
 public:
  explicit PieChart(QWidget* parent = nullptr);
  void set_slices(std::vector<Slice> slices);
  const std::vector<Slice>& slices() const { return slices_; }
  int slice_at(QPoint pos) const;
  QSize sizeHint() const override { return {150, 150}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  QRectF pie_rect() const;
  std::vector<Slice> slices_;
};

}  // namespace tolva::kit

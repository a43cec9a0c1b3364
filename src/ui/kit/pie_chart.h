#pragma once
// A pie (donut) chart painted with QPainter in the theme's colours.
// Tooltips are given as texts, so callers localise them.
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
  // Inner radius as a share of the outer one: 0 is a full pie (default 0.6).
  void set_hole(double ratio);
  int slice_at(QPoint pos) const;
  QSize sizeHint() const override { return {150, 150}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  QRectF pie_rect() const;
  std::vector<Slice> slices_;
  double hole_ = 0.6;
};

}  // namespace tolva::kit

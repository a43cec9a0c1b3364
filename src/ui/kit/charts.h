#pragma once
// Bar and pie (donut) charts painted with QPainter in the theme's colours.
// Labels and tooltips are given as texts, so callers localise them.
#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

namespace tolva::kit {

struct Bar {
  QString category;     // below the bar
  double value = 0;     // bar height, in the chart's unit
  QString value_label;  // drawn above the bar
  QString tooltip;      // shown while the bar is hovered
  friend bool operator==(const Bar&, const Bar&) = default;
};

class BarChart : public QWidget {
  Q_OBJECT
 public:
  explicit BarChart(QWidget* parent = nullptr);
  // Repaints only when the bars changed.
  void set_bars(std::vector<Bar> bars);
  const std::vector<Bar>& bars() const { return bars_; }
  // The bar under a point in widget coordinates, or -1.
  int bar_at(QPoint pos) const;
  QRectF bar_rect(int index) const;
  QSize sizeHint() const override { return {300, 170}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  std::vector<Bar> bars_;
};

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

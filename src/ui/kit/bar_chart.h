#pragma once
// A bar chart painted with QPainter in the theme's colours. Labels and
// tooltips are given as texts, so callers localise them. Screen readers read
// it as a chart (named by its accessible name) of its bars, each read as its
// category and its value label, with its tooltip as the description.
#include <vector>

#include <QString>
#include <QStringList>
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
  // The least value the full height stands for: bars far below it draw as
  // slivers instead of filling the chart alone (0, the default: the tallest
  // bar fills it). A bar above 0 is at least 1 px high.
  void set_scale_floor(double value);
  const std::vector<Bar>& bars() const { return bars_; }
  // The bar under a point in widget coordinates, or -1.
  int bar_at(QPoint pos) const;
  QRectF bar_rect(int index) const;
  // The column a bar stands in, with its value label and category.
  QRectF column_rect(int index) const;
  // The categories as drawn below the bars, cut with "…" only where the
  // chart is too narrow for all of them.
  QStringList shown_categories() const;
  QSize sizeHint() const override { return {300, 170}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  // The font of the value labels and categories.
  QFont label_font() const;
  // Where each category is drawn, and its text there.
  std::vector<std::pair<QRectF, QString>> category_layout() const;

  std::vector<Bar> bars_;
  double scale_floor_ = 0;
};

}  // namespace tolva::kit

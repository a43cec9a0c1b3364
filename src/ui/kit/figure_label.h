#pragma once
// A label whose digits all take the same width (tabular figures).
#include <optional>

#include <QColor>
#include <QLabel>

namespace tolva::kit {

// A single-line label whose digits all take the same advance (tabular
// figures). Qt 6.4 cannot switch on the "tnum" font feature, so the label
// paints each digit centred in a cell as wide as the widest digit; every
// other character keeps its own advance. Plain text only.
class FigureLabel : public QLabel {
  Q_OBJECT
 public:
  explicit FigureLabel(const QString& text = {}, QWidget* parent = nullptr);
  void set_tabular(bool on);
  bool tabular() const { return tabular_; }
  // At least `width` px wide, and wider whenever the text needs it: the
  // label keeps its place while a ticking time fits, and a long time is
  // never cut off. Makes the width fixed in layouts.
  void set_base_width(int width);
  // Paints in this colour rather than the style sheet's (none: the style
  // sheet's again). The style sheet would win over a palette set by hand.
  void set_color(std::optional<QColor> color);
  std::optional<QColor> color() const { return color_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The width the text takes with tabular digits, in the label's font.
  qreal text_width(const QString& text) const;
  // What is drawn: the text, elided when the label is narrower than it.
  QString shown_text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF text_area() const;

  bool tabular_ = true;
  int base_width_ = 0;
  std::optional<QColor> color_;
};

// Turns tabular figures on for the label and returns it.
FigureLabel* tabular_figures(FigureLabel* label);

}  // namespace tolva::kit

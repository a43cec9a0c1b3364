#pragma once
// A filled circle of a fixed size: the colour of a task, or, without one, a
// colour of the theme (the running entry's mark, a muted dot). It follows
// the theme as it changes and lets the mouse through to what lies under it.
// A task colour that stands out too little from the theme's background
// (white on the light theme, near-black on the dark one) gets a thin ring.
#include <cstdint>
#include <optional>

#include <QWidget>

#include "ui/kit/theme.h"

namespace tolva::kit {

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black
// on white), by their relative luminance (WCAG 2).
double contrast_ratio(const QColor& a, const QColor& b);

// Below this contrast with the background a graphic needs a visible edge
// (the WCAG figure for graphical objects).
inline constexpr double kLeastDotContrast = 3.0;

// The ring a dot of `fill` gets on `background`, none when it stands out on
// its own: the fill shaded towards `foreground`.
std::optional<QColor> dot_outline(const QColor& fill, const QColor& background,
                                  const QColor& foreground);

class ColorDot : public QWidget {
  Q_OBJECT
 public:
  // `size` px wide and high; without a colour it paints the muted foreground.
  explicit ColorDot(int size, QWidget* parent = nullptr);
  // A task colour (0xRRGGBB); none paints the fallback.
  void set_color(std::optional<uint32_t> rgb);
  std::optional<uint32_t> color() const { return color_; }
  // The theme's role painted without a colour, at `opacity` (0 … 1) of its own.
  void set_fallback(QColor Palette::*role, double opacity = 1.0);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::optional<uint32_t> color_;
  QColor Palette::*fallback_ = &Palette::muted_foreground;
  double fallback_opacity_ = 1.0;
};

}  // namespace tolva::kit

#pragma once
// A filled circle of a fixed size: the colour of a task, or, without one, a
// colour of the theme (the running entry's mark, a muted dot). It follows
// the theme as it changes and lets the mouse through to what lies under it.
#include <cstdint>
#include <optional>

#include <QWidget>

#include "ui/kit/theme.h"

namespace tolva::kit {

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

#pragma once
// A task's colour control: the dot button on its row and the popover with
// the 22 palette swatches.
#include <cstdint>
#include <vector>

#include <QAbstractButton>

#include "ui/kit/popover.h"

namespace tolva::kit {
class ColorDot;
}

namespace tolva::projects {

// The round button showing a task's colour (0.75 rem across); a click opens
// the picker. Screen readers find the open picker as its child
// (popup_access.h).
class DotButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit DotButton(QWidget* parent = nullptr);
  void set_color(uint32_t rgb);
  uint32_t color() const { return color_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  uint32_t color_ = 0;
  kit::ColorDot* dot_;
};

// One palette colour ("swatch-<colour>"): a 1.5 rem circle holding a 1 rem
// disc of the colour, ringed in the foreground colour when it is the task's
// (checked, for screen readers). Named by the colour's name.
class Swatch : public QAbstractButton {
  Q_OBJECT
 public:
  Swatch(uint32_t rgb, bool current, QWidget* parent = nullptr);
  uint32_t color() const { return color_; }
  bool current() const { return current_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  uint32_t color_;
  bool current_;
};

// The popover "colour-<task id>" under a dot: the palette in table order,
// wrapping in a 140 px wide block. It opens with the focus on the current
// colour (else the first); arrow keys, Home and End move in the grid, Enter
// and Space pick, Escape closes. A pick reports the colour and closes it;
// the popover deletes itself once closed.
class ColorPicker : public kit::Popover {
  Q_OBJECT
 public:
  ColorPicker(QWidget* anchor, int64_t task_id, uint32_t current);
  // Swatches to a row of the grid.
  static int columns();
  const std::vector<Swatch*>& swatches() const { return swatches_; }

 signals:
  void picked(int64_t task_id, uint32_t rgb);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int64_t task_id_;
  std::vector<Swatch*> swatches_;
};

}  // namespace tolva::projects

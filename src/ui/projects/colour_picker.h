#pragma once
// A task's colour control: the dot button on its row and the popover with
// the 22 palette swatches.
#include <cstdint>

#include <QAbstractButton>

#include "ui/kit/widgets.h"

namespace tolva::kit {
class ColorDot;
}

namespace tolva::projects {

// The round button showing a task's colour (0.75 rem across); a click opens
// the picker.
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
// disc of the colour, ringed in the foreground colour when it is the task's.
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
// wrapping in a 140 px wide block. A pick reports the colour and closes it;
// the popover deletes itself once closed.
class ColourPicker : public kit::Popover {
  Q_OBJECT
 public:
  ColourPicker(QWidget* anchor, int64_t task_id, uint32_t current);

 signals:
  void picked(int64_t task_id, uint32_t rgb);

 private:
  int64_t task_id_;
};

}  // namespace tolva::projects

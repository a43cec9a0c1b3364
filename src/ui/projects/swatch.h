#pragma once
// One colour of the colour picker.
#include <cstdint>

#include <QAbstractButton>
#include <QString>

#include "ui/kit/theme.h"

class QPainter;
class QRectF;

namespace tolva::projects {

// One palette colour ("swatch-<colour>"): a 1.5 rem circle holding a 1 rem
// disc of the colour, ringed in the foreground colour when it is the task's
// (checked, for screen readers). Named by the colour's name.
class Swatch : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kSize = kit::rem(1.5);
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

// "#rrggbb", as a swatch's tooltip shows its colour.
QString color_code(uint32_t rgb);
// What a screen reader hears for a colour: its name in the palette, in the
// current language, else its code.
QString color_name(uint32_t rgb);

// The keyboard's ring round a colour button (a swatch, a task's dot) of the
// bounds `r`.
void paint_round_focus_ring(QPainter& p, const QRectF& r);

}  // namespace tolva::projects

#pragma once
// The keyboard's focus ring on what a widget paints itself: in the theme's
// focus colour, the one the style sheet frames focused controls with.
#include <QRectF>

class QPainter;

namespace tolva::kit {

inline constexpr double kFocusRingWidth = 1.5;

// What the ring lies on: a plain surface, or a fill in the accent colour
// (a picked day), where it takes the accent's foreground.
enum class RingGround { Plain, Accent };

// A ring `width` wide whose outer edge is `edge`, with corners of `radius`
// there; a radius of half the smaller side or more rounds it into an ellipse.
// The painter's pen, brush and hints are left as they were.
void paint_focus_ring(QPainter& p, const QRectF& edge, double radius,
                      double width = kFocusRingWidth, RingGround ground = RingGround::Plain);

}  // namespace tolva::kit

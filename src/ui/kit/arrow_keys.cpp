/*
 * Maps an arrow, Home or End key to the choice it selects among `count`, mirroring Left and Right
 * for right-to-left text and wrapping past either end; a keypad arrow still counts, as only the
 * keypad modifier is let through.
 */
#include "ui/kit/arrow_keys.h"

#include <QKeyEvent>

namespace tolva::kit {

int arrow_target(const QKeyEvent& key, Qt::LayoutDirection direction, int at, int count,
                 bool home_end) {
  if (count < 1 || (key.modifiers() & ~Qt::KeypadModifier)) return -1;
  const int forward = direction == Qt::RightToLeft ? -1 : 1;
  int to = at;
  switch (key.key()) {
    case Qt::Key_Up:
      to = at - 1;
      break;
    case Qt::Key_Down:
      to = at + 1;
      break;
    case Qt::Key_Left:
      to = at - forward;
      break;
    case Qt::Key_Right:
      to = at + forward;
      break;
    case Qt::Key_Home:
      if (!home_end) return -1;
      to = 0;
      break;
    case Qt::Key_End:
      if (!home_end) return -1;
      to = count - 1;
      break;
    default:
      return -1;
  }
  // Wraps both ways: with count 4, Up from 0 gives (-1 % 4 + 4) % 4 = 3, and Down from 3 gives 0.
  return (to % count + count) % count;
}

}  // namespace tolva::kit

#pragma once
// The arrow keys among choices of which one is shown, where the keys move
// and choose at once (radio buttons, a tab list), as on the desktop: Up and
// Down step back and on, Left and Right as the text runs, round the ends;
// Home and End go to the first and the last where the choices take them.
#include <Qt>

class QKeyEvent;

namespace tolva::kit {

// The item `key` moves to from item `at` of `count`, Home and End included
// where `home_end`; -1 for any other key, or one pressed with a modifier.
int arrow_target(const QKeyEvent& key, Qt::LayoutDirection direction, int at, int count,
                 bool home_end);

}  // namespace tolva::kit

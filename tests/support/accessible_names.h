#pragma once
// What a screen reader hears: the controls the keyboard can reach that have
// no accessible name.
#include <QStringList>

class QWidget;

namespace tolva::test {

// Every visible control under `root` (itself included) that takes the focus
// with Tab (not through a focus proxy) and whose accessible name is empty or
// blank, as "id (Class)"; an empty list when every such control has a name.
QStringList unnamed_controls(const QWidget* root);

}  // namespace tolva::test

#pragma once
// What a screen reader hears: the controls the keyboard can reach that it
// cannot name, because they have no accessible name or because walking the
// accessibility tree never comes to them (a popup window Qt leaves out).
#include <QStringList>

class QWidget;

namespace tolva::test {

// Every visible control under `root` (itself and the open popups of its
// controls included) that takes the focus with Tab (not through a focus
// proxy), and every row of a visible list, that has an empty or blank
// accessible name, as "id (Class)" or "id row N"; or that walking the
// application's accessibility tree never reaches, as "id (Class) out of the
// tree". An empty list when a screen reader can name everything there.
QStringList unnamed_controls(const QWidget* root);

}  // namespace tolva::test

#pragma once
// Starting the UI kit: init() runs once, right after the QApplication exists.
class QApplication;

namespace tolva::kit {

// Sets the Fusion style and the application font size, installs the
// translator for Qt's own texts, makes Enter press the focused button, hooks the program's
// "toolkit." texts into the kit, and creates the theme (which starts watching the desktop's colour
// scheme). The theme is applied separately with Theme::instance().apply().
void init(QApplication& app);

}  // namespace tolva::kit

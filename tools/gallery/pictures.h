#pragma once
// What tolva-gallery draws, and how it writes a picture.
#include <QString>

class QPixmap;
class QWidget;

namespace tolva::gallery {

// Lets `ms` pass with the events running: popups open, focus frames draw.
void wait(int ms);

// Writes `w` as drawn, or the pixmap, to DIR/NAME.png and says so.
bool save(QWidget* w, const QString& dir, const QString& name);
bool save(const QPixmap& pixmap, const QString& dir, const QString& name);

// The kit's widgets, a shell-like frame with notifications and a dialog, and
// every icon, in the theme applied.
bool kit_pictures(const QString& dir, const QString& theme);

// The entry form in its states (add, its picker's popup on today and another
// day, an edit with an error, the delete confirmation, the running entry),
// in English and German, light and dark, on a database of its own in `dir`.
bool entry_form_pictures(const QString& dir, const QString& database_dir);

}  // namespace tolva::gallery

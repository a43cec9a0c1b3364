#pragma once
// Text styles of the kit: captions, the page title, a pixel font size, a
// file path inside wrapped text, and wrapped text whose words may be wider
// than its lines.
#include <QFont>

class QFontMetrics;
class QLabel;
class QWidget;
class QString;

namespace tolva::kit {

// Small muted text (0.75 rem).
QLabel* caption(const QString& text, QWidget* parent = nullptr);
// Makes a label small and muted, as caption() does.
void make_caption(QLabel* label);

// The large title at the head of a page ("page-title"), plain text.
QLabel* page_title(QWidget* parent);

// The font of the widget at `px` pixels and `weight`.
void set_pixel_font(QWidget* w, int px, int weight = QFont::Normal);

// `path` as wrapped text draws it: a line breaks only after a "/" (a zero
// width space follows each), never at a hyphen, a space or any other place
// inside a name (a word joiner stands at each such place, and spaces become
// no-break spaces), so no part of a name reads as the end of the path.
QString wrappable_path(const QString& path);
// The same for lines `line_width` wide in `metrics`, except that a name
// wider than a whole line (with the "/" that ends it) breaks inside itself:
// where lines break in text, and in a run still wider than a line between
// any two characters, so that all of it shows.
QString wrappable_path(const QString& path, const QFontMetrics& metrics, int line_width);

// `text` as wrapped text shows it whole in lines `line_width` wide: a word
// wider than a line breaks inside itself, between its characters, as a name
// in a path does; everything else breaks where text breaks.
QString breakable_text(const QString& text, const QFontMetrics& metrics, int line_width);
// Shows `text` in the wrapping `label` through breakable_text, again for each
// new width or font of the label; its accessible name is `text`. A file
// `path` found in `text` breaks as wrappable_path has it instead.
void set_breakable_text(QLabel* label, const QString& text, const QString& path = {});

}  // namespace tolva::kit

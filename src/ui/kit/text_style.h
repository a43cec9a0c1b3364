#pragma once
// Text styles of the kit: captions, the page title, a pixel font size.
#include <QFont>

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

}  // namespace tolva::kit

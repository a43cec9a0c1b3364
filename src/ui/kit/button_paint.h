#pragma once
// Painting of push buttons: icon and label apart by the kit's gap, and
// buttons that stand for a field.
#include <string_view>

class QPushButton;
class QString;
class QStyleOptionButton;

namespace tolva::kit {

// Gap between a button's icon and its label (Qt's own is 4 px, too tight).
inline constexpr int kIconGap = 8;
inline constexpr int kSmallIconGap = 6;

// Paints a push button whose icon and label stand `gap` px apart, the pair
// centred (or at the left when `left`); the frame comes from the style sheet,
// with the focus frame only for a focus the keyboard brought (key_focus.h).
// Buttons without icon or label are painted the ordinary way.
void paint_button(QPushButton* button, const QStyleOptionButton& option, int gap, bool left);

// The label as paint_button draws it: cut with "…" where the button is too
// narrow for its icon, the gap and the whole label (or, without an icon, for
// the label), never at its start.
QString painted_text(const QPushButton* button, const QStyleOptionButton& option, int gap);

// Paints a button that stands for a field (a select, a date): its frame
// without the inner focus rectangle (the border shows a focus the keyboard
// brought, as for paint_button), `text`
// elided at the left (muted when it is a placeholder) clear of the
// `reserved_right` px at the right, and the 14 px muted `icon` there.
void paint_field_box(QPushButton* box, const QStyleOptionButton& option, const QString& text,
                     bool placeholder, std::string_view icon, int reserved_right);

}  // namespace tolva::kit

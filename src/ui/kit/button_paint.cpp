/*
 * Drawing helpers for push-button-like widgets: paint_field_box draws a bevel, a left-aligned
 * elided text (muted while a placeholder) and a 14 px icon at the right; painted_text elides a
 * label to the room beside the icon; paint_button lets the style draw a button with only an icon
 * or only text, and otherwise lays out icon, gap and label itself. Each first passes its option
 * through drop_pointer_focus.
 */
#include "ui/kit/button_paint.h"

#include <algorithm>

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/kit/icons.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

void paint_field_box(QPushButton* box, const QStyleOptionButton& option, const QString& text,
                     bool placeholder, std::string_view icon, int reserved_right) {
  QStylePainter painter(box);
  QStyleOptionButton framed = option;
  drop_pointer_focus(framed, box);
  painter.drawControl(QStyle::CE_PushButtonBevel, framed);
  // Left padding of 0.75 rem, and reserved_right kept free for the icon on the right.
  const QRect inner = box->rect().adjusted(rem(0.75), 0, -reserved_right, 0);
  painter.setPen(placeholder ? kit::palette().muted_foreground
                             : box->palette().color(QPalette::ButtonText));
  const QString shown = box->fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
  painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
  // Fixed 14 px, 10 px in from the right edge and vertically centred.
  const QRect icon_rect(box->width() - 24, (box->height() - 14) / 2, 14, 14);
  kit::icon(icon, IconColor::Muted).paint(&painter, icon_rect);
}

QString painted_text(const QPushButton* button, const QStyleOptionButton& option, int gap) {
  if (option.text.isEmpty()) return option.text;
  const QRect area =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  // Room for text is the contents area less the icon and gap: 100 px wide with a 16 px icon and a
  // gap of 6 leaves 78.
  const int icon = option.icon.isNull() ? 0 : option.iconSize.width() + gap;
  const int room = std::max(0, area.width() - icon);
  // With TextShowMnemonic, "&&" is measured as one "&", as it is drawn.
  return button->fontMetrics().elidedText(option.text, Qt::ElideRight, room, Qt::TextShowMnemonic);
}

void paint_button(QPushButton* button, const QStyleOptionButton& given, int gap, bool left) {
  QStylePainter painter(button);
  QStyleOptionButton option = given;
  drop_pointer_focus(option, button);
  // Only icon or only text: the style centres it itself.
  if (option.icon.isNull() || option.text.isEmpty()) {
    // The border shows the focus; no second, inner focus rectangle after
    // keyboard use.
    option.state &= ~QStyle::State_KeyboardFocusChange;
    // Centred and too wide, the label would be cut at both ends.
    option.text = painted_text(button, option, gap);
    painter.drawControl(QStyle::CE_PushButton, option);
    return;
  }
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect area =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  const QSize icon_size = option.iconSize;
  const QFontMetrics fm = button->fontMetrics();
  const QString text = painted_text(button, option, gap);
  // Measured as drawn, with each "&&" shown as one "&".
  const int text_width = fm.horizontalAdvance(QString(text).replace(QStringLiteral("&&"), "&"));
  const int total = icon_size.width() + gap + text_width;
  // Centred as one group: area 100 px and total 60 start the icon 20 px in; left alignment starts
  // it at the edge.
  int x = left ? area.left() : area.left() + std::max(0, (area.width() - total) / 2);
  const bool enabled = option.state & QStyle::State_Enabled;
  // A disabled button draws its icon in the disabled mode.
  const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
  const QRect icon_rect(x, area.top() + (area.height() - icon_size.height()) / 2, icon_size.width(),
                        icon_size.height());
  option.icon.paint(&painter, icon_rect, Qt::AlignCenter, mode, QIcon::Off);
  x += icon_size.width() + gap;
  // The text takes the rest of the contents area, up to its right edge.
  const QRect text_rect(x, area.top(), area.right() - x + 1, area.height());
  button->style()->drawItemText(&painter, text_rect,
                                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                option.palette, enabled, text, button->foregroundRole());
}

}  // namespace tolva::kit

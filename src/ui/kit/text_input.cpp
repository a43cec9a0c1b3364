/*
 * A single-line input that reports Enter, Escape, focus and blur as its own signals. It shows a
 * shortened form of a stored text but gives the whole text back until the user changes it. It also
 * finds where a character is drawn, for the screen-reader object that the constructor registers
 * through make_kit_text_input.
 */
#include "ui/kit/text_input.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMetaMethod>
#include <QTextLayout>

#include "ui/kit/edit_menu.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_input_access.h"

namespace tolva::kit {

TextInput::TextInput(QWidget* parent) : QLineEdit(parent) { make_kit_text_input(this); }

QRect TextInput::character_rect(int offset) const {
  const QString shown = displayText();
  // Offsets outside the shown text, and every offset of an empty text, give a null rect.
  if (offset < 0 || offset >= shown.size()) return {};
  QTextLayout layout(shown, font());
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return {};
  // The caret's place tells the margins and the scroll offset.
  const QRect caret = cursorRect();
  // The layout starts at x 0, so the caret's real x minus the layout's x at the same position is
  // the margin plus scroll: a caret centred at 30 over a layout x of 24 moves every edge by 6.
  const qreal shift = caret.center().x() - line.cursorToX(cursorPosition());
  const qreal left = line.cursorToX(offset) + shift;
  const qreal right = line.cursorToX(offset + 1) + shift;
  // min and max keep the left edge before the right in right-to-left text; the minus 1 makes the
  // right edge inclusive.
  return QRect(QPoint(qRound(std::min(left, right)), caret.top()),
               QPoint(qRound(std::max(left, right)) - 1, caret.bottom()));
}

void TextInput::set_kept_text(std::string_view text) {
  kept_ = std::string(text);
  kept_shown_ = shown_text(text);
  setText(kept_shown_);
}

std::string TextInput::kept_text() const {
  const QString shown = text();
  // Typing back exactly what was shown also returns the whole stored text.
  if (shown == kept_shown_) return kept_;
  return to_std(shown);
}

void TextInput::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QLineEdit::keyPressEvent(e);  // keeps returnPressed working
    emit submitted(e->modifiers().testFlag(Qt::ControlModifier));
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape &&
      isSignalConnected(QMetaMethod::fromSignal(&TextInput::escape_pressed))) {
    emit escape_pressed();
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void TextInput::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  emit focused();
}

void TextInput::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A context menu or a popup taking focus is not leaving the field.
  if (e->reason() != Qt::PopupFocusReason) emit blurred();
}

void TextInput::clear_as_edit() {
  if (text().isEmpty()) return;
  selectAll();
  del();
}

void TextInput::contextMenuEvent(QContextMenuEvent* e) {
  const bool editable = !isReadOnly();
  // In password echo modes a selection counts as none, so Cut and Copy stay off.
  const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
  const bool empty = text().isEmpty();
  popup_edit_menu(this, e,
                  {.cut = editable && selected,
                   .copy = selected,
                   .paste = editable,
                   .select_all = !empty,
                   .clear = editable && !empty});
}

}  // namespace tolva::kit

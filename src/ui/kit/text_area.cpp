#include "ui/kit/text_area.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/kit/edit_menu.h"

namespace tolva::kit {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void TextArea::clear_as_edit() {
  QTextCursor c = textCursor();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  setTextCursor(c);
}

bool TextArea::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && (key->modifiers() & Qt::ControlModifier)) {
      // As in other text views: Ctrl+Tab leaves too.
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      focusNextPrevChild(!back);
      return true;
    }
  }
  return QPlainTextEdit::event(e);
}

void TextArea::contextMenuEvent(QContextMenuEvent* e) {
  const bool editable = !isReadOnly();
  const bool selected = textCursor().hasSelection();
  const bool empty = document()->isEmpty();
  popup_edit_menu(this, e,
                  {.cut = editable && selected,
                   .copy = selected,
                   .paste = editable && canPaste(),
                   .select_all = !empty,
                   .clear = editable && !empty});
}

}  // namespace tolva::kit

#include "ui/kit/text_area.h"

#include <QTextCursor>
#include <QTextDocument>

#include "ui/kit/edit_menu.h"

namespace tolva::kit {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

void TextArea::clear_as_edit() {
  QTextCursor c = textCursor();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  setTextCursor(c);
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

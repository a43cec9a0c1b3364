#include "ui/kit/text_area.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "ui/kit/edit_menu.h"
#include "ui/kit/page.h"

namespace tolva::kit {

namespace {

// Room kept beside the caret when the page scrolls to it.
constexpr int kCaretMargin = 4;

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void TextArea::clear_as_edit() {
  QTextCursor c = textCursor();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  setTextCursor(c);
}

void TextArea::keep_caret_in_view_of(QScrollArea* page) {
  if (page_) return;
  page_ = page;
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextArea::reveal_caret_soon);
  connect(this, &QPlainTextEdit::textChanged, this, &TextArea::reveal_caret_soon);
}

void TextArea::reveal_caret_soon() {
  if (!page_ || reveal_due_ || !hasFocus()) return;
  // Once the edit is done: the text area scrolls itself to the caret only
  // after the cursor has moved.
  reveal_due_ = true;
  QTimer::singleShot(0, this, [this] {
    reveal_due_ = false;
    reveal_caret();
  });
}

void TextArea::reveal_caret() {
  // Under a pressed button the page would move away from the release.
  if (!page_ || !hasFocus() || QApplication::mouseButtons() != Qt::NoButton) return;
  show_in_area(page_, viewport(), cursorRect(), kCaretMargin);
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
  const bool handled = QPlainTextEdit::event(e);
  if (e->type() == QEvent::FocusIn) reveal_caret_soon();
  return handled;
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

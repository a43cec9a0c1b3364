#include "ui/reports/note_edit.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/reports/note_text.h"

namespace tolva::reports {

namespace {

// Typing lets a piece grow to this length before it is cut again.
constexpr int kTidyLength = static_cast<int>(2 * kPieceLength);

// At the start of a piece that continues the block before it.
bool after_cut(const QTextCursor& c) {
  return c.atBlockStart() && c.block().blockNumber() > 0 && joint_before(c.block()) == Joint::None;
}

// At the end of a block that the next piece continues.
bool before_cut(const QTextCursor& c) {
  const QTextBlock next = c.block().next();
  return c.atBlockEnd() && next.isValid() && joint_before(next) == Joint::None;
}

}  // namespace

NoteEdit::NoteEdit(QWidget* parent) : kit::TextArea(parent) {
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
    touched_from_ = touched_from_ < 0 ? position : std::min(touched_from_, position);
    touched_to_ = std::max(touched_to_, position + added);
  });
  // Typed text never takes a separator's mark, so neither do the line feeds
  // typed after it.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (has_joint_mark(currentCharFormat()))
      setCurrentCharFormat(without_joint_mark(currentCharFormat()));
  });
}

QString NoteEdit::note() const { return note_text(*document()); }

void NoteEdit::set_note(QStringView text) {
  set_note_text(*document(), text);
  touched_from_ = touched_to_ = -1;
  setTextCursor(QTextCursor(document()));
}

void NoteEdit::replace_note(QStringView text) {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  insert_note_text(cursor, text);
  touched_from_ = touched_to_ = -1;
}

void NoteEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) {
    kit::TextArea::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::InsertLineSeparator)) {
    // A line separator would be kept in the note as such.
    QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    kit::TextArea::keyPressEvent(&enter);
    event->setAccepted(enter.isAccepted());
    tidy();
    return;
  }
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) {
    // A cut holds no character: Backspace and Delete take the one beyond it.
    const bool back = event->key() == Qt::Key_Backspace;
    const bool forward = event->key() == Qt::Key_Delete;
    bool moved = false;
    while (back && after_cut(cursor)) moved = cursor.movePosition(QTextCursor::PreviousCharacter);
    while (forward && before_cut(cursor)) moved = cursor.movePosition(QTextCursor::NextCharacter);
    if (moved) setTextCursor(cursor);
  }
  const int before = textCursor().position();
  kit::TextArea::keyPressEvent(event);
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    // What undo and redo bring back was tidy; an edit now would drop the redo.
    touched_from_ = touched_to_ = -1;
    return;
  }
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    // The arrows step over a cut as over nothing.
    QTextCursor moved = textCursor();
    const int step = moved.position() - before;
    const auto mode = (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor
                                                               : QTextCursor::MoveAnchor;
    if ((step == 1 && after_cut(moved)) || (step == -1 && before_cut(moved))) {
      moved.movePosition(step > 0 ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter,
                         mode);
      setTextCursor(moved);
    }
  }
  tidy();
}

void NoteEdit::inputMethodEvent(QInputMethodEvent* event) {
  kit::TextArea::inputMethodEvent(event);
  tidy();
}

QMimeData* NoteEdit::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData;
  data->setText(note_text(*document(), cursor.selectionStart(), cursor.selectionEnd()));
  return data;
}

void NoteEdit::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source || !source->hasText()) {
    kit::TextArea::insertFromMimeData(source);
    return;
  }
  QTextCursor cursor = textCursor();
  insert_note_text(cursor, source->text());
  setTextCursor(cursor);
  ensureCursorVisible();
  tidy();
}

void NoteEdit::tidy() {
  if (touched_from_ < 0) return;
  QTextDocument* doc = document();
  const int last = doc->characterCount() - 1;
  int position = doc->findBlock(std::min(touched_from_, last)).position();
  int end = std::min(touched_to_, last);
  touched_from_ = touched_to_ = -1;
  QTextCursor edit(doc);
  bool editing = false;
  auto begin_edit = [&] {
    if (!editing) edit.joinPreviousEditBlock();
    editing = true;
  };
  auto remove = [&](int at) {
    begin_edit();
    edit.setPosition(at);
    edit.setPosition(at + 1, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    --end;
  };
  // Up to the block after the touched ones, which an emptied piece may join.
  for (;;) {
    const QTextBlock block = doc->findBlock(position);
    if (!block.isValid() || block.position() > end + 1) break;
    const int length = block.length() - 1;
    const QTextBlock next = block.next();
    if (length == 0 && block.blockNumber() > 0 && joint_before(block) == Joint::None) {
      remove(block.position() - 1);  // the next block now starts at `position`
      continue;
    }
    if (length == 0 && next.isValid() && joint_before(next) == Joint::None) {
      remove(block.position());  // this block now holds the next one's text
      continue;
    }
    if (length > kTidyLength) {
      const QString text = block.text();
      const std::vector<NotePiece> pieces = note_pieces(text);
      begin_edit();
      // From the last cut back, so that the earlier positions stay.
      for (size_t i = pieces.size() - 1; i > 0; --i) {
        edit.setPosition(block.position() + static_cast<int>(pieces[i].from));
        edit.insertBlock(edit.blockFormat(), joint_format(Joint::None));
      }
      const int cuts = static_cast<int>(pieces.size()) - 1;
      end += cuts;
      position = block.position() + length + cuts + 1;
      continue;
    }
    position = block.position() + block.length();
  }
  if (editing) edit.endEditBlock();
}

}  // namespace tolva::reports

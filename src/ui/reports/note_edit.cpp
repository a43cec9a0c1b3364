#include "ui/reports/note_edit.h"

#include <algorithm>

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/kit/qt_glue.h"
#include "ui/reports/note_text.h"
#include "util/text.h"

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
  connect(document(), &QTextDocument::contentsChange, this, &NoteEdit::on_contents_change);
  // Typed text never takes a separator's mark, so neither do the line feeds
  // typed after it.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (has_joint_mark(currentCharFormat()))
      setCurrentCharFormat(without_joint_mark(currentCharFormat()));
  });
}

QString NoteEdit::note() const { return kept_ ? *kept_ : note_text(*document()); }

bool NoteEdit::holds(QStringView text) const {
  return kept_ ? *kept_ == text : note_equals(*document(), text);
}

bool NoteEdit::blank() const {
  if (kept_) return kept_blank_;
  if (!witness_known_) {
    const int at = first_non_blank(*document());
    witness_ = at < 0 ? QTextCursor() : QTextCursor(document());
    if (at >= 0) witness_.setPosition(at);
    witness_known_ = true;
  }
  return witness_.isNull();
}

void NoteEdit::on_contents_change(int position, int removed, int added) {
  touched_from_ = touched_from_ < 0 ? position : std::min(touched_from_, position);
  touched_to_ = std::max(touched_to_, position + added);
  if (!witness_known_) return;
  if (witness_.isNull()) {
    const int at = added > 0 ? first_non_blank(*document(), position, position + added) : -1;
    if (at >= 0) {
      witness_ = QTextCursor(document());
      witness_.setPosition(at);
    }
  } else if (removed > 0) {
    // The witness's character may have gone; what stands there now may do.
    const int at = witness_.position();
    if (first_non_blank(*document(), at, at + 1) < 0) witness_known_ = false;
  }
}

void NoteEdit::set_note(QStringView text) {
  kept_.reset();
  reason_ = ReadOnly::No;
  // Looked for once it is asked, not while the text goes in.
  witness_ = QTextCursor();
  witness_known_ = false;
  if (utf8_length(text) > kMostEditableBytes) {
    reason_ = ReadOnly::TooLong;
  } else if (!set_note_text(*document(), text)) {
    reason_ = ReadOnly::TooManyLines;
  }
  if (reason_ != ReadOnly::No) {
    set_shown_text(*document(), text);
    kept_ = text.toString();
    kept_blank_ = is_blank(to_std(*kept_));
  }
  setReadOnly(kept_.has_value());
  touched_from_ = touched_to_ = -1;
  setTextCursor(QTextCursor(document()));
}

void NoteEdit::replace_note(QStringView text) {
  if (kept_ || utf8_length(text) > kMostEditableBytes) {
    // What is shown is not the note, or the new text is one to read only:
    // nothing to take back to.
    set_note(text);
    return;
  }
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
  const QString text = source->text();
  QTextCursor cursor = textCursor();
  if (too_long_with(text, cursor)) {
    emit insert_refused();
    return;
  }
  insert_note_text(cursor, text);
  setTextCursor(cursor);
  ensureCursorVisible();
  tidy();
}

void NoteEdit::dropEvent(QDropEvent* event) {
  // Refused before the drop is taken: taken, a move would take the text
  // from where it was dragged (from the note itself, before the insert).
  const QMimeData* data = event->mimeData();
  if (!isReadOnly() && data && data->hasText() &&
      too_long_with(data->text(), QTextCursor(document()))) {
    QDragLeaveEvent leave;  // the drop's caret goes
    kit::TextArea::dragLeaveEvent(&leave);
    event->ignore();
    emit insert_refused();
    return;
  }
  kit::TextArea::dropEvent(event);
}

bool NoteEdit::too_long_with(QStringView text, const QTextCursor& cursor) const {
  const qsizetype added = utf8_length(text);
  // No code unit of the document stands for more than three bytes of the
  // note (a separator for CR LF at most): most pastes need no count.
  const qsizetype at_most = 3 * static_cast<qsizetype>(document()->characterCount());
  if (added + at_most <= kMostEditableBytes) return false;
  const qsizetype selected =
      utf8_length(note_text(*document(), cursor.selectionStart(), cursor.selectionEnd()));
  return utf8_length(note()) - selected + added > kMostEditableBytes;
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
      // The block's line separators are its line breaks.
      const std::vector<NotePiece> pieces =
          note_pieces(block.text(), kPieceLength, Joint::LineSeparator);
      const Joint in_block = in_block_joint(*doc);
      begin_edit();
      // From the last cut back, so that the earlier positions stay.
      int cuts = 0;
      for (size_t i = pieces.size() - 1; i > 0; --i) {
        const int at = block.position() + static_cast<int>(pieces[i].from);
        if (pieces[i].joint == Joint::LineSeparator) {
          // At a line break, the block separator takes the line separator's place.
          edit.setPosition(at - 1);
          edit.setPosition(at, QTextCursor::KeepAnchor);
          edit.removeSelectedText();
          edit.insertBlock(edit.blockFormat(), joint_format(in_block));
        } else {
          edit.setPosition(at);
          edit.insertBlock(edit.blockFormat(), joint_format(Joint::None));
          ++cuts;
        }
      }
      end += cuts;
      position = block.position() + length + cuts + 1;
      continue;
    }
    position = block.position() + block.length();
  }
  if (editing) edit.endEditBlock();
}

}  // namespace tolva::reports

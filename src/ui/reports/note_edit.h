#pragma once
// The text area of the week note. It holds the note as note_text.h puts it
// into the document, and keeps that form through typing, pasting, dropping
// and copying: what a paste or drop brings is cut into pieces as a load is,
// a block that typing makes too long is cut again, a copy gives the text
// without the cuts, and the cursor crosses a cut as if it were not there.
// Shift+Enter starts a new line as Enter does.
//
// A note too long to save as typing goes on, or one that would take too many
// blocks to edit at once (many lines that end in different ways), is shown
// to read only, and kept as it came. A paste or drop that would make the
// note too long is refused; such a drop is not taken, so that what was
// dragged to move stays where it was.
#include <cstdint>
#include <optional>

#include <QTextCursor>

#include "ui/kit/text_area.h"

namespace tolva::reports {

class NoteEdit : public kit::TextArea {
  Q_OBJECT
 public:
  explicit NoteEdit(QWidget* parent = nullptr);

  // The whole text, as the note stores it.
  QString note() const;
  // Whether the text area holds exactly `text`.
  bool holds(QStringView text) const;
  // Whether the text holds nothing but white space; on every keystroke, so
  // it looks at what changed rather than at the whole text.
  bool blank() const;
  // Replaces the whole text, with no undo step; the cursor goes to the start.
  // Editable again, unless the text is one to read only.
  void set_note(QStringView text);
  // Replaces the whole text as one edit that Undo takes back (with no undo
  // step when the text shown was one to read only).
  void replace_note(QStringView text);
  // Why a text is shown to read only.
  enum class ReadOnly : uint8_t { No, TooLong, TooManyLines };
  // The text is one to read only, kept as it came.
  bool read_only_note() const { return kept_.has_value(); }
  ReadOnly read_only_reason() const { return reason_; }

 signals:
  // A paste or drop was refused: the note would be too long to edit.
  void insert_refused();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // After an edit by the user: the blocks changed since the last tidy cut
  // again where too long, and emptied pieces merged, all in the edit's undo
  // step.
  void tidy();
  // Whether `text` in place of the cursor's selection makes the note too long.
  bool too_long_with(QStringView text, const QTextCursor& cursor) const;
  void on_contents_change(int position, int removed, int added);

  // The document positions changed since the last tidy; -1 for none.
  int touched_from_ = -1;
  int touched_to_ = -1;
  // A character that is not white space, which the edits carry along; null
  // while the text is blank. Looked for again only once the edits took it.
  mutable QTextCursor witness_;
  mutable bool witness_known_ = true;
  // The text of a note to read only, and whether it is blank.
  std::optional<QString> kept_;
  bool kept_blank_ = true;
  ReadOnly reason_ = ReadOnly::No;
};

}  // namespace tolva::reports

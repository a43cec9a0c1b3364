#pragma once
// The text area of the week note. It holds the note as note_text.h puts it
// into the document, and keeps that form through typing, pasting, dropping
// and copying: what a paste or drop brings is cut into pieces as a load is,
// a block that typing makes too long is cut again, a copy gives the text
// without the cuts, and the cursor crosses a cut as if it were not there.
// Shift+Enter starts a new line as Enter does.
#include "ui/kit/text_area.h"

namespace tolva::reports {

class NoteEdit : public kit::TextArea {
  Q_OBJECT
 public:
  explicit NoteEdit(QWidget* parent = nullptr);

  // The whole text, as the note stores it.
  QString note() const;
  // Replaces the whole text, with no undo step; the cursor goes to the start.
  void set_note(QStringView text);
  // Replaces the whole text as one edit that Undo takes back.
  void replace_note(QStringView text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // After an edit by the user: the blocks changed since the last tidy cut
  // again where too long, and emptied pieces merged, all in the edit's undo
  // step.
  void tidy();

  // The document positions changed since the last tidy; -1 for none.
  int touched_from_ = -1;
  int touched_to_ = -1;
};

}  // namespace tolva::reports

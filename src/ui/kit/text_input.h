#pragma once
// The kit's single-line text input.
#include <string>
#include <string_view>

#include <QLineEdit>

namespace tolva::kit {

// Single-line input whose context menu (Cut, Copy, Paste, Select All, Clear)
// uses the kit's texts. Besides QLineEdit's signals (use textEdited for the
// user's changes) it reports Enter, focus, blur and Escape.
class TextInput : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextInput(QWidget* parent = nullptr);
  // Clears the text as a user edit (emits textEdited, can be undone).
  void clear_as_edit();
  // Shows a stored text of any length: its first kShownChars characters
  // (util/text.h). While what is shown stays as it was set, kept_text()
  // gives the stored text back whole, so showing it never shortens it.
  void set_kept_text(std::string_view text);
  // The stored text while the shown one is unchanged, else what is shown.
  std::string kept_text() const;
  // Where the character at `offset` of the shown text is drawn, in the
  // input's coordinates; empty past the end.
  QRect character_rect(int offset) const;

 signals:
  // Enter or Return; `secondary` when Ctrl was held.
  void submitted(bool secondary);
  void focused();
  void blurred();
  // Escape. Consumed only while something is connected; otherwise it reaches
  // the parent (a dialog closes).
  void escape_pressed();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  std::string kept_;
  QString kept_shown_;  // what set_kept_text showed of kept_
};

}  // namespace tolva::kit

#pragma once
// The kit's multi-line text area.
#include <QPlainTextEdit>
#include <QPointer>

class QScrollArea;

namespace tolva::kit {

// Multi-line text area whose context menu (Cut, Copy, Paste, Select All,
// Clear) uses the kit's texts, as TextInput's does. It holds prose: Tab and
// Shift+Tab move the focus on and back as from every other control (Ctrl+Tab
// and Ctrl+Shift+Tab too); a tab character comes only by pasting.
class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);
  void clear_as_edit();

  // Keeps the caret inside the view of `page`, a scroll area the text area
  // stands in, while it has the focus: as the cursor moves and the text
  // changes, the page scrolls as far as the caret needs. The text area
  // scrolls inside itself, which alone leaves the caret out of sight when
  // the page shows only part of it. The wheel that scrolls the text inside
  // the box moves no caret, and the page stays.
  void keep_caret_in_view_of(QScrollArea* page);

 protected:
  bool event(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void reveal_caret_soon();
  void reveal_caret();

  QPointer<QScrollArea> page_;
  bool reveal_due_ = false;
};

}  // namespace tolva::kit

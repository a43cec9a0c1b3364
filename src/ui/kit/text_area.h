#pragma once
// The kit's multi-line text area.
#include <QPlainTextEdit>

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

 protected:
  bool event(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
};

}  // namespace tolva::kit

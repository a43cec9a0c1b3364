#pragma once
// The kit's multi-line text area.
#include <QPlainTextEdit>

namespace tolva::kit {

// Multi-line text area whose context menu (Cut, Copy, Paste, Select All,
// Clear) uses the kit's texts, as TextInput's does.
class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);
  void clear_as_edit();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
};

}  // namespace tolva::kit

#pragma once
// A window-modal dialog with a title, a description, content and OK / Cancel.
#include <functional>

#include <QDialog>

#include "ui/kit/button.h"

class QLabel;
class QVBoxLayout;

namespace tolva::kit {

// A window-modal dialog: title, description, optional content, and OK with an
// optional Cancel. Open it with WindowRoot::open_dialog (never exec()).
// Element ids: "dialog-title", "dialog-description", "dialog-ok", "dialog-cancel".
//
// At most kMaxWidth wide. Title and description wrap; a run of text that
// cannot be broken and is wider than they are (a long name without spaces)
// is elided in its middle, and the whole text is the label's tooltip and
// accessible name.
class Dialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 512;

  explicit Dialog(QWidget* parent = nullptr);

  void set_title(const QString& title);
  void set_description(const QString& text);  // empty hides it
  // The content below the description (owned by the dialog; the old one is deleted).
  void set_content(QWidget* content);
  QWidget* content() const { return content_; }

  // OK's label (default: the kit's "Dialog.ok") and style (Primary, or Danger
  // for deletions).
  void set_ok_text(const QString& text);
  void set_ok_variant(Variant variant);
  void set_danger(bool danger) { set_ok_variant(danger ? Variant::Danger : Variant::Primary); }
  // Cancel's label (default: the kit's "Dialog.cancel"); hidden when show is false.
  void set_cancel_text(const QString& text);
  void set_show_cancel(bool show);

  // Runs on OK. Returning false keeps the dialog open (for example when the
  // handler opened a confirmation above it). Without a handler OK closes.
  void on_ok(std::function<bool()> handler) { on_ok_ = std::move(handler); }
  // Runs when the dialog closes without OK (Cancel, Escape, close_topmost).
  void on_cancel(std::function<void()> handler) { on_cancel_ = std::move(handler); }

  Button* ok_button() const { return ok_; }
  Button* cancel_button() const { return cancel_; }
  QLabel* title_label() const { return title_; }

  // As if the user pressed OK.
  void press_ok();

  void setVisible(bool visible) override;

 private:
  // Title and description as they fit the dialog's width.
  void fit_texts();

  QVBoxLayout* body_;
  QLabel* title_;
  QLabel* description_;
  QWidget* content_ = nullptr;
  Button* ok_;
  Button* cancel_;
  std::function<bool()> on_ok_;
  std::function<void()> on_cancel_;
  QString title_text_;
  QString description_text_;
};

}  // namespace tolva::kit

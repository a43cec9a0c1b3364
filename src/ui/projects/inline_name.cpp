/*
 * Owns one name input that moves between list rows, and turns its submit, blur and Escape into
 * submit and cancel signals. open() sets the target and text and focuses the input at once if a
 * row hosts it; otherwise the focus waits for the next place() with a row. place() hands the input
 * from row to row, or back to its home widget, hidden.
 */
#include "ui/projects/inline_name.h"

#include "ui/kit/qt_glue.h"
#include "ui/projects/list_row.h"

namespace tolva::projects {

InlineName::InlineName(QWidget* home) : QObject(home), home_(home) {
  input_ = new kit::TextInput(home);
  input_->setObjectName("name-input");
  input_->setMinimumWidth(0);
  input_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  input_->hide();
  connect(input_, &kit::TextInput::submitted, this, [this](bool) {
    if (!moving_) emit submit(false);
  });
  connect(input_, &kit::TextInput::blurred, this, [this] {
    if (!moving_) emit submit(true);
  });
  connect(input_, &kit::TextInput::escape_pressed, this, [this] {
    if (!moving_) emit cancel();
  });
}

// Keeps a blur during destruction from emitting submit.
InlineName::~InlineName() { moving_ = true; }

void InlineName::open(const NameTarget& target, const QString& text, const QString& placeholder) {
  target_ = target;
  input_->setPlaceholderText(placeholder);
  // Qt reads a placeholder only as the description; it is all the label there is.
  input_->setAccessibleName(placeholder);
  input_->set_kept_text(to_std(text));  // a long name is not cut by showing it
  focus_pending_ = true;
  if (host_) {
    focus_pending_ = false;
    input_->setFocus(Qt::OtherFocusReason);
  }
}

void InlineName::place(ListRow* row) {
  if (row == host_ && (row || input_->isHidden())) {
    if (row && focus_pending_) {
      focus_pending_ = false;
      input_->setFocus(Qt::OtherFocusReason);
    }
    return;
  }
  const bool had_focus = input_->hasFocus();
  // Reparenting may blur the input; moving_ stops that blur from counting as a submit.
  moving_ = true;
  if (host_) host_->release_input(input_);
  host_ = row;
  if (row) {
    row->host_input(input_);
  } else {
    input_->hide();
    input_->setParent(home_);
  }
  moving_ = false;
  if (row && (had_focus || focus_pending_)) {
    focus_pending_ = false;
    input_->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace tolva::projects

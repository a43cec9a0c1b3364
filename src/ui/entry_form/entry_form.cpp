/*
 * Builds and runs the dialog for adding an entry or for editing or deleting an existing one.
 * open() creates the form and wraps it in a kit::Dialog whose own buttons are hidden, then shows
 * it through the window's root or as a window-modal dialog. build() lays out the description,
 * task, start and end rows, the error line and the buttons. save() resolves each picker against
 * the stored or first-shown instant, writes through save_entry_in_tracker and accepts the dialog;
 * a failure goes to the error line and keeps every value. done_ blocks a second save or delete
 * once one has succeeded, and the Tracker subscription only refreshes the running entry's elapsed
 * label.
 */
#include "ui/entry_form/entry_form.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "report/report.h"
#include "tracker/editing.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/kit/alert.h"
#include "ui/kit/announce.h"
#include "ui/kit/button.h"
#include "ui/kit/dialog.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_input.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"

namespace tolva {

namespace {

// Each picker's element id carries its own number.
QString next_picker_id() {
  // A function-local atomic, so ids stay distinct across every form built in the process: the
  // first picker gets date-picker-1, the next date-picker-2.
  static std::atomic<int> serial{0};
  return QStringLiteral("date-picker-%1").arg(++serial);
}

}  // namespace

EntryForm* EntryForm::open(Tracker& tracker, const std::optional<Entry>& entry, QWidget* window) {
  const QString title = tr_key(entry ? "entry.edit_title" : "entry.add_title");
  auto* form = new EntryForm(tracker, entry);
  auto* dialog = new kit::Dialog();
  dialog->set_title(title);
  // The form has buttons of its own.
  dialog->ok_button()->hide();
  dialog->cancel_button()->hide();
  dialog->set_content(form);
  dialog->setFixedWidth(420);
  // dialog_ is a QPointer, so the cancel handler, show_error and close_form see null once the
  // dialog is destroyed.
  form->dialog_ = dialog;
  // With a window root, the root opens the dialog. Otherwise the dialog is parented to window as a
  // window-modal dialog that deletes itself on close.
  if (kit::WindowRoot* root = kit::WindowRoot::of(window)) {
    root->open_dialog(dialog);
  } else {
    // Passing the existing flags plus Qt::Dialog keeps it a separate top-level window instead of a
    // child widget drawn inside window.
    dialog->setParent(window, dialog->windowFlags() | Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
  }
  // Focus moves only after the dialog is open, so typing starts in the description.
  form->description_->setFocus(Qt::OtherFocusReason);
  return form;
}

EntryForm::EntryForm(Tracker& tracker, std::optional<Entry> entry)
    : tracker_(tracker), entry_(std::move(entry)) {
  setObjectName("entry-form");
  // task_ starts as the entry's task, so a save that never touches the task picker keeps it. In
  // add mode it stays empty.
  if (entry_) task_ = entry_->task_id;
  build();
}

EntryForm::~EntryForm() = default;

void EntryForm::build() {
  // Values to show.
  std::string description;
  int64_t start = 0;
  std::optional<int64_t> end;
  Zone zone = tracker_.zone();
  if (entry_) {
    description = entry_->description;
    start = entry_->start_ts;
    end = entry_->end_ts;
  } else {
    // Add mode proposes the last hour. With now at 10:30:45, start is 09:30:45 and end is
    // 10:30:45, and the pickers show 09:30 and 10:30.
    const int64_t now = tracker_.now();
    end = now;
    start = now - 3600;
    // These truncated instants are what the pickers show. save passes them as the stored values,
    // so an untouched picker resolves to exactly them.
    initial_start_ = truncate_to_minute(start, zone);
    initial_end_ = truncate_to_minute(now, zone);
  }

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kit::rem(1));
  // Each row stacks a caption over its control, names the control for screen readers by that
  // caption and reparents it into the row. id, when given, becomes the row's object name.
  auto add_row = [&](const QString& label, QWidget* control, const char* id) {
    auto* row = new QWidget(this);
    if (id) row->setObjectName(id);
    auto* rows = new QVBoxLayout(row);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kit::rem(0.25));
    rows->addWidget(kit::caption(label, row));
    control->setAccessibleName(label);
    control->setParent(row);
    rows->addWidget(control);
    column->addWidget(row);
  };

  description_ = new kit::TextInput(this);
  description_->setObjectName("entry-description");
  description_->set_kept_text(description);
  description_->setPlaceholderText(tr_key("entry.describe"));
  // Enter, with or without a modifier; the buttons are never default, so
  // the dialog itself does nothing more with the key.
  connect(description_, &QLineEdit::returnPressed, this, &EntryForm::save);
  add_row(tr_key("entry.description"), description_, "entry-description-row");

  task_select_ = new_task_picker("common.no_task", this);
  // The current task_ both feeds the item list and is the selection.
  sync_task_picker(task_select_, task_items(tracker_.projects, tracker_.tasks, task_), task_);
  kit::SearchableSelect* select = choice_select(task_select_);
  // task_ changes only when a choice is confirmed (on_task_confirmed).
  connect(select, &kit::SearchableSelect::confirmed, this, &EntryForm::on_task_confirmed);
  add_row(tr_key("entry.task"), select, "entry-task");

  const ClockFormat clock = tracker_.settings.clock_format;
  const uint8_t week_start = tracker_.settings.week_start;
  const LocalDate today = tracker_.today_now();
  // Every picker shares the zone, clock format, week start and today's date read once above, and
  // starts out showing ts.
  auto make_picker = [&](int64_t ts) {
    DateTimePicker* picker = new_date_time_picker(clock, this, zone, week_start);
    picker->setObjectName(next_picker_id());
    picker->set_today(today);
    set_picker_from_timestamp(*picker, ts);
    return picker;
  };
  start_picker_ = make_picker(start);
  add_row(tr_key("entry.start"), start_picker_, "entry-start");

  // end is empty only when editing a running entry. Then there is no end picker, a label shows the
  // elapsed time, and save leaves end empty.
  if (end) {
    end_picker_ = make_picker(*end);
    add_row(tr_key("entry.end"), end_picker_, "entry-end");
  } else {
    running_ = new kit::FigureLabel(QString(), this);
    running_->setObjectName("entry-running");
    QFont f = running_->font();
    f.setPixelSize(kit::rem(0.875));
    running_->setFont(f);
    add_row(tr_key("entry.end"), running_, "entry-end");
    // Fills the label now rather than at the first Tracker notification.
    render();
  }

  error_line_ = new kit::Alert(kit::AlertKind::Error, "icons/circle-x.svg", QString(), this);
  error_line_->setObjectName("entry-error");
  // Hidden until show_error has something to say.
  error_line_->hide();
  column->addWidget(error_line_);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(kit::rem(0.5));
  save_ = new kit::Button("icons/check.svg", tr_key("entry.save"), kit::Variant::Primary, this);
  save_->setObjectName("save-entry");
  cancel_ = new kit::Button({}, tr_key("common.cancel"), kit::Variant::Ghost, this);
  cancel_->setObjectName("cancel-entry");
  buttons->addWidget(save_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  // Delete exists only in edit mode, since only a stored entry has an id.
  if (entry_) {
    delete_ =
        new kit::Button("icons/delete.svg", tr_key("common.delete"), kit::Variant::Ghost, this);
    delete_->setObjectName("delete-entry");
    buttons->addWidget(delete_);
    connect(delete_, &QPushButton::clicked, this, &EntryForm::ask_delete);
  }
  column->addSpacing(kit::rem(0.5));
  column->addLayout(buttons);

  connect(save_, &QPushButton::clicked, this, &EntryForm::save);
  // Cancel only rejects the dialog; nothing is written.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (dialog_) dialog_->reject();
  });

  // Only the running time follows the Tracker; the values shown are the
  // user's until they save.
  subscription_ = tracker_.observe([this] { render(); });
}

void EntryForm::render() {
  // Does nothing unless the form shows a running entry, so Tracker notifications in every other
  // mode are ignored.
  if (!running_ || !entry_) return;
  const std::string time = format_elapsed(entry_elapsed(*entry_, tracker_.now()));
  // Named by its caption like the pickers, the label reads its text as description.
  if (set_text_if_changed(running_, tr_key("entry.running", {{"time", time}})))
    running_->setAccessibleDescription(running_->text());
}

// Stores the confirmed choice as the task id that save will write.
void EntryForm::on_task_confirmed(const QVariant& value) { task_ = task_id_of(value); }

void EntryForm::save() {
  // Once a save or delete has gone through, more Enter presses or clicks are ignored while the
  // dialog closes.
  if (done_) return;
  const std::string description = description_->kept_text();
  // In edit mode the picker resolves against the entry's stored start, in add mode against the
  // first-shown start, so an untouched picker keeps that instant exactly.
  const Result<int64_t> start = resolve_picked_time(
      *start_picker_, entry_ ? std::optional<int64_t>(entry_->start_ts) : initial_start_);
  // The first failing step shows its error and returns; nothing after it runs and nothing is
  // written.
  if (!start) return show_error(start.error());
  std::optional<int64_t> end;
  if (end_picker_) {
    const Result<int64_t> picked =
        resolve_picked_time(*end_picker_, entry_ ? entry_->end_ts : initial_end_);
    if (!picked) return show_error(picked.error());
    end = *picked;
  }
  // entry_ tells save_entry_in_tracker whether this is an edit or an add. A store error is
  // formatted into text for the error line.
  const Result<void, StoreError> saved =
      save_entry_in_tracker(tracker_, description, entry_, *start, end, task_);
  if (!saved) return show_error(fmt_store_error(saved.error()));
  // Set before closing, so nothing reaches the Tracker twice while the dialog goes away.
  done_ = true;
  close_form();
}

void EntryForm::show_error(std::string text) {
  // Kept so the error() accessor can report the last failure.
  error_ = std::move(text);
  const QString shown = qs(*error_);
  // A new text speaks itself; the same failure once more is spoken again.
  if (error_line_->isVisible() && error_line_->text() == shown) kit::announce(error_line_);
  // set_text returns early on unchanged text, which is why a repeat is announced separately above.
  error_line_->set_text(shown);
  error_line_->show();
  // The width is fixed, so adjustSize only grows the height to fit the wrapped error line.
  if (dialog_) dialog_->adjustSize();
}

void EntryForm::close_form() {
  if (dialog_) dialog_->accept();
}

void EntryForm::ask_delete() {
  // Only a stored entry can be deleted, and not after a save or delete has already succeeded.
  if (!entry_ || done_) return;
  const int64_t id = entry_->id;
  // deleted_ and done_ are set only once the Tracker reports success. After a failure both stay
  // false and the form can be used again.
  kit::Dialog* ask = kit::confirm(
      this, tr_key("entry.delete_title"), tr_key("entry.delete_text"), tr_key("common.delete"),
      true, [this, id] {
        const Result<void, StoreError> result = tracker_.delete_entry(id);
        if (!result) {
          // The form stays; the failure goes to the main window.
          kit::push_notification(this, kit::ToastKind::Error, qs(fmt_store_error(result.error())));
          return true;
        }
        deleted_ = true;
        done_ = true;
        return true;
      });
  // Nothing else happens when no confirmation dialog was created.
  if (!ask) return;
  ask->set_cancel_text(tr_key("common.cancel"));
  // The confirmation closes first, then the form.
  connect(ask, &QDialog::accepted, this, [this] {
    // Only a successful delete closes the form; after a failed one the form stays open.
    if (deleted_) close_form();
  });
}

}  // namespace tolva

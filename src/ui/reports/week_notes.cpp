/*
 * Builds the notes block and carries its saves. Each edit restarts a debounced save. The focus
 * leaving the text, the session's data request, quit and destruction force a waiting save, and
 * every path ends in save(), which writes under the week last loaded. load() clears the waiting
 * state, then either marks the note unreadable or shows the stored text. The refresh_ helpers work
 * out the button, the placeholder and the read-only line from load_failed_ and the text area's
 * state, so each change calls them again.
 */
#include "ui/reports/week_notes.h"

#include <cstdio>

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSessionManager>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "tracker/reports_queries.h"
#include "ui/kit/alert.h"
#include "ui/kit/announce.h"
#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui/reports/note_edit.h"
#include "ui/reports/note_text.h"
#include "ui/reports/reports_model.h"

namespace tolva::reports {

WeekNotes::WeekNotes(Tracker& tracker, QWidget* parent)
    : QWidget(parent),
      tracker_(tracker),
      save_(this, kNotesSaveDelayMs, [this] { save_after_delay(); }) {
  setObjectName("notes-block");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kit::rem(0.5));

  auto* title_row = new QHBoxLayout();
  title_row->setContentsMargins(0, 0, 0, 0);
  title_ = new QLabel(this);
  title_->setObjectName("notes-title");
  title_->setTextFormat(Qt::PlainText);
  kit::set_style_role(title_, kit::StyleRole::CardTitle);
  title_row->addWidget(title_, 1, Qt::AlignVCenter);
  generate_ = new kit::Button("icons/rotate-cw.svg", QString(), kit::Variant::Ghost, this);
  generate_->setObjectName("regenerate-notes");
  generate_->set_size(kit::ButtonSize::Small);
  title_row->addWidget(generate_, 0, Qt::AlignVCenter);
  column->addLayout(title_row);

  // Lasting lines: heard once as the note is loaded, not each time the page
  // is shown again.
  unreadable_ = new kit::Alert(kit::AlertKind::Error, "icons/triangle-alert.svg", QString(), this,
                               kit::Speech::Once);
  unreadable_->setObjectName("notes-unreadable");
  unreadable_->hide();
  column->addWidget(unreadable_);
  read_only_ =
      new kit::Alert(kit::AlertKind::Info, "icons/info.svg", QString(), this, kit::Speech::Once);
  read_only_->setObjectName("notes-read-only");
  read_only_->hide();
  column->addWidget(read_only_);

  area_ = new NoteEdit(this);
  area_->setObjectName("notes");
  area_->setMinimumHeight(kit::rem(10));
  area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  column->addWidget(area_, 1);

  connect(area_, &QPlainTextEdit::textChanged, this, &WeekNotes::on_text_changed);
  connect(generate_, &QPushButton::clicked, this, &WeekNotes::generate_clicked);
  connect(area_, &NoteEdit::insert_refused, this, [this] {
    kit::push_notification(this, kit::ToastKind::Error, tr_key("reports.paste_too_long"));
  });
  // The filter sees the text area lose the focus, which saves a waiting edit at once.
  area_->installEventFilter(this);
  if (auto* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, &WeekNotes::flush_for_exit);
  }
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The session is ending: the window may not get to close before the end.
    connect(app, &QGuiApplication::commitDataRequest, this, &WeekNotes::save_waiting);
  }
  retranslate();
}

WeekNotes::~WeekNotes() {
  // No flush on the focus leaving while the window goes away.
  area_->removeEventFilter(this);
  // With the filter gone, a waiting edit gets one last save, and a failure goes to standard error.
  flush_for_exit();
}

void WeekNotes::retranslate() {
  title_->setText(tr_key("reports.notes"));
  area_->setAccessibleName(tr_key("reports.notes"));
  generate_->setToolTip(tr_key("reports.generate_tip"));
  refresh_placeholder();
  unreadable_->set_text(tr_key("reports.notes_unreadable"));
  refresh_read_only();
  refresh_button();
}

QString WeekNotes::text() const { return area_->note(); }

void WeekNotes::refresh_button() {
  // On every keystroke: the text is not read for it.
  const QString label = tr_key(generate_label_key_for_blank(area_->blank()));
  set_text_if_changed(generate_, label);
  // Off while the loaded note is unreadable, so no outline can replace it.
  generate_->setEnabled(!load_failed_);
}

void WeekNotes::refresh_placeholder() {
  // An unreadable note is not an empty one: no invitation to write.
  area_->setPlaceholderText(load_failed_ ? QString() : tr_key("reports.notes_placeholder"));
}

void WeekNotes::refresh_read_only() {
  // A note that could not be read is not typed over; one too hard to edit
  // says why.
  area_->setReadOnly(load_failed_ || area_->read_only_note());
  // Any reason other than too many lines reads as too long.
  const bool too_many_lines = area_->read_only_reason() == NoteEdit::ReadOnly::TooManyLines;
  read_only_->set_text(
      tr_key(too_many_lines ? "reports.notes_too_many_lines" : "reports.notes_too_long"));
  read_only_->setVisible(!load_failed_ && area_->read_only_note());
}

void WeekNotes::load(LocalDate week_start) {
  // A save still waiting belongs to the previous week; the caller flushed it.
  save_.stop();
  unsaved_ = false;
  week_start_ = week_start;
  auto loaded = load_week_notes(tracker_, week_start);
  if (!loaded) {
    load_failed_ = true;
    {
      // Blocked, so the clearing is no edit and starts no save; at this point the area may not be
      // read-only yet.
      const QSignalBlocker block(area_);
      area_->set_note(QString());
    }
    refresh_read_only();
    refresh_placeholder();
    // Each load is news: the line appears, or says it again.
    if (unreadable_->isVisibleTo(this))
      kit::announce(unreadable_);
    else
      unreadable_->show();
    refresh_button();
    show_error(loaded.error());
    return;
  }
  load_failed_ = false;
  refresh_placeholder();
  unreadable_->hide();
  const QString stored = qs(*loaded);
  // An unchanged note of the same week leaves the text area untouched.
  if (!area_->holds(stored)) {
    const QSignalBlocker block(area_);
    area_->set_note(stored);
  }
  // Read before refresh_read_only changes it, to tell a line that stays from one that appears.
  const bool was_read_only = read_only_->isVisibleTo(this);
  refresh_read_only();
  if (was_read_only) kit::announce(read_only_);  // else it appears, or is gone
  refresh_button();
}

Result<void, StoreError> WeekNotes::save() {
  save_.stop();
  // An unreadable note is never written over; the refusal leaves unsaved_ as it was.
  if (load_failed_) return make_err(StoreError::message("reports.notes_unreadable"));
  auto saved = save_week_note(tracker_, week_start_, to_std(text()));
  // A failure keeps the edit pending though the timer was stopped, so the next flush, focus-out or
  // close tries again.
  unsaved_ = !saved.ok();
  if (!unsaved_) emit this->saved();
  return saved;
}

void WeekNotes::save_after_delay() {
  auto saved = save();
  if (!saved) show_error(saved.error());
}

bool WeekNotes::save_waiting() {
  if (!pending()) return true;
  auto saved = save();
  if (!saved) show_error(saved.error());
  return saved.ok();
}

bool WeekNotes::flush() {
  if (!pending()) return true;
  // A focus-out save failed less than just_tried_ms_ ago (1000 ms by default), and there has been
  // no newer edit, since an edit would restart save_: false, with no second attempt and no second
  // notification. E.g. a click on a week button takes the focus, that save fails, and the flush
  // that follows gives false at once.
  if (!save_.pending() && tried_just_now()) return false;
  return save_waiting();
}

bool WeekNotes::tried_just_now() const {
  // Invalid until the first failed focus-out save; each later one restarts it.
  return failed_on_leaving_.isValid() && failed_on_leaving_.elapsed() < just_tried_ms_;
}

void WeekNotes::set_delays(int save_ms, int just_tried_ms) {
  save_.set_delay(save_ms);
  just_tried_ms_ = just_tried_ms;
}

int WeekNotes::save_delay() const { return save_.delay(); }

Result<void, StoreError> WeekNotes::save_before_close() {
  if (!pending()) return {};
  return save();
}

void WeekNotes::flush_for_exit() {
  if (!pending()) return;
  auto saved = save();
  if (!saved) give_up(saved.error());
}

void WeekNotes::give_up(const StoreError& error) {
  // Reported once: the release that follows a close or quit tries no more.
  save_.stop();
  unsaved_ = false;
  std::fprintf(stderr, "the notes couldn't be saved: %s\n", fmt_store_error(error).c_str());
  std::fflush(stderr);
}

void WeekNotes::replace_and_save(const std::string& text) {
  {
    const QSignalBlocker block(area_);
    // Blocked so the replacement starts no delayed save: the save below writes it at once.
    area_->replace_note(qs(text));
  }
  refresh_read_only();  // a line that appears is heard
  refresh_button();
  auto saved = save();
  if (!saved) show_error(saved.error());
}

void WeekNotes::on_text_changed() {
  refresh_button();
  // The button follows every change; a save is started only where the user can type.
  if (area_->isReadOnly()) return;
  save_.start();
}

void WeekNotes::show_error(const StoreError& error) {
  kit::push_notification(this, kit::ToastKind::Error, qs(fmt_store_error(error)));
}

bool WeekNotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::FocusOut) {
    // save_waiting already notified the failure; the timer lets a flush that soon follows skip a
    // second try.
    if (!save_waiting()) failed_on_leaving_.start();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tolva::reports

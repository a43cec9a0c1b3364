#pragma once
// The notes block of the Reports page: a title row with the button that fills
// the notes from the week's entries, and the text area of the shown week's
// note, which saves itself.
//
// A save waits 600 ms after the last edit; each newer edit replaces it. A
// waiting save is done at once when the text area loses the focus or the
// session manager asks for the data (failure: an error notification), and
// when the window closes, the application quits or the block is destroyed
// (failure: a line on standard error). The page flushes it before it shows
// another week. A save that failed leaves the edit waiting, so the next of
// these tries again; only a failure at close or quit gives it up. Every save
// writes under the week whose note was loaded, whatever the page shows by
// then.
//
// A note that cannot be read is never overwritten: the text area stays empty
// and read-only with a line saying so, generation is off, and every save of
// that week is refused until a later load succeeds. A note too long to save
// as typing goes on, or of too many lines that end in different ways to edit
// at once, is shown read-only, with a line saying which, and kept exactly;
// generating an outline replaces it. A paste that would make the note too
// long is refused with an error notification. Screen readers hear these
// lines once, when the note is loaded (or when an outline makes it
// read-only), not each time the page is shown again.
#include <string>

#include <QElapsedTimer>
#include <QWidget>

#include "clock/clock.h"
#include "store/store_error.h"
#include "tracker/tracker.h"
#include "ui/kit/page.h"
#include "util/result.h"

class QLabel;

namespace tolva::kit {
class Alert;
class Button;
}  // namespace tolva::kit

namespace tolva::reports {

class NoteEdit;

inline constexpr int kNotesSaveDelayMs = 600;
// A save that failed as the focus left the text counts as tried just now for
// this long.
inline constexpr int kNotesJustTriedMs = 1000;

class WeekNotes : public QWidget {
  Q_OBJECT
 public:
  // Notifications go to the window it is shown in; the page saves a waiting
  // edit when that window closes (flush_for_exit).
  WeekNotes(Tracker& tracker, QWidget* parent = nullptr);
  ~WeekNotes() override;

  // Shows the stored note of the week from `week_start`. A waiting save must
  // have been flushed first (it would be dropped). The text area is left as
  // it is when it already holds exactly the stored text.
  void load(LocalDate week_start);
  LocalDate week_start() const { return week_start_; }
  bool load_failed() const { return load_failed_; }

  // Whether an edit waits for its save: its delay has not passed yet, or
  // its save failed.
  bool pending() const { return save_.pending() || unsaved_; }
  // Drops the waiting save and writes the whole text as the week's note
  // (blank text deletes it). Refused while the week's note is unreadable.
  Result<void, StoreError> save();
  // Before another week is shown: a waiting save now, unless the focus
  // leaving the text tried it just now (as when the click that asks for the
  // week took the focus). A failure is shown as an error notification and
  // gives false. Nothing at all when nothing waits.
  bool flush();
  // A waiting save as the user asks the window to close; nothing when
  // nothing waits. A failure is no notification: the edit still waits, and
  // the page asks whether to close all the same.
  Result<void, StoreError> save_before_close();
  // A waiting save at close or quit; a failure goes to standard error, and
  // the edit is given up.
  void flush_for_exit();
  // The waiting edit given up, as the user closes the window all the same
  // after `error`; the line on standard error says so.
  void give_up(const StoreError& error);
  // The save as the focus left the text failed, just now.
  bool tried_just_now() const;
  // Puts `text` in place of the whole text (an edit that Undo takes back) and
  // saves at once; a failure is an error notification.
  void replace_and_save(const std::string& text);

  QString text() const;
  // Texts of the current language: title, button, tooltip, placeholder.
  void retranslate();

  NoteEdit* text_area() const { return area_; }

  // Shorter waits, for tests: the delay of a save after the last edit, and
  // how long a failed save on leaving counts as tried just now.
  void set_delays(int save_ms, int just_tried_ms);
  int save_delay() const;

 signals:
  void generate_clicked();
  // After every save that succeeded.
  void saved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_text_changed();
  void save_after_delay();
  // A waiting save now, whatever failed before; a failure is an error
  // notification, leaves the edit waiting and gives false.
  bool save_waiting();
  void refresh_button();
  void refresh_read_only();
  void refresh_placeholder();
  void show_error(const StoreError& error);

  Tracker& tracker_;
  LocalDate week_start_{};
  bool load_failed_ = false;
  bool unsaved_ = false;             // the last save of the shown text failed; it waits
  QElapsedTimer failed_on_leaving_;  // the focus left the text, and its save failed
  int just_tried_ms_ = kNotesJustTriedMs;
  QLabel* title_ = nullptr;
  kit::Button* generate_ = nullptr;
  kit::Alert* unreadable_ = nullptr;
  kit::Alert* read_only_ = nullptr;  // a note too hard to edit, shown as it is
  NoteEdit* area_ = nullptr;
  kit::Debouncer save_;
};

}  // namespace tolva::reports

/*
 * Tests the dialog for adding and editing time entries against a real tracker database. The
 * fixture opens the main window, sets the test clock to 20 seconds past a minute, and opens an
 * EntryForm for a new or existing entry. Each test drives the form with clicks, keys and picker
 * setters, then reads the entry table directly through newest() and entries() to check what was
 * stored. Failures are forced with SQL triggers that abort inserts or deletes. They are checked on
 * the form's error line, in toasts, and in the accessibility alerts heard.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "store/store_error.h"
#include "support/access_events.h"
#include "support/window_fixture.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/entry_form/entry_form.h"
#include "ui/kit/alert.h"
#include "ui/kit/button.h"
#include "ui/kit/dialog.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/toast.h"

namespace tolva::test {
namespace {

// Tuesday 2026-03-10 10:00:20 in Berlin: seconds past the minute, so that
// the form's truncation to the minute shows.
const int64_t kNowWithSeconds = kNow + 20;

// Fixture helpers read stored rows with plain SQL, so the checks do not depend on the tracker's
// own read paths.
class EntryFormTest : public WindowFixture<> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(open_window());
    // Set after the window opens; every form in these tests therefore sees a clock with 20 seconds
    // past the minute, which the shown times must drop.
    now = kNowWithSeconds;
  }

  // Waits until the dialog is exposed, so focus, clicks and key presses reach it; a null form is
  // reported but still returned.
  EntryForm* open(const std::optional<Entry>& entry) {
    EntryForm* form = EntryForm::open(*tracker, entry, window.get());
    EXPECT_NE(form, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form->dialog()));
    return form;
  }

  // The entry last added (the highest id).
  Entry newest() {
    Entry e;
    SQLite::Statement s(tracker->connection,
                        "SELECT id, description, task_id, start_ts, end_ts FROM entry "
                        "ORDER BY id DESC LIMIT 1");
    // With no rows, a default Entry is returned.
    if (!s.executeStep()) return e;
    e.id = s.getColumn(0).getInt64();
    e.description = s.getColumn(1).getString();
    // task_id and end_ts are nullable columns; NULL leaves the optional empty.
    if (!s.getColumn(2).isNull()) e.task_id = s.getColumn(2).getInt64();
    e.start_ts = s.getColumn(3).getInt64();
    if (!s.getColumn(4).isNull()) e.end_ts = s.getColumn(4).getInt64();
    return e;
  }

  // Reads the new row back, so the returned Entry carries the stored id and values that later
  // EXPECT_EQ(newest(), e) compares against to prove the row is unchanged.
  Entry add_ended(const std::string& description, int64_t start, int64_t end,
                  std::optional<int64_t> task = std::nullopt) {
    EXPECT_TRUE(tracker->add_entry(description, task, start, end).ok());
    return newest();
  }

  int64_t entries() { return scalar("SELECT COUNT(*) FROM entry"); }

  // Finds the row by object name, then the picker inside it; a missing row gives nullptr, which
  // the running-entry test relies on for "entry-end".
  static DateTimePicker* picker_in(EntryForm* form, const char* row) {
    QWidget* r = form->findChild<QWidget*>(row);
    return r ? r->findChild<DateTimePicker*>() : nullptr;
  }

  static kit::Button* button(EntryForm* form, const char* id) {
    return form->findChild<kit::Button*>(id);
  }

  // Returns empty while the alert is hidden, so a stale text in a hidden alert does not count as
  // an error.
  static QString error_text(EntryForm* form) {
    auto* line = form->findChild<kit::Alert*>("entry-error");
    return line && line->isVisible() ? line->text() : QString();
  }
};

TEST_F(EntryFormTest, AddModeOpensWithTheLastHourAndSavesItAtOnce) {
  EntryForm* form = open(std::nullopt);
  EXPECT_FALSE(form->edit_mode());
  EXPECT_EQ(form->dialog()->title_label()->text(), "Add time");
  EXPECT_EQ(form->dialog()->width(), 420);
  EXPECT_EQ(root->topmost(), form->dialog());
  EXPECT_EQ(form->dialog()->windowModality(), Qt::WindowModal);
  auto* description = form->findChild<QLineEdit*>("entry-description");
  ASSERT_NE(description, nullptr);
  EXPECT_TRUE(description->text().isEmpty());
  EXPECT_EQ(description->placeholderText(), "What did you work on?");
  auto* select = form->findChild<kit::SearchableSelect*>("select");
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->display_text(), "No task");
  EXPECT_FALSE(form->task());
  // Add mode has no delete button.
  EXPECT_EQ(button(form, "delete-entry"), nullptr);
  EXPECT_TRUE(form->findChild<QWidget*>("entry-error")->isHidden());
  for (const char* id : {"save-entry", "cancel-entry"}) {
    ASSERT_NE(button(form, id), nullptr) << id;
    // With autoDefault off, a button reacts to Enter only when it has focus, as the keyboard test
    // checks.
    EXPECT_FALSE(button(form, id)->autoDefault()) << id;
  }
  EXPECT_EQ(button(form, "save-entry")->variant(), kit::Variant::Primary);
  EXPECT_EQ(button(form, "cancel-entry")->variant(), kit::Variant::Ghost);

  DateTimePicker* start = picker_in(form, "entry-start");
  DateTimePicker* end = picker_in(form, "entry-end");
  ASSERT_TRUE(start && end);
  EXPECT_TRUE(start->objectName().startsWith("date-picker-"));
  EXPECT_NE(start->objectName(), end->objectName());
  // Now is 10:00:20; cut to the minute, that is the end 10:00, and the start is one hour earlier,
  // 09:00.
  EXPECT_EQ(start->display_text(), "2026/03/10 09:00");
  EXPECT_EQ(end->display_text(), "2026/03/10 10:00");

  // Saving untouched add-mode values stores exactly the shown minute times and closes the dialog,
  // leaving nothing topmost.
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(entries(), 1);
  const Entry saved = newest();
  EXPECT_EQ(saved.start_ts, berlin_ts(2026, 3, 10, 9, 0));
  EXPECT_EQ(saved.end_ts, berlin_ts(2026, 3, 10, 10, 0));
  EXPECT_EQ(saved.description, "");
  EXPECT_FALSE(saved.task_id);
  EXPECT_EQ(root->topmost(), nullptr);
}

TEST_F(EntryFormTest, AnImmediateSaveOnTheNightClocksGoBackKeepsTheHour) {
  // 02:30:20 on the second pass (CET); an hour earlier is 02:30:20 on the first.
  now = 1729992620;
  EntryForm* form = open(std::nullopt);
  EXPECT_EQ(picker_in(form, "entry-start")->display_text(), "2024/10/27 02:30");
  // Both pickers show 02:30 because the wall clock reads the same on both passes.
  EXPECT_EQ(picker_in(form, "entry-end")->display_text(), "2024/10/27 02:30");
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  const Entry saved = newest();
  // Start and end differ by 3600 seconds, and the end is the clock minus its 20 seconds, so the
  // untouched save kept the true hour rather than re-reading the ambiguous wall times.
  EXPECT_EQ(saved.start_ts, 1729989000);
  EXPECT_EQ(saved.end_ts, 1729992600);
}

TEST_F(EntryFormTest, EnterInTheDescriptionSavesOnce) {
  // Enter with no modifier, with Shift and with Control must each save.
  for (Qt::KeyboardModifiers mods :
       {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
        Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    SCOPED_TRACE(mods == Qt::ShiftModifier     ? "shift+enter"
                 : mods == Qt::ControlModifier ? "ctrl+enter"
                                               : "enter");
    const int64_t before = entries();
    EntryForm* form = open(std::nullopt);
    auto* description = form->findChild<QLineEdit*>("entry-description");
    EXPECT_TRUE(description->hasFocus());
    // Leading and trailing spaces are trimmed: "  Review  " is stored as "Review".
    QTest::keyClicks(description, "  Review  ");
    QTest::keyClick(description, Qt::Key_Return, mods);
    // A second Enter before the dialog is gone saves nothing more.
    QTest::keyClick(description, Qt::Key_Enter, mods);
    EXPECT_EQ(entries(), before + 1);
    EXPECT_EQ(newest().description, "Review");
    EXPECT_EQ(root->topmost(), nullptr);
    // The closed dialog is deleted later; flushing deferred deletes removes it before the next
    // loop opens a new form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(EntryFormTest, EnterInAPickersTimeFieldClosesItsPopupAndSavesNothing) {
  EntryForm* form = open(std::nullopt);
  DateTimePicker* start = picker_in(form, "entry-start");
  start->setFocus();
  // Return on the focused picker opens its popup.
  QTest::keyClick(start, Qt::Key_Return);
  ASSERT_TRUE(start->is_open());
  TimeSpin* minute = start->popup()->findChild<TimeSpin*>("date-picker-minute");
  minute->setFocus();
  QTest::keyClick(minute, Qt::Key_Up);
  // Up moved the minute from 09:00 to 09:01; Return in the time field only closes the popup, so
  // nothing is saved and the form stays topmost.
  QTest::keyClick(minute, Qt::Key_Return);
  EXPECT_FALSE(start->is_open());
  EXPECT_EQ(start->display_text(), "2026/03/10 09:01");
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(root->topmost(), form->dialog());
}

TEST_F(EntryFormTest, TheFirstErrorIsShownAndTheValuesStay) {
  const Entry e =
      add_ended("Write", berlin_ts(2026, 3, 10, 8, 0, 37), berlin_ts(2026, 3, 10, 9, 0));
  EntryForm* form = open(e);
  auto* description = form->findChild<QLineEdit*>("entry-description");
  description->setText("Write more");
  DateTimePicker* start = picker_in(form, "entry-start");
  DateTimePicker* end = picker_in(form, "entry-end");

  // The end moved before the start.
  end->set_date_time(ymd(2026, 3, 10), 7, 0);
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(error_text(form).toStdString(),
            fmt_store_error(StoreError::message("error.end_before_start")));
  EXPECT_EQ(root->topmost(), form->dialog());
  // A failed save leaves the typed values in place.
  EXPECT_EQ(description->text(), "Write more");
  EXPECT_EQ(end->display_text(), "2026/03/10 07:00");

  // Both in gaps: the start's error comes first; the end's once the start is valid.
  start->set_date_time(ymd(2024, 3, 31), 2, 30);
  end->set_date_time(ymd(2024, 3, 31), 2, 45);
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(error_text(form), "That time does not exist in your time zone");
  start->set_date_time(ymd(2024, 3, 31), 1, 30);
  // Once the start is valid, the cleared end yields its own error, showing the start is checked
  // before the end.
  end->clear();
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(error_text(form), "Pick a date and a time");
  end->set_date_time(ymd(2024, 3, 31), 2, 45);
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(error_text(form), "That time does not exist in your time zone");
  // None of the failed saves changed the stored row.
  EXPECT_EQ(newest(), e);

  // 03:00 exists: saved with the new description.
  end->set_date_time(ymd(2024, 3, 31), 3, 0);
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(root->topmost(), nullptr);
  const Entry saved = newest();
  EXPECT_EQ(saved.description, "Write more");
  EXPECT_EQ(saved.start_ts, berlin_ts(2024, 3, 31, 1, 30));
  EXPECT_EQ(saved.end_ts, 1711846800);
}

TEST_F(EntryFormTest, EveryErrorIsSpokenInTheLanguageShown) {
  apply_language(Language::De);
  AccessEvents heard;
  const Entry e =
      add_ended("Schreiben", berlin_ts(2026, 3, 10, 8, 0), berlin_ts(2026, 3, 10, 9, 0));
  // The trigger aborts every delete with the message 'bleibt', so deleting fails.
  tracker->connection.exec(
      "CREATE TRIGGER keep BEFORE DELETE ON entry BEGIN SELECT RAISE(ABORT, 'bleibt'); END");
  EntryForm* form = open(e);
  auto* line = form->findChild<kit::Alert*>("entry-error");
  ASSERT_NE(line, nullptr);
  // The German text must differ from the English one, so a match below proves the alert uses the
  // current language.
  const QString pick = tr_key("entry.pick_time");
  ASSERT_NE(pick, "Pick a date and a time");

  picker_in(form, "entry-start")->clear();
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  // alerts_of lists the announcements heard from that widget, in order.
  EXPECT_EQ(heard.alerts_of(line), QStringList{pick});
  // Saving again fails again, and says so again.
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(heard.alerts_of(line), (QStringList{pick, pick}));
  // Another failure while the line shows.
  picker_in(form, "entry-start")->set_date_time(ymd(2026, 3, 10), 8, 0);
  picker_in(form, "entry-end")->set_date_time(ymd(2026, 3, 10), 7, 0);
  // A different error while the line is already visible is announced too.
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  const QString before = qs(fmt_store_error(StoreError::message("error.end_before_start")));
  EXPECT_EQ(heard.alerts_of(line), (QStringList{pick, pick, before}));

  // A failed delete is told by the window's notification.
  QTest::mouseClick(button(form, "delete-entry"), Qt::LeftButton);
  // Delete opens a confirmation; its OK runs the failing delete, and settle lets the toast appear.
  QTest::mouseClick(root->topmost()->ok_button(), Qt::LeftButton);
  settle();
  const auto toasts = toast_widgets();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(heard.alerts_of(toasts.front()), QStringList{toasts.front()->message()});
  EXPECT_TRUE(toasts.front()->message().contains("bleibt"));
}

TEST_F(EntryFormTest, ADatabaseFailureWhileSavingGoesToTheErrorLine) {
  // Every insert aborts, so the raw database message must reach the error line while the dialog
  // stays open.
  tracker->connection.exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON entry BEGIN SELECT RAISE(ABORT, 'disk says no'); "
      "END");
  EntryForm* form = open(std::nullopt);
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_TRUE(error_text(form).contains("disk says no")) << error_text(form).toStdString();
  EXPECT_EQ(root->topmost(), form->dialog());
  EXPECT_EQ(entries(), 0);
}

TEST_F(EntryFormTest, AnUntouchedEditKeepsStartAndEndToTheSecond) {
  // The stored start has 37 seconds and the end 59; the pickers show whole minutes, yet an
  // untouched save keeps both to the second.
  const Entry e =
      add_ended("Plan", berlin_ts(2026, 3, 10, 9, 0, 37), berlin_ts(2026, 3, 10, 9, 45, 59));
  EntryForm* form = open(e);
  EXPECT_EQ(form->dialog()->title_label()->text(), "Edit entry");
  EXPECT_EQ(picker_in(form, "entry-start")->display_text(), "2026/03/10 09:00");
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_EQ(newest(), e);
}

TEST_F(EntryFormTest, TheRunningEntryCountsUpAndKeepsRunning) {
  ASSERT_TRUE(tracker->start_entry("Call", std::nullopt).ok());
  Entry running = *tracker->running;
  // 309 seconds is 5 minutes 9 seconds, shown as 0:05:09.
  now += 309;
  EntryForm* form = open(running);
  EXPECT_TRUE(form->edits_running_entry());
  // A running entry has no end picker; the elapsed-time line takes its place.
  EXPECT_EQ(picker_in(form, "entry-end"), nullptr);
  auto* line = form->findChild<kit::FigureLabel*>("entry-running");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "Running, 0:05:09 so far");
  EXPECT_EQ(line->font().pixelSize(), 14);
  now += 1;
  // One more second and a tick update the line to 0:05:10.
  tracker->tick();
  EXPECT_EQ(line->text(), "Running, 0:05:10 so far");
  ASSERT_NE(button(form, "delete-entry"), nullptr);

  form->findChild<QLineEdit*>("entry-description")->setText("Call with Ana");
  picker_in(form, "entry-start")->set_date_time(ymd(2026, 3, 10), 9, 30);
  // Saving changes the description and the start, but the entry keeps its id, stays running and
  // has no end.
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  ASSERT_TRUE(tracker->running);
  EXPECT_EQ(tracker->running->id, running.id);
  EXPECT_EQ(tracker->running->description, "Call with Ana");
  EXPECT_EQ(tracker->running->start_ts, berlin_ts(2026, 3, 10, 9, 30));
  EXPECT_FALSE(tracker->running->end_ts);
  EXPECT_EQ(entries(), 1);
}

// What a screen reader reads: each control's caption as its name, and what it
// shows as its description, kept current.
TEST_F(EntryFormTest, EveryControlReadsItsCaptionAndTheValueItShows) {
  auto read = [](QWidget* w, QAccessible::Text text) {
    QAccessibleInterface* face = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return face ? face->text(text) : QStringLiteral("<none>");
  };
  // add_project and add_task return an optional id, dereferenced here.
  const int64_t project = *tracker->add_project("Acme Website");
  const int64_t frontend = *tracker->add_task(project, "Frontend", 0x3366ff);
  const Entry e =
      add_ended("Mockups", berlin_ts(2026, 3, 9, 9), berlin_ts(2026, 3, 9, 11, 15), frontend);
  EntryForm* form = open(e);
  auto* select = form->findChild<kit::SearchableSelect*>("select");
  DateTimePicker* start = picker_in(form, "entry-start");
  DateTimePicker* end = picker_in(form, "entry-end");
  ASSERT_TRUE(select && start && end);
  EXPECT_EQ(read(select, QAccessible::Name), "Task");
  EXPECT_EQ(read(select, QAccessible::Description), "Acme Website \u203a Frontend");
  EXPECT_EQ(read(start, QAccessible::Name), "Start");
  EXPECT_EQ(read(start, QAccessible::Description), "2026/03/09 09:00");
  EXPECT_EQ(read(end, QAccessible::Name), "End");
  EXPECT_EQ(read(end, QAccessible::Description), "2026/03/09 11:15");
  // Changed, cleared, and in the calendar the picked day as its value, the
  // day the keys are on as its focused cell.
  end->set_date_time(ymd(2026, 3, 9), 12, 5);
  EXPECT_EQ(read(end, QAccessible::Description), "2026/03/09 12:05");
  start->clear();
  EXPECT_EQ(read(start, QAccessible::Description), "Pick a date");
  // Finding the empty QVariant selects the no-task item.
  select->set_selected(select->find_value(QVariant()));
  EXPECT_EQ(read(select, QAccessible::Description), "No task");
  end->open_popup();
  CalendarGrid* calendar = end->popup()->calendar();
  EXPECT_EQ(read(calendar, QAccessible::Name), "March 2026");
  EXPECT_EQ(read(calendar, QAccessible::Description), "2026/03/09");
  // Right moves the keyboard to the next day; the picked day, and so the description, stays the
  // same, while the focused cell names the next day.
  QTest::keyClick(calendar, Qt::Key_Right);
  EXPECT_EQ(read(calendar, QAccessible::Description), "2026/03/09");
  QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(calendar)->focusChild();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->text(QAccessible::Name), "2026/03/10");
  end->close_popup();
  // Closes the first form before the running entry's form opens.
  root->close_topmost();

  // The running entry's time: named by its caption, its text read with it.
  ASSERT_TRUE(tracker->start_entry("Call", std::nullopt).ok());
  const Entry running = *tracker->running;
  // 125 seconds is 2 minutes 5 seconds, shown as 0:02:05.
  now += 125;
  form = open(running);
  auto* line = form->findChild<kit::FigureLabel*>("entry-running");
  ASSERT_NE(line, nullptr);
  // The running line is named by the caption of the row it replaces.
  EXPECT_EQ(read(line, QAccessible::Name), "End");
  EXPECT_EQ(read(line, QAccessible::Description), "Running, 0:02:05 so far");
  now += 1;
  tracker->tick();
  EXPECT_EQ(read(line, QAccessible::Description), "Running, 0:02:06 so far");
}

TEST_F(EntryFormTest, AnArchivedTaskStaysListedAndNoTaskCanBeChosen) {
  const int64_t project = *tracker->add_project("Site");
  const int64_t design = *tracker->add_task(project, "Design", 0x3366ff);
  const Entry e = add_ended("Mockups", kNowWithSeconds - 7200, kNowWithSeconds - 3600, design);
  // The task is archived after the entry uses it, so the form must still list it.
  ASSERT_TRUE(tracker->update_task({design, project, "Design", 0x3366ff, true}).ok());

  EntryForm* form = open(e);
  auto* select = form->findChild<kit::SearchableSelect*>("select");
  // Shown with the "(archived)" suffix and still chosen, as task_items does for a wanted archived
  // task.
  EXPECT_EQ(select->display_text(), "Site › Design (archived)");
  EXPECT_EQ(form->task(), design);

  select->open_list();
  // "no task" leaves only the no-task item, so Return chooses it and saving clears the entry's
  // task.
  QTest::keyClicks(select->findChild<QLineEdit*>("select-search"), "no task");
  QTest::keyClick(select->findChild<QLineEdit*>("select-search"), Qt::Key_Return);
  EXPECT_FALSE(form->task());
  QTest::mouseClick(button(form, "save-entry"), Qt::LeftButton);
  EXPECT_FALSE(newest().task_id);
}

TEST_F(EntryFormTest, DeleteAsksAboveTheFormInTheDangerStyle) {
  const Entry e = add_ended("Old", kNowWithSeconds - 7200, kNowWithSeconds - 3600);
  EntryForm* form = open(e);
  kit::Button* del = button(form, "delete-entry");
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->variant(), kit::Variant::Ghost);
  // Delete is placed to the right of Cancel.
  EXPECT_GT(del->x(), button(form, "cancel-entry")->x());

  QTest::mouseClick(del, Qt::LeftButton);
  kit::Dialog* ask = root->topmost();
  ASSERT_NE(ask, form->dialog());
  EXPECT_EQ(ask->title_label()->text(), "Delete this entry?");
  EXPECT_EQ(ask->findChild<QLabel*>("dialog-description")->text(), "This cannot be undone.");
  EXPECT_EQ(ask->ok_button()->text(), "Delete");
  EXPECT_EQ(ask->ok_button()->variant(), kit::Variant::Danger);
  EXPECT_EQ(ask->cancel_button()->text(), "Cancel");
  // Cancelling the confirmation returns to the form and keeps the entry.
  QTest::mouseClick(ask->cancel_button(), Qt::LeftButton);
  EXPECT_EQ(root->topmost(), form->dialog());
  EXPECT_EQ(entries(), 1);

  QTest::mouseClick(del, Qt::LeftButton);
  ask = root->topmost();
  QTest::mouseClick(ask->ok_button(), Qt::LeftButton);
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(root->topmost(), nullptr);
  // A successful delete closes both dialogs and raises no toast.
  EXPECT_TRUE(toast_widgets().empty());
}

TEST_F(EntryFormTest, AFailedDeleteClosesOnlyTheConfirmationAndNotifiesTheWindow) {
  const Entry e = add_ended("Keep", kNowWithSeconds - 7200, kNowWithSeconds - 3600);
  // Every delete aborts with the message 'entry is kept'.
  tracker->connection.exec(
      "CREATE TRIGGER keep BEFORE DELETE ON entry BEGIN SELECT RAISE(ABORT, 'entry is kept'); END");
  EntryForm* form = open(e);
  QTest::mouseClick(button(form, "delete-entry"), Qt::LeftButton);
  QTest::mouseClick(root->topmost()->ok_button(), Qt::LeftButton);
  // Only the confirmation closes; the error goes to an error toast, not to the form's line.
  EXPECT_EQ(root->topmost(), form->dialog());
  EXPECT_TRUE(error_text(form).isEmpty());
  const auto toasts = toast_widgets();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts.front()->kind(), kit::ToastKind::Error);
  EXPECT_TRUE(toasts.front()->message().contains("entry is kept"));
  EXPECT_EQ(entries(), 1);
}

TEST_F(EntryFormTest, CancelSavesNothing) {
  const Entry e = add_ended("Same", kNowWithSeconds - 7200, kNowWithSeconds - 3600);
  EntryForm* form = open(e);
  QTest::keyClicks(form->findChild<QLineEdit*>("entry-description"), " changed");
  picker_in(form, "entry-start")->set_date_time(ymd(2026, 3, 9), 8, 0);
  QTest::mouseClick(button(form, "cancel-entry"), Qt::LeftButton);
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(newest(), e);

  form = open(std::nullopt);
  // Escape closes an add form without saving; the count stays at the 1 from the first entry.
  QTest::keyClick(form->dialog(), Qt::Key_Escape);
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(entries(), 1);
}

TEST_F(EntryFormTest, TheKeyboardReachesEveryControlAndEnterPressesTheFocusedButton) {
  const Entry e = add_ended("Old", kNowWithSeconds - 7200, kNowWithSeconds - 3600);
  EntryForm* form = open(e);
  // Tab walks the form from top to bottom, then wraps.
  std::vector<QString> order;
  QWidget* w = QApplication::focusWidget();
  // Takes up to eight Tab steps, enough to pass every control and wrap once.
  for (int i = 0; i < 8 && w; ++i) {
    order.push_back(w->objectName());
    QTest::keyClick(w, Qt::Key_Tab);
    w = QApplication::focusWidget();
  }
  const std::vector<QString> expected = {"entry-description", "select",           "date-picker",
                                         "date-picker",       "save-entry",       "cancel-entry",
                                         "delete-entry",      "entry-description"};
  ASSERT_EQ(order.size(), expected.size());
  // Compared by prefix because each picker's name starts with "date-picker-" and then differs.
  for (size_t i = 0; i < order.size(); ++i) EXPECT_TRUE(order[i].startsWith(expected[i])) << i;

  // In the calendar popup Enter on the month button turns the month and
  // leaves the popup open.
  DateTimePicker* start = picker_in(form, "entry-start");
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Down);
  ASSERT_TRUE(start->is_open());
  const LocalDate shown = start->popup()->calendar()->month();
  // Return on the next-month button turns the month; the popup stays open.
  QTest::keyClick(start->popup()->next_month(), Qt::Key_Return);
  EXPECT_TRUE(start->is_open());
  EXPECT_EQ(start->popup()->calendar()->month(), LocalDate{date::sys_days{shown} + date::days{31}});
  // Escape in the calendar closes only the popup; the form stays topmost.
  QTest::keyClick(start->popup()->calendar(), Qt::Key_Escape);
  EXPECT_FALSE(start->is_open());
  EXPECT_EQ(root->topmost(), form->dialog());

  kit::Button* del = button(form, "delete-entry");
  del->setFocus();
  // Enter on the focused delete button opens the confirmation.
  QTest::keyClick(del, Qt::Key_Return);
  ASSERT_NE(root->topmost(), form->dialog());
  root->close_topmost();
  EXPECT_EQ(root->topmost(), form->dialog());

  form->findChild<QLineEdit*>("entry-description")->setText("Renamed");
  kit::Button* save = button(form, "save-entry");
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Return);
  // The second key arrives after the dialog has closed and saves nothing more; the count stays at
  // 1.
  QTest::keyClick(save, Qt::Key_Enter);
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(newest().description, "Renamed");
  EXPECT_EQ(entries(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  form = open(std::nullopt);
  button(form, "cancel-entry")->setFocus();
  // Enter on the focused cancel button closes without saving.
  QTest::keyClick(button(form, "cancel-entry"), Qt::Key_Enter);
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(entries(), 1);
}
}  // namespace
}  // namespace tolva::test

namespace tolva::test {
namespace {

TEST_F(EntryFormTest, ALongDescriptionShowsItsStartAndASaveWithoutEditingKeepsItWhole) {
  std::string long_text = "Lorem";
  while (long_text.size() < 100'000) long_text += " ipsum dolor sit amet";
  const Entry e = add_ended(long_text, kNow - 7200, kNow - 3600);
  EntryForm* form = open(e);
  auto* description = form->findChild<QLineEdit*>("entry-description");
  EXPECT_TRUE(description->text().startsWith("Lorem ipsum"));
  // The field shows only a leading part, under 2,000 characters.
  EXPECT_LT(description->text().size(), 2000);
  // Saved with the description left as shown.
  QTest::keyClick(button(form, "save-entry"), Qt::Key_Space);
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(newest().description, long_text);
}

}  // namespace
}  // namespace tolva::test

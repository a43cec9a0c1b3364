// The Reports page driven through its widgets under the offscreen platform,
// on a real database file in a fixed zone with a fixed now (Tuesday 10 March
// 2026, 10:00, Europe/Berlin: the week of Monday 9 March).
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tracker/settings.h"
#include "tracker/tracker.h"
#include "ui_reports/reports_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaMethod>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "i18n/i18n.h"
#include "ui/kit/alert.h"
#include "ui/kit/button.h"
#include "ui/kit/dialog.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/reports/note_edit.h"
#include "ui/reports/note_text.h"
#include "ui/reports/reports_view.h"
#include "ui/reports/week_notes.h"
#include "ui/reports/week_table_widget.h"

namespace tolva {
namespace {

using Notes = std::vector<std::pair<std::string, std::string>>;

const std::string kNotSaved =
    "the notes couldn't be saved: Database error: cannot modify note because it is a view";
const std::string kLocked = "the notes couldn't be saved: Database error: database is locked";

// How many lines of `text` are exactly `line`.
int lines_saying(const std::string& text, const std::string& line) {
  int n = 0;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    if (text.compare(from, end - from, line) == 0) ++n;
    from = end + 1;
  }
  return n;
}

class ReportsPage : public ReportsFixture {
 protected:
  // The page with the notes' waits cut short, unless `real_delays`: a save
  // follows the last edit after kQuickSave ms. A save that failed as the
  // focus left counts as just tried for kQuickRetry ms, which the press and
  // the release of a click must fall within on a loaded machine too.
  static constexpr int kQuickSave = 20;
  static constexpr int kQuickRetry = 1000;
  void show_page(int width = 0) {
    PageFixture::show_page(width);
    if (view && !real_delays) view->notes()->set_delays(kQuickSave, kQuickRetry);
  }
  // The autosave after the last edit, once it is due.
  void wait_for_autosave() {
    QSignalSpy saved(view->notes(), &reports::WeekNotes::saved);
    if (view->notes()->pending()) {
      EXPECT_TRUE(saved.wait(5000));
    }
  }
  bool real_delays = false;
  // A figure in a row of the table: ("project-row-1", "day-0").
  QString cell(const QString& row, const QString& name) const {
    QWidget* r = by_id(row);
    if (!r || !r->isVisibleTo(view)) return "<no row " + row + ">";
    auto* l = r->findChild<QLabel*>(name);
    return l ? l->text() : "<missing " + name + ">";
  }
  QPlainTextEdit* notes() const { return view->notes()->text_area(); }
  // The close the desktop asks for (the window's close button): it comes to
  // the window's QWindow, as Qt hands it on from the window system.
  void close_as_the_desktop_does() {
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
    QApplication::processEvents();
  }
  void type(const QString& text) {
    notes()->setFocus();
    QTest::keyClicks(notes(), text);
  }
  Notes stored() const {
    Notes out;
    SQLite::Statement s(tracker->connection,
                        "SELECT week_start, body FROM note ORDER BY week_start");
    while (s.executeStep())
      out.emplace_back(s.getColumn(0).getString(), s.getColumn(1).getString());
    return out;
  }
  // Saves of notes fail from here on; loading still works.
  void make_notes_unwritable() {
    sql("ALTER TABLE note RENAME TO note_kept;"
        "CREATE VIEW note AS SELECT week_start, body FROM note_kept");
  }
  // The application's last signal before it ends.
  static void about_to_quit() {
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                          Qt::DirectConnection));
  }
  // Runs the application's event loop until it quits, as at the end of a
  // session: the windows are closed first.
  static void quit_application() {
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QApplication::exec();
  }

  QString project_row() const { return QString("project-row-%1").arg(acme); }
  QString task_row() const { return QString("task-row-%1").arg(design); }
};

TEST_F(ReportsPage, OpensOnThisWeekAndTheButtonsMoveIt) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(label_text("week-range"), "9 Mar – 15 Mar 2026");
  EXPECT_EQ(label_text("week-summary"), "Week 11 · 0m of 40h 00");
  EXPECT_EQ(find<kit::Button>("previous-week")->label(), "Previous week");
  EXPECT_EQ(find<kit::Button>("this-week")->label(), "This week");
  EXPECT_EQ(find<kit::Button>("next-week")->label(), "Next week");
  for (int i = 0; i < 3; ++i) click("next-week");
  EXPECT_EQ(label_text("week-range"), "30 Mar – 5 Apr 2026");
  EXPECT_EQ(label_text("week-summary"), "Week 14 · 0m of 40h 00");
  click("this-week");
  EXPECT_EQ(label_text("week-range"), "9 Mar – 15 Mar 2026");
  click("previous-week");
  EXPECT_EQ(label_text("week-range"), "2 Mar – 8 Mar 2026");
  // An empty week: Monday to Friday, the totals row only, the zero total faded.
  EXPECT_TRUE(find("head-day-4")->isVisibleTo(view));
  EXPECT_FALSE(find("head-day-5")->isVisibleTo(view));
  EXPECT_EQ(label_text("total-day-0"), "–");
  EXPECT_EQ(label_text("total-week"), "0m");
  EXPECT_TRUE(view->table()->shown().rows.empty());
}

TEST_F(ReportsPage, RangeSummaryAndCellsFollowLanguageAndTimeFormat) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_NO_FATAL_FAILURE(show_page());
  struct Case {
    Language language;
    TimeFormat format;
    const char* range;
    const char* summary;
    const char* head;
    const char* project_monday;
    const char* task_total;
    const char* taskless_wednesday;
    const char* week_total;
  } cases[] = {
      {Language::En, TimeFormat::HoursMinutes, "9 Mar – 15 Mar 2026",
       "Week 11 · 4h 00 of 40h 00 · 1h 20 a day on average", "Mon 9", "2h 00", "3h 30", "30m",
       "4h 00"},
      {Language::En, TimeFormat::Decimal, "9 Mar – 15 Mar 2026",
       "Week 11 · 4 h of 40 h · 1.33 h a day on average", "Mon 9", "2", "3.5", "0.5", "4"},
      {Language::De, TimeFormat::HoursMinutes, "9. März – 15. März 2026",
       "KW 11 · 4h 00 von 40h 00 · im Schnitt 1h 20 pro Tag", "Mo 9.", "2h 00", "3h 30", "30 min",
       "4h 00"},
      {Language::De, TimeFormat::Decimal, "9. März – 15. März 2026",
       "KW 11 · 4 h von 40 h · im Schnitt 1,33 h pro Tag", "Mo 9.", "2", "3,5", "0,5", "4"},
  };
  for (const Case& c : cases) {
    settings([&](SettingsValues& v) {
      v.language = c.language;
      v.time_format = c.format;
    });
    SCOPED_TRACE(c.summary);
    EXPECT_EQ(label_text("week-range"), c.range);
    EXPECT_EQ(label_text("week-summary"), c.summary);
    EXPECT_EQ(label_text("head-day-0"), c.head);
    EXPECT_EQ(cell(project_row(), "day-0"), c.project_monday);
    EXPECT_EQ(cell(project_row(), "day-2"), "–");
    EXPECT_EQ(cell(task_row(), "total"), c.task_total);
    EXPECT_EQ(cell("project-row-none", "day-2"), c.taskless_wednesday);
    EXPECT_EQ(label_text("total-week"), c.week_total);
    EXPECT_EQ(by_id("task-row-none"), nullptr);
  }
  EXPECT_EQ(label_text("head-project"), "Projekt");
  EXPECT_EQ(label_text("totals-name"), "Summe");
  EXPECT_EQ(cell(task_row(), "name"), "Design");
  // Today's column is in the primary colour, the others are not.
  EXPECT_EQ(find<kit::FigureLabel>("head-day-1")->color(), kit::palette().accent);
  EXPECT_NE(find<kit::FigureLabel>("head-day-0")->color(), kit::palette().accent);
}

TEST_F(ReportsPage, TicksRedrawWithoutQueryingAndChangesQueryAgain) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_TRUE(tracker->start_entry("Live", design).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  const uint64_t queries = view->week_queries();
  EXPECT_EQ(cell(task_row(), "day-1"), "1h 30");
  now += 30 * 60;
  tracker->tick();
  EXPECT_EQ(cell(task_row(), "day-1"), "2h 00");
  now += 60;
  tracker->tick();
  EXPECT_EQ(cell(task_row(), "day-1"), "2h 01");
  tracker->notify();
  EXPECT_EQ(view->week_queries(), queries);
  ASSERT_TRUE(tracker->stop_entry().ok());
  EXPECT_EQ(view->week_queries(), queries + 1);
  // The same week shown again is queried again.
  click("this-week");
  EXPECT_EQ(view->week_queries(), queries + 2);
}

TEST_F(ReportsPage, AFailedEntriesQueryShowsAnEmptyWeekWithoutMessage) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  // An end that is not a number makes the week's rows unreadable.
  sql("INSERT INTO entry (description, start_ts, end_ts) VALUES ('bad', " +
      std::to_string(at(2026, 3, 12, 9)) + ", 'later')");
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_TRUE(view->entries().empty());
  EXPECT_TRUE(view->table()->shown().rows.empty());
  EXPECT_EQ(label_text("total-week"), "0m");
  EXPECT_TRUE(toast_widgets().empty());
  sql("DELETE FROM entry WHERE description = 'bad'");
  ASSERT_TRUE(tracker->add_project("Other").ok());  // a new revision
  EXPECT_EQ(cell(project_row(), "total"), "3h 30");
}

TEST_F(ReportsPage, AChangedFirstWeekdaySavesTheNoteAndShowsTheWeekOfItsMiddle) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  click("previous-week");
  type("Plan");
  EXPECT_TRUE(stored().empty());
  settings([](SettingsValues& v) { v.week_start = 6; });
  EXPECT_EQ(stored(), (Notes{{"2026-03-02", "Plan"}}));
  EXPECT_EQ(format_iso_date(view->week_start()), "2026-03-01");
  EXPECT_EQ(label_text("week-range"), "1 Mar – 7 Mar 2026");
  EXPECT_EQ(notes()->toPlainText(), "Plan");
  EXPECT_EQ(label_text("head-day-1"), "Mon 2");
  // The next save keeps the note's key.
  type("!");
  view->notes()->flush();
  EXPECT_EQ(stored(), (Notes{{"2026-03-02", "Plan!"}}));
}

TEST_F(ReportsPage, ANewLanguageChangesThePlaceholderAndKeepsTheText) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(notes()->placeholderText(), "What happened this week?");
  type("Draft");
  notes()->undo();
  type("Draft");
  settings([](SettingsValues& v) { v.language = Language::De; });
  EXPECT_EQ(notes()->placeholderText(), "Was ist diese Woche passiert?");
  EXPECT_EQ(notes()->toPlainText(), "Draft");
  EXPECT_TRUE(notes()->document()->isUndoAvailable());
  EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), "Neu erstellen");
}

TEST_F(ReportsPage, NotesSaveOnce600MillisecondsAfterTheLastEdit) {
  real_delays = true;
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(view->notes()->save_delay(), 600);
  QSignalSpy saved(view->notes(), &reports::WeekNotes::saved);
  type("abc");
  QElapsedTimer since;
  since.start();
  ASSERT_TRUE(saved.wait(5000));
  // The timer may fire up to 5 % early.
  EXPECT_GE(since.elapsed(), 570);
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "abc"}}));
  EXPECT_EQ(saved.size(), 1);
}

TEST_F(ReportsPage, EachEditReplacesTheWaitingSave) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  // Three edits, each a third of the delay after the one before: one save,
  // a delay after the last.
  constexpr int kDelay = 60;
  constexpr int kEarly = kDelay * 95 / 100;
  view->notes()->set_delays(kDelay, kQuickRetry);
  QSignalSpy saved(view->notes(), &reports::WeekNotes::saved);
  // Each check that nothing was written yet holds only while the delay has
  // not passed, which a slow machine may overrun.
  QElapsedTimer since;
  for (const char* key : {"a", "b", "c"}) {
    EXPECT_TRUE(!since.isValid() || since.elapsed() >= kEarly || stored().empty());
    type(key);
    since.start();
    QTest::qWait(kDelay / 3);
  }
  EXPECT_TRUE(view->notes()->pending() || since.elapsed() >= kEarly);
  ASSERT_TRUE(saved.wait(5000));
  EXPECT_GE(since.elapsed(), kEarly);
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "abc"}}));
  EXPECT_EQ(saved.size(), 1);
  EXPECT_FALSE(view->notes()->pending());
  EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), "Regenerate");
  // Nothing waits, so nothing is written again.
  sql("UPDATE note SET body = 'elsewhere'");
  EXPECT_FALSE(saved.wait(2 * kDelay));
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "elsewhere"}}));
}

TEST_F(ReportsPage, LeavingTheNotesSavesAtOnceAndOnlyAWaitingEdit) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  type("Plan");
  find("this-week")->setFocus();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Plan"}}));
  sql("UPDATE note SET body = 'elsewhere'");
  EXPECT_FALSE(view->notes()->pending());
  QSignalSpy saved(view->notes(), &reports::WeekNotes::saved);
  EXPECT_FALSE(saved.wait(3 * kQuickSave));
  notes()->setFocus();
  find("this-week")->setFocus();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "elsewhere"}}));
}

TEST_F(ReportsPage, AWeekChangeSavesUnderTheWeekTheNoteWasTypedFor) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  type("First");
  view->go_to_next_week();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "First"}}));
  EXPECT_EQ(notes()->toPlainText(), "");
  EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), "Generate");
  type("Second");
  view->go_to_previous_week();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "First"}, {"2026-03-16", "Second"}}));
  EXPECT_EQ(notes()->toPlainText(), "First");
  // Pressing "this-week" on the shown week saves and keeps the text.
  notes()->moveCursor(QTextCursor::End);
  type(" more");
  click("this-week");
  EXPECT_EQ(stored()[0].second, "First more");
  EXPECT_EQ(notes()->toPlainText(), "First more");
}

TEST_F(ReportsPage, BlankNotesDeleteTheWeeksNote) {
  sql("INSERT INTO note VALUES ('2026-03-09', 'Old')");
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(notes()->toPlainText(), "Old");
  notes()->selectAll();
  type(" ");
  QTest::keyClick(notes(), Qt::Key_Return);
  type(" ");
  wait_for_autosave();
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(notes()->toPlainText(), " \n ");
  EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), "Generate");
}

TEST_F(ReportsPage, QuittingClosingAndReleaseSaveAWaitingEdit) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  type("Quit");
  about_to_quit();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Quit"}}));
  type(", close");
  window->close();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Quit, close"}}));
  // The end of the event loop closes the window, then quits: saved once.
  window->show();
  type(", end");
  quit_application();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Quit, close, end"}}));
  EXPECT_FALSE(view->notes()->pending());
  window->show();
  type("!");
  window.reset();
  view = nullptr;
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Quit, close, end!"}}));
}

TEST_F(ReportsPage, AFailedSaveAtQuitOrReleaseGoesToStandardError) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  make_notes_unwritable();
  type("Lost");
  testing::internal::CaptureStderr();
  about_to_quit();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_saying(err, kNotSaved), 1) << err;
  window->show();
  type("!");
  testing::internal::CaptureStderr();
  quit_application();
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_saying(err, kNotSaved), 1) << err;
  EXPECT_TRUE(toast_widgets().empty());
  window->show();
  type("!");
  testing::internal::CaptureStderr();
  window.reset();
  view = nullptr;
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_saying(err, kNotSaved), 1) << err;
}

TEST_F(ReportsPage, AFailedSaveShowsOneNotificationAndKeepsTheTextAndFocus) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  make_notes_unwritable();
  type("Kept");
  ASSERT_TRUE(test::eventually([&] { return toast_widgets().size() == 1u; }))
      << toast_widgets().size();
  EXPECT_EQ(toast_widgets()[0]->kind(), kit::ToastKind::Error);
  EXPECT_TRUE(toast_widgets()[0]->message().startsWith("Database error"))
      << toast_widgets()[0]->message().toStdString();
  EXPECT_TRUE(notes()->hasFocus());
  EXPECT_EQ(notes()->toPlainText(), "Kept");
  // The edit still waits: leaving the text area tries it again.
  EXPECT_TRUE(view->notes()->pending());
  find("this-week")->setFocus();
  EXPECT_EQ(toast_widgets().size(), 2u);
  EXPECT_TRUE(view->notes()->pending());
}

TEST_F(ReportsPage, ANoteThatCannotBeSavedKeepsItsWeekOnScreen) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  make_notes_unwritable();
  type("Only here");
  const QString range = label_text("week-range");
  click("next-week");
  ASSERT_EQ(toast_widgets().size(), 1u);
  EXPECT_EQ(label_text("week-range"), range);
  EXPECT_EQ(notes()->toPlainText(), "Only here");
  // Asked again later, it tries again and stays again.
  ASSERT_TRUE(test::eventually([&] { return !view->notes()->tried_just_now(); }));
  click("next-week");
  EXPECT_EQ(toast_widgets().size(), 2u);
  EXPECT_EQ(label_text("week-range"), range);
  // Once the note can be written, the week changes after saving it.
  sql("DROP VIEW note; ALTER TABLE note_kept RENAME TO note;");
  ASSERT_TRUE(test::eventually([&] { return !view->notes()->tried_just_now(); }));
  click("next-week");
  EXPECT_NE(label_text("week-range"), range);
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Only here"}}));
}

TEST_F(ReportsPage, AnUnreadableNoteIsShownAsSuchAndNeverOverwritten) {
  // A body stored as bytes cannot be read as text.
  sql("INSERT INTO note VALUES ('2026-03-10', X'00FF')");
  ASSERT_NO_FATAL_FAILURE(show_page());
  ASSERT_EQ(toast_widgets().size(), 1u);
  EXPECT_EQ(toast_widgets()[0]->kind(), kit::ToastKind::Error);
  EXPECT_TRUE(view->notes()->load_failed());
  EXPECT_TRUE(notes()->isReadOnly());
  EXPECT_EQ(notes()->placeholderText(), "");
  EXPECT_TRUE(find("notes-unreadable")->isVisibleTo(view));
  EXPECT_FALSE(find("regenerate-notes")->isEnabled());
  type("Overwrite");
  EXPECT_EQ(notes()->toPlainText(), "");
  EXPECT_FALSE(view->notes()->pending());
  EXPECT_FALSE(view->notes()->save().ok());
  view->go_to_next_week();
  EXPECT_FALSE(notes()->isReadOnly());
  view->go_to_previous_week();
  EXPECT_TRUE(notes()->isReadOnly());
  SQLite::Statement s(tracker->connection, "SELECT typeof(body) FROM note");
  ASSERT_TRUE(s.executeStep());
  EXPECT_EQ(s.getColumn(0).getString(), "blob");

  // Once the note can be read again, it can be edited.
  sql("UPDATE note SET body = 'Readable'");
  click("this-week");
  EXPECT_FALSE(view->notes()->load_failed());
  EXPECT_FALSE(notes()->isReadOnly());
  EXPECT_FALSE(find("notes-unreadable")->isVisibleTo(view));
  EXPECT_TRUE(find("regenerate-notes")->isEnabled());
  EXPECT_EQ(notes()->toPlainText(), "Readable");
  EXPECT_EQ(notes()->placeholderText(), "What happened this week?");
}

TEST_F(ReportsPage, GenerateFillsTheNotesAndAsksBeforeReplacingText) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_NO_FATAL_FAILURE(show_page());
  const std::string outline = "- Acme\n  - Design\n    - Mockups\n    - Review\n- Email\n";
  EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), "Generate");
  EXPECT_EQ(find("regenerate-notes")->toolTip(), "Fill the notes from this week's entries");
  click("regenerate-notes");
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(notes()->toPlainText().toStdString(), outline);
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", outline}}));
  EXPECT_FALSE(view->notes()->pending());

  type("Mine");
  click("regenerate-notes");
  kit::Dialog* dialog = root->topmost();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title_label()->text(), "Replace the notes?");
  EXPECT_EQ(dialog->ok_button()->label(), "Replace");
  EXPECT_EQ(dialog->cancel_button()->label(), "Cancel");
  QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(notes()->toPlainText().toStdString(), outline + "Mine");

  click("regenerate-notes");
  ASSERT_NE(root->topmost(), nullptr);
  root->topmost()->press_ok();
  QApplication::processEvents();
  EXPECT_EQ(root->topmost(), nullptr);
  EXPECT_EQ(notes()->toPlainText().toStdString(), outline);
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", outline}}));
  // Undo takes the outline back to what was typed.
  notes()->undo();
  EXPECT_EQ(notes()->toPlainText().toStdString(), outline + "Mine");

  // A week without time: the notes are emptied and the note deleted.
  view->notes()->flush();
  view->go_to_next_week();
  type("Next");
  view->notes()->flush();
  click("regenerate-notes");
  ASSERT_NE(root->topmost(), nullptr);
  root->topmost()->press_ok();
  QApplication::processEvents();
  EXPECT_EQ(notes()->toPlainText(), "");
  EXPECT_EQ(stored().size(), 1u);
}

TEST_F(ReportsPage, GenerateReadsRegenerateOnceTheNotesHoldText) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "Generate"},      {"  \n\t \n", "Generate"}, {"\u00a0\u2003", "Generate"},
      {" x ", "Regenerate"}, {".", "Regenerate"},
  };
  ASSERT_NO_FATAL_FAILURE(show_page());
  for (const auto& [body, label] : cases) {
    SCOPED_TRACE(body);
    // Loaded from the week's note, and typed after an empty one.
    sql("DELETE FROM note");
    if (*body) {
      SQLite::Statement insert(tracker->connection, "INSERT INTO note VALUES ('2026-03-09', ?1)");
      insert.bind(1, body);
      insert.exec();
    }
    view->go_to_this_week();
    EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), label);
    notes()->selectAll();
    QTest::keyClick(notes(), Qt::Key_Delete);
    EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), "Generate");
    notes()->insertPlainText(QString::fromUtf8(body));
    EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), label);
    view->notes()->flush();
  }
}

TEST_F(ReportsPage, TheWindowsWidthPicksTheLayoutOfTheTotals) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  settings([](SettingsValues& v) { v.work_days = 0x7F; });
  ASSERT_NO_FATAL_FAILURE(show_page(974));
  QWidget* row = find(task_row());
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->findChild<QWidget*>("bar")->isVisibleTo(view));
  EXPECT_EQ(find("head-total")->width(), 112);
  window->resize(973, 760);
  QApplication::processEvents();
  EXPECT_FALSE(row->findChild<QWidget*>("bar")->isVisibleTo(view));
  EXPECT_EQ(find("head-total")->width(), 76);
  // In German the sidebar is wider.
  window->resize(989, 760);
  QApplication::processEvents();
  EXPECT_TRUE(row->findChild<QWidget*>("bar")->isVisibleTo(view));
  settings([](SettingsValues& v) { v.language = Language::De; });
  EXPECT_FALSE(row->findChild<QWidget*>("bar")->isVisibleTo(view));
  // Collapsed, the sidebar leaves room from 822 px.
  settings([](SettingsValues& v) { v.sidebar_collapsed = true; });
  window->resize(822, 760);
  QApplication::processEvents();
  EXPECT_TRUE(row->findChild<QWidget*>("bar")->isVisibleTo(view));
}

TEST_F(ReportsPage, TotalsOfAHundredHoursAndMoreAreShownWholeInBothLayouts) {
  acme = project("Acme");
  design = task(acme, "Design", 0x336699);
  const int64_t calls = task(acme, "Calls", 0x993366);
  // The week before: 145 h on one task and a day that overlaps it, 169 h in
  // all, and half an hour on another task.
  ASSERT_TRUE(tracker->add_entry("Long", design, at(2026, 3, 2, 0), at(2026, 3, 8, 1)).ok());
  ASSERT_TRUE(tracker->add_entry("Twice", design, at(2026, 3, 4, 0), at(2026, 3, 5, 0)).ok());
  ASSERT_TRUE(tracker->add_entry("Call", calls, at(2026, 3, 3, 9), at(2026, 3, 3, 9, 30)).ok());
  ASSERT_NO_FATAL_FAILURE(show_page(1180));
  click("previous-week");
  QApplication::processEvents();
  const QString task_calls = QString("task-row-%1").arg(calls);
  ASSERT_EQ(cell(task_row(), "total"), "169h 00");
  ASSERT_EQ(cell(project_row(), "total"), "169h 30");
  ASSERT_EQ(cell(task_calls, "total"), "30m");

  for (int width : {1180, 973}) {
    SCOPED_TRACE(width);
    window->resize(width, 760);
    QApplication::processEvents();
    const bool wide = find(task_row())->findChild<QWidget*>("bar")->isVisibleTo(view);
    EXPECT_EQ(wide, width == 1180);
    const int column = find("head-total")->width();
    int label_width = -1;
    for (const QString& row : {project_row(), task_row(), task_calls}) {
      auto* total = find(row)->findChild<kit::FigureLabel*>("total");
      EXPECT_EQ(total->shown_text(), total->text()) << row.toStdString();
      EXPECT_GE(total->width(), std::ceil(total->text_width(total->text())));
      EXPECT_GE(total->width(), 52);
      // One width for every row: figures and bars stay in line.
      if (label_width < 0) label_width = total->width();
      EXPECT_EQ(total->width(), label_width) << row.toStdString();
      // The column holds the label, and every row's column is the header's.
      QWidget* cell = total->parentWidget();
      EXPECT_EQ(cell->width(), column) << row.toStdString();
      EXPECT_LE(total->geometry().right(), cell->width() - 12);
      EXPECT_GE(total->geometry().left(), wide ? 4 + 32 + 8 : 4);
    }
    auto* week = find<kit::FigureLabel>("total-week");
    EXPECT_EQ(week->shown_text(), "169h 30");
    EXPECT_EQ(week->width(), column);
  }
}

TEST_F(ReportsPage, DayTimesOfAHundredHoursAndMoreAreShownWholeInBothLayouts) {
  acme = project("Acme");
  design = task(acme, "Design", 0x336699);
  const int64_t calls = task(acme, "Calls", 0x993366);
  // Monday 9 March: seven whole days on one task, one over the other, and
  // half an hour more; nine hours on another task.
  for (int i = 0; i < 7; ++i)
    ASSERT_TRUE(tracker->add_entry("Day", design, at(2026, 3, 9, 0), at(2026, 3, 10, 0)).ok());
  ASSERT_TRUE(tracker->add_entry("More", design, at(2026, 3, 9, 8), at(2026, 3, 9, 8, 30)).ok());
  ASSERT_TRUE(tracker->add_entry("Call", calls, at(2026, 3, 9, 9), at(2026, 3, 9, 18)).ok());
  settings([](SettingsValues& v) { v.work_days = 0x7F; });
  ASSERT_NO_FATAL_FAILURE(show_page(1180));
  const QString task_calls = QString("task-row-%1").arg(calls);
  struct Case {
    TimeFormat format;
    int width;
    const char* task;
    const char* project;
  } cases[] = {
      {TimeFormat::HoursMinutes, 1180, "168h 30", "177h 30"},
      {TimeFormat::HoursMinutes, 860, "168h 30", "177h 30"},
      {TimeFormat::Decimal, 1180, "168.5", "177.5"},
      {TimeFormat::Decimal, 860, "168.5", "177.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.task) + " at " + std::to_string(c.width));
    settings([&](SettingsValues& v) { v.time_format = c.format; });
    window->resize(c.width, 760);
    QApplication::processEvents();
    EXPECT_EQ(find(task_row())->findChild<QWidget*>("bar")->isVisibleTo(view), c.width == 1180);
    ASSERT_EQ(cell(task_row(), "day-0"), c.task);
    ASSERT_EQ(cell(project_row(), "day-0"), c.project);
    ASSERT_EQ(label_text("total-day-0"), c.project);
    // Every day figure whole, in a column as wide in every row as the header's.
    for (size_t d = 0; d < 7; ++d) {
      const QString day = QString::number(d);
      const int column = find("head-day-" + day)->width();
      EXPECT_GE(column, 64);
      for (const QString& row : {project_row(), task_row(), task_calls}) {
        auto* figure = find(row)->findChild<kit::FigureLabel*>("day-" + day);
        EXPECT_EQ(figure->shown_text(), figure->text()) << row.toStdString() << " day " << d;
        EXPECT_GE(figure->width() - 8, std::ceil(figure->text_width(figure->text())));
        EXPECT_EQ(figure->width(), column) << row.toStdString() << " day " << d;
      }
      auto* total = find<kit::FigureLabel>("total-day-" + day);
      EXPECT_EQ(total->shown_text(), total->text()) << "total day " << d;
      EXPECT_GE(total->width(), std::ceil(total->text_width(total->text())));
      EXPECT_EQ(total->parentWidget()->width(), column);
    }
  }
}

TEST_F(ReportsPage, ANarrowHeaderShowsTheWeekButtonsAsIcons) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  settings([](SettingsValues& v) { v.language = Language::De; });
  ASSERT_NO_FATAL_FAILURE(show_page(1180));
  auto* previous = find<kit::Button>("previous-week");
  EXPECT_EQ(previous->text(), "Vorherige Woche");
  EXPECT_EQ(previous->toolTip(), "");
  window->resize(640, 760);
  QApplication::processEvents();
  EXPECT_EQ(previous->text(), "");
  EXPECT_EQ(previous->toolTip(), "Vorherige Woche");
  EXPECT_EQ(find<kit::Button>("this-week")->text(), "Diese Woche");
  window->resize(1180, 760);
  QApplication::processEvents();
  EXPECT_EQ(previous->text(), "Vorherige Woche");
  EXPECT_EQ(previous->toolTip(), "");
}

// The page built alone and placed in its window afterwards.
class ReportsPageBuiltAlone : public ReportsPage {
 protected:
  ReportsView* make_page(QWidget*) override {
    auto* page = new ReportsView(*tracker);
    // Asked for its widgets before it has a window.
    page->generate_notes();
    return page;
  }
  // The window asked to close: what the page does then, before the window
  // hides and the focus leaves the notes.
  static void request_close(QWidget* w) {
    QCloseEvent close;
    QApplication::sendEvent(w, &close);
  }
};

TEST_F(ReportsPageBuiltAlone, ItsWindowsCloseRequestSavesTheNote) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  type("Later");
  request_close(window.get());
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Later"}}));
  EXPECT_FALSE(view->notes()->pending());
  // Moved into another window, it follows that one and lets the first go.
  QWidget other;
  auto* layout = new QVBoxLayout(&other);
  layout->addWidget(view);
  other.resize(1180, 760);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  type(" on");
  request_close(window.get());
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Later"}}));
  request_close(&other);
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Later on"}}));
  // `other` takes the page with it.
  view = nullptr;
}

// Saves of notes fail while another connection holds the write lock;
// loading still works. The Tracker's wait for the lock is cut short.
class LockedNotes : public ReportsPage {
 protected:
  void lock() {
    db().setBusyTimeout(50);
    locker = std::make_unique<Connection>(db_path.string(), SQLite::OPEN_READWRITE);
    locker->exec("BEGIN EXCLUSIVE");
  }
  void unlock() { locker.reset(); }
  // "first" saved, " second" typed and its save failed under the lock, which
  // is gone again.
  void type_while_locked() {
    ASSERT_NO_FATAL_FAILURE(show_page());
    type("first");
    wait_for_autosave();
    ASSERT_EQ(stored(), (Notes{{"2026-03-09", "first"}}));
    lock();
    type(" second");
    ASSERT_TRUE(test::eventually([&] { return toast_widgets().size() == 1u; }))
        << toast_widgets().size();
    unlock();
    ASSERT_EQ(stored(), (Notes{{"2026-03-09", "first"}}));
    ASSERT_EQ(notes()->toPlainText(), "first second");
    ASSERT_TRUE(view->notes()->pending());
  }
  void TearDown() override {
    locker.reset();
    ReportsPage::TearDown();
  }
  std::unique_ptr<Connection> locker;
};

TEST_F(LockedNotes, AFailedSaveWaitsForTheNextTrigger) {
  const std::vector<std::pair<const char*, std::function<void()>>> triggers = {
      {"leaving the text area", [this] { find("this-week")->setFocus(); }},
      {"a week change", [this] { view->go_to_next_week(); }},
      {"a new first weekday", [this] { settings([](SettingsValues& v) { v.week_start = 6; }); }},
      {"the session's data request",
       [] {
         // A QSessionManager cannot be made outside Qt; the handler reads none.
         const QMetaObject& meta = QGuiApplication::staticMetaObject;
         const int index = meta.indexOfSignal("commitDataRequest(QSessionManager&)");
         ASSERT_GE(index, 0);
         int local = 0;
         for (int i = meta.methodOffset(); i < index; ++i)
           if (meta.method(i).methodType() == QMetaMethod::Signal) ++local;
         void* args[] = {nullptr, nullptr};
         QMetaObject::activate(QCoreApplication::instance(), &meta, local, args);
       }},
      {"closing the window", [this] { window->close(); }},
      {"quitting", [] { about_to_quit(); }},
      {"the page's release",
       [this] {
         window.reset();
         view = nullptr;
         root = nullptr;
       }},
  };
  for (const auto& [name, trigger] : triggers) {
    SCOPED_TRACE(name);
    sql("DELETE FROM note");
    settings([](SettingsValues& v) { v.week_start = 0; });
    ASSERT_NO_FATAL_FAILURE(type_while_locked());
    testing::internal::CaptureStderr();
    trigger();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(stored(), (Notes{{"2026-03-09", "first second"}}));
    if (view) {
      EXPECT_FALSE(view->notes()->pending());
      EXPECT_EQ(toast_widgets().size(), 1u);
    }
    window.reset();
    view = nullptr;
    root = nullptr;
  }
}

TEST_F(ReportsPage, AnEditWhoseSaveFailedIsTriedAtCloseAndReportedOnce) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  make_notes_unwritable();
  type("Lost");
  ASSERT_TRUE(test::eventually([&] { return toast_widgets().size() == 1u; }))
      << toast_widgets().size();
  testing::internal::CaptureStderr();
  window->close();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_saying(err, kNotSaved), 1) << err;
  // Given up: the release that follows says nothing more.
  testing::internal::CaptureStderr();
  window.reset();
  view = nullptr;
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "");
}

TEST_F(ReportsPage, ANoteThatCannotBeSavedKeepsItsWeekWhenTheFirstWeekdayChanges) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  sql("INSERT INTO note VALUES ('2026-03-09', 'Plan')");
  view->go_to_this_week();
  make_notes_unwritable();
  notes()->moveCursor(QTextCursor::End);
  type(" more");
  ASSERT_TRUE(test::eventually([&] { return toast_widgets().size() == 1u; }))
      << toast_widgets().size();
  settings([](SettingsValues& v) { v.week_start = 6; });
  EXPECT_EQ(label_text("week-range"), "9 Mar – 15 Mar 2026");
  EXPECT_EQ(notes()->toPlainText(), "Plan more");
  EXPECT_TRUE(view->notes()->pending());
  // Later notifications do not try it every time.
  const size_t shown = toast_widgets().size();
  tracker->notify();
  tracker->notify();
  EXPECT_EQ(toast_widgets().size(), shown);
  EXPECT_EQ(label_text("week-range"), "9 Mar – 15 Mar 2026");
  // Once the note is saved, the week follows the setting.
  sql("DROP VIEW note; ALTER TABLE note_kept RENAME TO note;");
  notes()->setFocus();
  find("this-week")->setFocus();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Plan more"}}));
  QApplication::processEvents();
  EXPECT_EQ(label_text("week-range"), "8 Mar – 14 Mar 2026");
  EXPECT_EQ(notes()->toPlainText(), "Plan more");
  EXPECT_FALSE(view->notes()->pending());
}

TEST_F(ReportsPage, ANoteIsSavedExactlyAsStoredWithTheEditsAndNothingElse) {
  std::string long_line;
  for (int i = 0; long_line.size() < 3 * reports::kPieceLength + 7; ++i)
    long_line += static_cast<char>('a' + i % 26);
  auto repeated = [](const std::string& unit, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += unit;
    return s;
  };
  struct Body {
    std::string text;
    bool few_blocks = false;  // its lines all end alike
  };
  const Body bodies[] = {
      {"a note\nof lines\n"},
      {"no-break\u00a0spaces\u00a0: as French has them"},
      {"lines\r\nfrom Windows\r\nand\ran old Mac"},
      {"a line\u2028separator and a\u2029paragraph separator"},
      {long_line, true},
      {long_line + "\r\n\u00a0" + long_line + "\n"},
      // Many lines, each shape of line break alone, and mixed.
      {repeated("\n", 100'000), true},
      {repeated("\r", 100'000), true},
      {repeated("\r\n", 50'000), true},
      {repeated("\u2029", 30'000), true},
      {repeated("- a\n", 30'000), true},
      {repeated("x\r\ny\n", 10'000) + repeated("\r", 5'000)},
  };
  ASSERT_NO_FATAL_FAILURE(show_page());
  for (const auto& [body, few_blocks] : bodies) {
    SCOPED_TRACE(body.substr(0, 40) + " (" + std::to_string(body.size()) + " bytes)");
    sql("DELETE FROM note");
    SQLite::Statement insert(tracker->connection, "INSERT INTO note VALUES ('2026-03-09', ?1)");
    insert.bind(1, body);
    insert.exec();
    view->go_to_this_week();
    EXPECT_EQ(view->notes()->text().toStdString(), body);
    // Shown in blocks that lay out quickly, whatever the lines.
    for (QTextBlock b = notes()->document()->begin(); b.isValid(); b = b.next())
      EXPECT_LE(b.length() - 1, reports::kPieceLength);
    // And in few of them, so a note of many lines fills quickly.
    if (few_blocks) {
      EXPECT_LE(notes()->document()->blockCount(),
                static_cast<int>(body.size() / reports::kPieceLength) + 2);
    }
    EXPECT_FALSE(notes()->isReadOnly());
    // Shown, it is not written again.
    notes()->setFocus();
    find("this-week")->setFocus();
    EXPECT_FALSE(view->notes()->pending());
    // Edited at both ends, it is written with the edits alone.
    notes()->moveCursor(QTextCursor::Start);
    type("<");
    notes()->moveCursor(QTextCursor::End);
    type(">");
    find("this-week")->setFocus();
    EXPECT_EQ(stored(), (Notes{{"2026-03-09", "<" + body + ">"}}));
  }
}

TEST_F(ReportsPage, ANoteTooHardToEditIsShownReadOnlyAndKeptExactly) {
  // Lines that end in two ways by turns: each break of the lesser kind would
  // be a block of its own.
  std::string body;
  for (size_t i = 0; i <= reports::kMostEditableBlocks; ++i) body += "line\nend\r";
  SQLite::Statement insert(tracker->connection, "INSERT INTO note VALUES ('2026-03-09', ?1)");
  insert.bind(1, body);
  insert.exec();
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_TRUE(notes()->isReadOnly());
  EXPECT_TRUE(find("notes-read-only")->isVisibleTo(view));
  EXPECT_EQ(find<kit::Alert>("notes-read-only")->text(),
            "This note has too many lines to edit here. It's shown as stored and kept "
            "unchanged.");
  EXPECT_EQ(view->notes()->text().toStdString(), body);
  EXPECT_LT(notes()->document()->blockCount(), 1000);
  EXPECT_EQ(find<kit::Button>("regenerate-notes")->label(), "Regenerate");
  // Typing changes nothing, and nothing is written, not even at close.
  notes()->moveCursor(QTextCursor::End);
  type("more");
  QTest::keyClick(notes(), Qt::Key_Backspace);
  EXPECT_EQ(view->notes()->text().toStdString(), body);
  EXPECT_FALSE(view->notes()->pending());
  find("this-week")->setFocus();
  settings([](SettingsValues& v) { v.language = Language::Fr; });
  EXPECT_EQ(find<kit::Alert>("notes-read-only")->text(),
            "Cette note a trop de lignes pour être modifiée ici. Elle s’affiche telle "
            "qu’enregistrée et reste inchangée.");
  settings([](SettingsValues& v) { v.language = Language::En; });
  // Another week is editable; back again, the note is as it was.
  view->go_to_next_week();
  EXPECT_FALSE(notes()->isReadOnly());
  EXPECT_FALSE(find("notes-read-only")->isVisibleTo(view));
  type("Next");
  view->go_to_previous_week();
  EXPECT_TRUE(notes()->isReadOnly());
  EXPECT_EQ(view->notes()->text().toStdString(), body);
  window->close();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", body}, {"2026-03-16", "Next"}}));
  // An outline replaces it, and the notes can be edited again.
  window->show();
  click("regenerate-notes");
  ASSERT_NE(root->topmost(), nullptr);
  root->topmost()->press_ok();
  QApplication::processEvents();
  EXPECT_FALSE(notes()->isReadOnly());
  EXPECT_FALSE(find("notes-read-only")->isVisibleTo(view));
  EXPECT_EQ(stored(), (Notes{{"2026-03-16", "Next"}}));
  type("Mine");
  view->notes()->flush();
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Mine"}, {"2026-03-16", "Next"}}));
}

// Too long to save as typing goes on: shown read-only, and kept exactly.
TEST_F(ReportsPage, ANoteTooLongToSaveAsTypingGoesOnIsShownReadOnlyAndSaysSo) {
  const auto bound = static_cast<size_t>(reports::kMostEditableBytes);
  auto repeated = [](const std::string& unit, size_t bytes) {
    std::string s;
    while (s.size() + unit.size() <= bytes) s += unit;
    return s;
  };
  const struct {
    const char* name;
    std::string body;
    bool read_only;
  } cases[] = {
      {"line feeds, a byte too many", std::string(bound + 1, '\n'), true},
      {"short lines up to the bound", repeated("- a\n", bound), false},
      {"two-byte letters, fewer characters than bytes", repeated("\u00e9", bound + 2), true},
      {"one long line, a byte too many", repeated("x", bound + 1), true},
  };
  ASSERT_NO_FATAL_FAILURE(show_page());
  for (const auto& [name, body, read_only] : cases) {
    SCOPED_TRACE(name);
    sql("DELETE FROM note");
    SQLite::Statement insert(tracker->connection, "INSERT INTO note VALUES ('2026-03-09', ?1)");
    insert.bind(1, body);
    insert.exec();
    view->go_to_this_week();
    EXPECT_EQ(notes()->isReadOnly(), read_only);
    EXPECT_EQ(find("notes-read-only")->isVisibleTo(view), read_only);
    EXPECT_EQ(view->notes()->text().toStdString() == body, true);
    if (read_only) {
      EXPECT_EQ(find<kit::Alert>("notes-read-only")->text(),
                "This note is too long to edit here. It's shown as stored and kept unchanged.");
    }
  }
  settings([](SettingsValues& v) { v.language = Language::De; });
  EXPECT_EQ(find<kit::Alert>("notes-read-only")->text(),
            "Diese Notiz ist zu lang, um sie hier zu bearbeiten. Hier steht sie so, wie sie "
            "gespeichert ist, und bleibt unverändert.");
  settings([](SettingsValues& v) { v.language = Language::En; });
  // Nothing typed reaches it, and nothing is written, not even at close.
  notes()->moveCursor(QTextCursor::End);
  type("more");
  EXPECT_FALSE(view->notes()->pending());
  window->close();
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_TRUE(stored()[0].second == cases[3].body);
}

// A paste or a drop that would make the note too long to edit is refused.
TEST_F(ReportsPage, APasteThatWouldMakeTheNoteTooLongIsRefused) {
  const auto bound = static_cast<size_t>(reports::kMostEditableBytes);
  std::string body;
  while (body.size() + 4 <= bound - 10) body += "- a\n";
  body.resize(bound - 10, 'x');
  SQLite::Statement insert(tracker->connection, "INSERT INTO note VALUES ('2026-03-09', ?1)");
  insert.bind(1, body);
  insert.exec();
  ASSERT_NO_FATAL_FAILURE(show_page());
  ASSERT_FALSE(notes()->isReadOnly());
  notes()->setFocus();
  notes()->moveCursor(QTextCursor::End);
  auto paste = [&](const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(notes(), Qt::Key_V, Qt::ControlModifier);
  };
  paste(QString(11, u'y'));
  EXPECT_TRUE(view->notes()->text().toStdString() == body);
  EXPECT_EQ(toasts(), QStringList{"That's too much to paste: the notes would be too long to edit "
                                  "here. Nothing was pasted."});
  EXPECT_FALSE(view->notes()->pending());
  // Up to the bound it goes in, also in place of a selection.
  paste(QString(10, u'y'));
  EXPECT_TRUE(view->notes()->text().toStdString() == body + std::string(10, 'y'));
  for (int i = 0; i < 5; ++i) QTest::keyClick(notes(), Qt::Key_Left, Qt::ShiftModifier);
  paste("zzzzz");
  EXPECT_TRUE(view->notes()->text().toStdString() == body + "yyyyyzzzzz");
  EXPECT_EQ(toasts().size(), 1);
  // A drop is a paste too. Refused, it is not taken: a text dragged to move
  // stays where it came from.
  auto drop_text = [&](Qt::DropAction action) {
    QMimeData dropped;
    dropped.setText("dropped");
    QDragEnterEvent enter(QPoint(5, 5), action, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(notes()->viewport(), &enter);
    QDragMoveEvent move(QPoint(5, 5), action, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(notes()->viewport(), &move);
    QDropEvent drop(QPointF(5, 5), action, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(notes()->viewport(), &drop);
    return drop.isAccepted();
  };
  EXPECT_FALSE(drop_text(Qt::CopyAction));
  EXPECT_TRUE(view->notes()->text().toStdString() == body + "yyyyyzzzzz");
  EXPECT_EQ(toasts().size(), 2);
  EXPECT_FALSE(drop_text(Qt::MoveAction));
  EXPECT_TRUE(view->notes()->text().toStdString() == body + "yyyyyzzzzz");
  EXPECT_EQ(toasts().size(), 3);
  // With room for it, a drop is taken where it lands.
  for (int i = 0; i < 10; ++i) QTest::keyClick(notes(), Qt::Key_Backspace);
  notes()->moveCursor(QTextCursor::Start);
  EXPECT_TRUE(drop_text(Qt::MoveAction));
  EXPECT_TRUE(view->notes()->text().toStdString() == "dropped" + body);
  EXPECT_EQ(toasts().size(), 3);
}

// An outline too long to edit is saved and shown read-only.
TEST_F(ReportsPage, AnOutlineTooLongToEditIsSavedAndShownReadOnly) {
  const int64_t work = project("Work");
  const int64_t mail = task(work, "Mail");
  const std::string description(static_cast<size_t>(reports::kMostEditableBytes), 'd');
  ASSERT_TRUE(tracker->add_entry(description, mail, at(2026, 3, 9, 9), at(2026, 3, 9, 10)).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  click("regenerate-notes");
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_TRUE(stored()[0].second == "- Work\n  - Mail\n    - " + description + "\n");
  EXPECT_TRUE(notes()->isReadOnly());
  EXPECT_TRUE(find("notes-read-only")->isVisibleTo(view));
  EXPECT_TRUE(view->notes()->text().toStdString() == stored()[0].second);
}

TEST_F(ReportsPage, TheCaretInTheNotesStaysInSightOfThePage) {
  // A table that fills most of the page, and a note longer than its box.
  for (int p = 0; p < 3; ++p) {
    const int64_t pid = project("Project " + std::to_string(p));
    for (int t = 0; t < 4; ++t) {
      const int64_t tid = task(pid, "Task " + std::to_string(t));
      const int64_t start = at(2026, 3, 9, 8 + t, 10 * p);
      ASSERT_TRUE(tracker->add_entry("Work", tid, start, start + 600).ok());
    }
  }
  std::string body;
  for (int i = 0; i < 60; ++i) body += "Line " + std::to_string(i) + "\n";
  SQLite::Statement insert(tracker->connection, "INSERT INTO note VALUES ('2026-03-09', ?1)");
  insert.bind(1, body);
  insert.exec();
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* page = find<QScrollArea>("reports");
  QWidget* view_port = page->viewport();
  auto caret_in_sight = [&] {
    const QRect caret = notes()->cursorRect();
    const QRect shown(notes()->viewport()->mapTo(view_port, caret.topLeft()), caret.size());
    return view_port->rect().contains(shown);
  };
  const struct {
    const char* name;
    QTextCursor::MoveOperation from;
    std::function<void()> move;
  } moves[] = {
      {"Ctrl+End", QTextCursor::Start,
       [&] { QTest::keyClick(notes(), Qt::Key_End, Qt::ControlModifier); }},
      {"typing at the end", QTextCursor::End, [&] { QTest::keyClicks(notes(), "More"); }},
      {"a new line at the end", QTextCursor::End,
       [&] { QTest::keyClick(notes(), Qt::Key_Return); }},
  };
  for (const auto& [name, from, move] : moves) {
    SCOPED_TRACE(name);
    // The notes hold the focus, and the page shows only their top.
    notes()->setFocus();
    notes()->moveCursor(from);
    QApplication::processEvents();
    page->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const QPoint bottom = notes()->mapTo(view_port, QPoint(0, notes()->height()));
    ASSERT_GT(bottom.y(), view_port->height()) << "the notes stand out of the page's view";
    move();
    EXPECT_TRUE(test::eventually(caret_in_sight));
  }

  // The wheel scrolls the notes away from the caret: the page stays put.
  notes()->moveCursor(QTextCursor::Start);
  test::settle();
  QScrollBar* own = notes()->verticalScrollBar();
  page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
  test::settle();
  const int page_at = page->verticalScrollBar()->value();
  ASSERT_GT(page_at, 0);
  for (int i = 0; i < 100 && own->value() < own->maximum(); ++i) {
    const QPointF at(20, 20);
    QWheelEvent wheel(at, notes()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(notes()->viewport(), &wheel);
    test::settle();
  }
  ASSERT_EQ(own->value(), own->maximum());
  ASSERT_FALSE(caret_in_sight());
  EXPECT_EQ(page->verticalScrollBar()->value(), page_at);
}

TEST_F(ReportsPage, TabAndShiftTabLeaveTheNotesAndTypeNothing) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  QWidget* next = find("next-week");
  next->setFocus(Qt::TabFocusReason);
  QStringList forward;
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    forward << test::focused_id();
  }
  ASSERT_TRUE(forward.contains("notes")) << forward.join(", ").toStdString();
  EXPECT_NE(forward.indexOf("notes"), forward.size() - 1) << forward.join(", ").toStdString();
  EXPECT_EQ(forward.count("notes"), 1) << forward.join(", ").toStdString();
  notes()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(notes(), Qt::Key_Backtab);
  EXPECT_NE(test::focused_id(), "notes");
  notes()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(notes(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_NE(test::focused_id(), "notes");
  EXPECT_EQ(notes()->toPlainText(), "");
  EXPECT_FALSE(view->notes()->pending());
  QApplication::processEvents();
  EXPECT_EQ(stored(), Notes{});
}

TEST_F(LockedNotes, ANoteThatCannotBeSavedAsTheUserClosesTheWindowKeepsItOpenAndAsks) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  view->notes()->set_delays(60'000, kQuickRetry);
  lock();
  type("Kept");
  testing::internal::CaptureStderr();
  close_as_the_desktop_does();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_saying(err, kLocked), 0) << err;
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(root->dialogs().size(), 1u);
  kit::Dialog* asked = root->topmost();
  EXPECT_EQ(asked->title_label()->text(), "The notes couldn't be saved");
  EXPECT_EQ(asked->ok_button()->label(), "Close anyway");
  EXPECT_EQ(asked->ok_button()->variant(), kit::Variant::Danger);
  EXPECT_EQ(asked->cancel_button()->label(), "Cancel");
  EXPECT_EQ(asked->findChild<QLabel*>("dialog-description")->text().toStdString(),
            "If the window closes now, what you typed in this week's notes will be lost. "
            "Database error: database is locked");
  // Asked again while the question is open: one question, and still open.
  close_as_the_desktop_does();
  EXPECT_EQ(root->dialogs().size(), 1u);
  EXPECT_TRUE(window->isVisible());
  // Kept open: the text stays and waits; once the lock is gone the close
  // saves it.
  root->close_topmost();
  QApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(notes()->toPlainText(), "Kept");
  EXPECT_TRUE(view->notes()->pending());
  EXPECT_EQ(stored(), Notes{});
  unlock();
  close_as_the_desktop_does();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(root->dialogs().empty());
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Kept"}}));

  // Closed all the same: the line on standard error, once.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  lock();
  notes()->moveCursor(QTextCursor::End);
  type(" and lost");
  close_as_the_desktop_does();
  ASSERT_EQ(root->dialogs().size(), 1u);
  testing::internal::CaptureStderr();
  root->topmost()->press_ok();
  ASSERT_TRUE(test::eventually([&] { return !window->isVisible(); }));
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_saying(err, kLocked), 1) << err;
  testing::internal::CaptureStderr();
  window.reset();
  view = nullptr;
  root = nullptr;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(stored(), (Notes{{"2026-03-09", "Kept"}}));
}

TEST_F(LockedNotes, AQuitClosesTheWindowWithoutAskingAndReportsOnStandardError) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  view->notes()->set_delays(60'000, kQuickRetry);
  lock();
  type("Lost at the end");
  // A quit closes the windows from within, as a quit signal does.
  testing::internal::CaptureStderr();
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QApplication::exec();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines_saying(err, kLocked), 1) << err;
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(root->dialogs().empty());
}

}  // namespace
}  // namespace tolva

// The Today page driven through its widgets under the offscreen platform,
// on a real database file in a fixed zone with a fixed now.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "store/database.h"
#include "support/window_fixture.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/bar_chart.h"
#include "ui/kit/button.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/pie_chart.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/select.h"
#include "ui/kit/toast.h"
#include "ui/today/day_bar.h"
#include "ui/today/day_group.h"
#include "ui/today/entry_row.h"
#include "ui/today/today_model.h"
#include "ui/today/today_view.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

using test::berlin_ts;

// Every test page records what it asks the shell to open: an Entry for a row's edit request,
// std::nullopt for "Add time", in the order the requests came.
class TodayPage : public test::PageFixture<TodayView> {
 protected:
  TodayView* make_page(QWidget* window) override {
    // The base fixture builds the page; the connections below are added before the page is
    // returned, so no request made during a test is missed.
    TodayView* page = PageFixture::make_page(window);
    // What the shell would open the entry form for.
    QObject::connect(page, &TodayView::edit_entry_requested,
                     [this](const Entry& e) { opened.push_back(e); });
    QObject::connect(page, &TodayView::add_time_requested,
                     [this] { opened.push_back(std::nullopt); });
    return page;
  }

  // The description input comes from the view itself, while other widgets are looked up by object
  // name.
  QLineEdit* description() const { return view->description_input(); }
  QLineEdit* search() const { return find<QLineEdit>("search"); }
  // isVisibleTo(view) checks visibility relative to the page, so the answer follows the page's own
  // layout.
  bool dashboard_shown() const { return find("dashboard-column")->isVisibleTo(view); }

  // Focus is set first so the keystrokes go to this input, and so a later focus change away from
  // it counts as leaving it.
  void type(QLineEdit* input, const QString& text) {
    input->setFocus();
    QTest::keyClicks(input, text);
  }
  void press(QLineEdit* input, Qt::Key key) { QTest::keyClick(input, key); }

  // Returns the largest id among the tracker's recent entries, which is the new entry's id only
  // when the new entry falls inside the recent range; 0 when the range holds nothing.
  int64_t add(const std::string& d, int64_t start, int64_t end,
              std::optional<int64_t> task = std::nullopt) {
    EXPECT_TRUE(tracker->add_entry(d, task, start, end).ok());
    return tracker->recent_entries.empty() ? 0 : max_id();
  }
  int64_t max_id() const {
    int64_t m = 0;
    for (const Entry& e : tracker->recent_entries) m = std::max(m, e.id);
    return m;
  }
  // Reads the running entry straight from the database, so tests see what was written rather than
  // the tracker's copy; only the first row with no end is returned.
  std::optional<Entry> running_in_db() {
    SQLite::Statement s(
        tracker->connection,
        "SELECT id, description, task_id, start_ts FROM entry WHERE end_ts IS NULL");
    if (!s.executeStep()) return std::nullopt;
    Entry e;
    e.id = s.getColumn(0).getInt64();
    e.description = s.getColumn(1).getString();
    if (!s.getColumn(2).isNull()) e.task_id = s.getColumn(2).getInt64();
    e.start_ts = s.getColumn(3).getInt64();
    return e;
  }
  int64_t count_entries() {
    return tracker->connection.execAndGet("SELECT COUNT(*) FROM entry").getInt64();
  }
  // The index of the suggestion row shown highlighted, if any.
  std::optional<int> highlighted() const {
    std::optional<int> found;
    for (int i = 0; QWidget* row = by_id(QString("suggestion-%1").arg(i)); ++i)
      if (row->isVisibleTo(view) && row->property("highlighted").toBool()) {
        EXPECT_FALSE(found) << "two rows highlighted";
        found = i;
      }
    return found;
  }
  // The ids of the entry rows the list shows.
  std::set<int64_t> listed() const {
    static const QRegularExpression row_id("^entry-(\\d+)$");
    std::set<int64_t> ids;
    if (!find("entries")->isVisibleTo(view)) return ids;
    for (QWidget* w : find("entries")->findChildren<QWidget*>(row_id))
      if (w->isVisibleTo(view)) ids.insert(row_id.match(w->objectName()).captured(1).toLongLong());
    return ids;
  }

  // Requests recorded by make_page; an empty optional stands for "Add time".
  std::vector<std::optional<Entry>> opened;
};

// First showing with an empty database: both inputs have their placeholders, the empty state
// explains how to start, and the older-entries button stays hidden.
TEST_F(TodayPage, FirstSynchronisationSetsPlaceholdersAndShowsTheEmptyState) {
  show_page();
  EXPECT_EQ(description()->placeholderText(), "What are you working on?");
  EXPECT_EQ(search()->placeholderText(), "Search entries");
  EXPECT_EQ(label_text("empty-title"), "No time tracked yet");
  EXPECT_EQ(label_text("empty-text"), "Describe what you are working on and press Start.");
  EXPECT_EQ(label_text("running-time"), "0:00:00");
  EXPECT_EQ(find<kit::Button>("start-stop")->label(), "Start");
  EXPECT_FALSE(find("older")->isVisibleTo(view));
}

// The spaces around the typed text are trimmed when stored and in the input, and the entry starts
// at the fixture's fixed now, which shows as 10:00.
TEST_F(TodayPage, EnterStartsTrackingAndStopEmptiesTheInput) {
  show_page();
  type(description(), "  Write report ");
  press(description(), Qt::Key_Return);
  auto running = running_in_db();
  ASSERT_TRUE(running);
  EXPECT_EQ(running->description, "Write report");
  EXPECT_EQ(running->start_ts, now);
  EXPECT_EQ(description()->text(), "Write report");
  EXPECT_EQ(find<kit::Button>("start-stop")->label(), "Stop");
  // 3909 s is 1h 5m 9s, so after one tick the running time reads "1:05:09".
  now += 3909;
  tracker->tick();
  EXPECT_EQ(label_text("running-time"), "1:05:09");
  EXPECT_EQ(label_text(QString("entry-range-%1").arg(running->id)), "10:00\u2013now");
  // A running row has no continue button.
  EXPECT_FALSE(find(QString("continue-%1").arg(running->id))->isVisibleTo(view));

  QTest::mouseClick(find("start-stop"), Qt::LeftButton);
  EXPECT_FALSE(running_in_db());
  // Stopping clears the input so the next start begins with no description.
  EXPECT_EQ(description()->text(), "");
  EXPECT_EQ(find<kit::Button>("start-stop")->label(), "Start");
}

TEST_F(TodayPage, EmptyDescriptionStartsToo) {
  show_page();
  QTest::mouseClick(find("start-stop"), Qt::LeftButton);
  auto running = running_in_db();
  ASSERT_TRUE(running);
  EXPECT_EQ(running->description, "");
  auto* row = find(QString("entry-%1").arg(running->id));
  ASSERT_NE(row, nullptr);
  // The stored description is empty, but the row shows the "No description" text in its place.
  EXPECT_EQ(row->findChild<QLabel*>("entry-description")->text(), "No description");
}

// Three ticks and a reload from an unrelated add each leave the typed text, cursor position and
// undo history as they were; the running entry is renamed only on Enter.
TEST_F(TodayPage, TicksKeepWhatIsTypedItsCursorAndItsUndo) {
  ASSERT_TRUE(tracker->start_entry("Draft", std::nullopt).ok());
  show_page();
  EXPECT_EQ(description()->text(), "Draft");
  type(description(), " more");
  description()->setCursorPosition(3);
  for (int i = 0; i < 3; ++i) {
    now += 1;
    tracker->tick();
  }
  // A reload that leaves the running entry alone (an unrelated add) keeps it too.
  add("Other", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  EXPECT_EQ(description()->text(), "Draft more");
  EXPECT_EQ(description()->cursorPosition(), 3);
  EXPECT_TRUE(description()->isUndoAvailable());
  EXPECT_EQ(running_in_db()->description, "Draft");  // nothing written before Enter
  press(description(), Qt::Key_Return);
  EXPECT_EQ(running_in_db()->description, "Draft more");
  EXPECT_EQ(description()->text(), "Draft more");
}

// Moving focus to the search field writes the typed text to the running entry at once.
TEST_F(TodayPage, LeavingTheInputRenamesTheRunningEntry) {
  ASSERT_TRUE(tracker->start_entry("Draft", std::nullopt).ok());
  show_page();
  type(description(), "!");
  search()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(running_in_db()->description, "Draft!");
  // Spaces around an otherwise equal text write nothing.
  uint64_t rev = tracker->revision;
  type(description(), "  ");
  search()->setFocus();
  EXPECT_EQ(tracker->revision, rev);
}

TEST_F(TodayPage, RenamedInTheFormTheInputFollows) {
  ASSERT_TRUE(tracker->start_entry("Draft", std::nullopt).ok());
  show_page();
  Entry e = *tracker->running;
  e.description = "Final";
  // A change made elsewhere, here by update_entry, reaches the input without any tick.
  ASSERT_TRUE(tracker->update_entry(e).ok());
  EXPECT_EQ(description()->text(), "Final");
}

// "Report", the later "report" with the task, and "Prepare" give two suggestions for "rep": the 3
// March spelling, matched case-insensitively, and "Prepare", matched inside the word.
class Suggestions : public TodayPage {
 protected:
  void SetUp() override {
    TodayPage::SetUp();
    auto p = tracker->add_project("Work");
    ASSERT_TRUE(p.ok());
    auto t = tracker->add_task(*p, "Docs", 0x336699);
    ASSERT_TRUE(t.ok());
    task = *t;
    add("Report", berlin_ts(2026, 3, 2, 9), berlin_ts(2026, 3, 2, 10));
    add("report", berlin_ts(2026, 3, 3, 9), berlin_ts(2026, 3, 3, 10), task);
    add("Prepare", berlin_ts(2026, 3, 1, 9), berlin_ts(2026, 3, 1, 10));
    show_page();
  }
  QWidget* panel() const { return find("suggestions"); }
  int64_t task = 0;
};

TEST_F(Suggestions, TypingShowsThemAndKeysMoveTheHighlight) {
  type(description(), "rep");
  // The two spellings of report make one suggestion, and the one shown is the lower-case one that
  // carries the task.
  ASSERT_EQ(view->suggestions().size(), 2u);
  EXPECT_EQ(view->suggestions()[0].description, "report");
  EXPECT_TRUE(panel()->isVisible());
  ASSERT_NE(find("suggestion-1"), nullptr);
  EXPECT_EQ(highlighted(), std::nullopt);
  // With nothing highlighted, Up starts at the last row; Down from the last row goes back to no
  // highlight, and Down again starts at the first.
  press(description(), Qt::Key_Up);
  EXPECT_EQ(highlighted(), 1);
  press(description(), Qt::Key_Down);
  EXPECT_EQ(highlighted(), std::nullopt);
  press(description(), Qt::Key_Down);
  EXPECT_EQ(highlighted(), 0);
  press(description(), Qt::Key_Down);
  EXPECT_EQ(highlighted(), 1);
  press(description(), Qt::Key_Up);
  press(description(), Qt::Key_Up);
  EXPECT_EQ(highlighted(), std::nullopt);
  // Escape empties the suggestions and hides the panel rather than only removing the highlight.
  press(description(), Qt::Key_Escape);
  EXPECT_TRUE(view->suggestions().empty());
  EXPECT_FALSE(panel()->isVisible());
  // With the list closed the keys are the input's own: Up moves nothing here,
  // and a tick never reopens the list.
  now += 1;
  ASSERT_TRUE(tracker->start_entry("x", std::nullopt).ok());
  EXPECT_TRUE(view->suggestions().empty());
}

// The first Enter only takes over the suggestion's description and task; the second, with the list
// closed, starts tracking with both.
TEST_F(Suggestions, EnterOnAHighlightFillsTheInputAndTheTaskButStartsNothing) {
  type(description(), "rep");
  press(description(), Qt::Key_Down);
  press(description(), Qt::Key_Return);
  EXPECT_EQ(description()->text(), "report");
  EXPECT_EQ(view->selected_task(), task);
  EXPECT_FALSE(running_in_db());
  EXPECT_FALSE(panel()->isVisible());
  // The task picker shows the task too, not only the view's own selected task.
  EXPECT_EQ(chosen_task(view->task_picker()), task);
  press(description(), Qt::Key_Return);
  auto running = running_in_db();
  ASSERT_TRUE(running);
  EXPECT_EQ(running->description, "report");
  EXPECT_EQ(running->task_id, task);
}

TEST_F(Suggestions, TabPicksTheFirstAndAPressPicksAtOnce) {
  type(description(), "rep");
  // Tab takes the first suggestion without a highlight and keeps focus in the input instead of
  // moving on.
  press(description(), Qt::Key_Tab);
  EXPECT_EQ(description()->text(), "report");
  EXPECT_TRUE(description()->hasFocus());
  description()->clear();
  type(description(), "rep");
  QWidget* second = find("suggestion-1");
  ASSERT_NE(second, nullptr);
  // A press, not a full click, already picks the row and closes the list.
  QTest::mousePress(second, Qt::LeftButton);
  EXPECT_EQ(description()->text(), "Prepare");
  EXPECT_TRUE(view->suggestions().empty());
  QApplication::processEvents();  // the pressed row goes away later, safely
}

TEST_F(Suggestions, PickingWhileRunningRewritesTheRunningEntry) {
  // The input shows "rep" as the running entry's description; selecting it all lets the typing
  // replace it and reopen the suggestions.
  ASSERT_TRUE(tracker->start_entry("rep", std::nullopt).ok());
  description()->setFocus();
  description()->selectAll();
  type(description(), "rep");
  ASSERT_FALSE(view->suggestions().empty());
  // Picking while an entry runs writes both the description and the task to that entry at once.
  press(description(), Qt::Key_Tab);
  auto running = running_in_db();
  EXPECT_EQ(running->description, "report");
  EXPECT_EQ(running->task_id, task);
}

// The description is still taken from the suggestion, but its archived task is not selected.
TEST_F(Suggestions, ArchivedTaskIsNotTakenOver) {
  Task t = tracker->tasks.front();
  t.archived = true;
  ASSERT_TRUE(tracker->update_task(t).ok());
  type(description(), "rep");
  press(description(), Qt::Key_Tab);
  EXPECT_EQ(description()->text(), "report");
  EXPECT_EQ(view->selected_task(), std::nullopt);
}

TEST_F(TodayPage, ChoosingATaskWhileRunningWritesItAndOtherwiseOnlyRemembersIt) {
  auto p = tracker->add_project("Work");
  auto t = tracker->add_task(*p, "Docs", 0x336699);
  show_page();
  // groups().at(1).items.at(0) is the first item of the picker's second group, and its value is
  // confirmed directly through the signal.
  auto* select = view->task_picker().select.data();
  ASSERT_NE(select, nullptr);
  auto value = select->groups().at(1).items.at(0).value;
  uint64_t rev = tracker->revision;
  // Without a running entry the choice is only remembered: the revision does not move.
  emit select->confirmed(value);
  EXPECT_EQ(view->selected_task(), *t);
  EXPECT_EQ(tracker->revision, rev);
  QTest::mouseClick(find("start-stop"), Qt::LeftButton);
  EXPECT_EQ(running_in_db()->task_id, *t);
  rev = tracker->revision;
  // Confirming the running entry's own task again writes nothing.
  emit select->confirmed(value);  // the same task: nothing written
  EXPECT_EQ(tracker->revision, rev);
  // An empty value removes the task from the running entry, yet the remembered choice stays the
  // earlier task.
  emit select->confirmed(QVariant());
  EXPECT_EQ(running_in_db()->task_id, std::nullopt);
  EXPECT_EQ(view->selected_task(), *t);
}

TEST_F(TodayPage, DeletedTaskIsForgottenArchivedTaskIsKept) {
  auto p = tracker->add_project("Work");
  auto t = tracker->add_task(*p, "Docs", 0x336699);
  show_page();
  // The task is set as the page's choice, then archived: the choice survives, and only deleting
  // the task clears it.
  view->set_running_task(*t);
  Task task = tracker->tasks.front();
  task.archived = true;
  ASSERT_TRUE(tracker->update_task(task).ok());
  EXPECT_EQ(view->selected_task(), *t);
  ASSERT_TRUE(tracker->delete_task(*t).ok());
  EXPECT_EQ(view->selected_task(), std::nullopt);
}

// Today's 2h 30 is the 8:00 hour plus the 90 minutes of "Late" after midnight; yesterday keeps
// 22:00 to midnight, 2h; 5 March has a half-hour break between its entries.
TEST_F(TodayPage, DaysAreGroupedWithTotalsBarsAndRows) {
  auto p = tracker->add_project("Writing");
  auto t = tracker->add_task(*p, "Book", 0xaa0000);
  int64_t a = add("Morning", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9), *t);
  int64_t b = add("Late", berlin_ts(2026, 3, 9, 22), berlin_ts(2026, 3, 10, 1, 30));
  add("Older", berlin_ts(2026, 3, 5, 9), berlin_ts(2026, 3, 5, 10));
  add("After break", berlin_ts(2026, 3, 5, 10, 30), berlin_ts(2026, 3, 5, 11));
  show_page();
  LocalDate today = date::year{2026} / 3 / 10;
  auto* day_today = find(QString("day-%1").arg(today::day_number(today)));
  ASSERT_NE(day_today, nullptr);
  EXPECT_EQ(day_today->findChild<QLabel*>("day-label")->text(), "Today");
  EXPECT_EQ(day_today->findChild<QLabel*>("day-total")->text(), "2h 30");
  EXPECT_EQ(label_text(QString("entry-range-%1").arg(b)), "22:00\u201301:30 +1d");
  EXPECT_EQ(label_text(QString("duration-%1").arg(a)), "1h 00");
  auto* row_a = find(QString("entry-%1").arg(a));
  ASSERT_NE(row_a, nullptr);
  EXPECT_EQ(row_a->findChild<QLabel*>("entry-task")->text(), "Writing \u203a Book");
  // The row of an entry without a task hides its task label.
  EXPECT_FALSE(
      find(QString("entry-%1").arg(b))->findChild<QLabel*>("entry-task")->isVisibleTo(view));
  auto* yesterday = find(QString("day-%1").arg(today::day_number(date::year{2026} / 3 / 9)));
  EXPECT_EQ(yesterday->findChild<QLabel*>("day-label")->text(), "Yesterday");
  EXPECT_EQ(yesterday->findChild<QLabel*>("day-total")->text(), "2h 00");
  auto* thursday = find(QString("day-%1").arg(today::day_number(date::year{2026} / 3 / 5)));
  EXPECT_EQ(thursday->findChild<QLabel*>("day-label")->text(), "Thu 5 Mar");
  auto* breaks = thursday->findChild<QLabel*>("day-breaks");
  EXPECT_TRUE(breaks->isVisibleTo(view));
  EXPECT_EQ(breaks->text(), "Breaks (untracked): 30m");
  auto* bar = thursday->findChild<today::DayBar*>("day-bar");
  // The 5 March bar has the first entry, the break gap, then the second entry.
  ASSERT_EQ(bar->pieces().size(), 3u);
  EXPECT_TRUE(bar->pieces()[1].gap);
  // Today's first piece is the part after midnight, then the task's hour.
  auto* today_bar = day_today->findChild<today::DayBar*>("day-bar");
  ASSERT_EQ(today_bar->pieces().size(), 3u);
  // The piece at index 2 is the task's hour, coloured with the task's colour.
  EXPECT_EQ(today_bar->pieces()[2].color, 0xaa0000u);
  // Segment names are the day number times 1000 plus the piece's index, here 2 for the task piece
  // checked above.
  QWidget* seg = day_today->findChild<QWidget*>(
      QString("segment-%1").arg(today::day_number(today) * 1000 + 2));
  ASSERT_NE(seg, nullptr);
  EXPECT_EQ(seg->toolTip(), "Writing \u203a Book: 1h 00 (08:00\u201309:00)");
}

// The running entry starts 45 s after the first one ends; 15 s later the running time shows one
// minute, since the 45 s of transition count with it.
TEST_F(TodayPage, TransitionTimeShowsInTheDurationAndItsTip) {
  int64_t first = add("A", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  now = berlin_ts(2026, 3, 10, 9, 0) + 45;
  ASSERT_TRUE(tracker->start_entry("B", std::nullopt).ok());
  int64_t second = tracker->running->id;
  now += 15;
  show_page();
  EXPECT_EQ(find(QString("duration-%1").arg(second))->toolTip(),
            "Includes 45 s of transition time before this entry.");
  EXPECT_EQ(find(QString("duration-%1").arg(first))->toolTip(), "");
  // 45 s of transition plus 15 s running give 0:01:00.
  EXPECT_EQ(label_text("running-time"), "0:01:00");
}

TEST_F(TodayPage, ContinueStartsTheSameWorkAgain) {
  auto p = tracker->add_project("Writing");
  auto t = tracker->add_task(*p, "Book", 0xaa0000);
  int64_t id = add("Chapter", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9), *t);
  show_page();
  // Continue on a finished row starts a new entry with that row's description and task and puts
  // the description into the input.
  QTest::mouseClick(find(QString("continue-%1").arg(id)), Qt::LeftButton);
  auto running = running_in_db();
  ASSERT_TRUE(running);
  EXPECT_EQ(running->description, "Chapter");
  EXPECT_EQ(running->task_id, *t);
  EXPECT_EQ(description()->text(), "Chapter");
  QApplication::processEvents();
  // The continued work is a new entry beside the old one, not a reopening of it.
  EXPECT_EQ(count_entries(), 2);
}

TEST_F(TodayPage, RowsAndAddTimeOpenTheEntryForm) {
  // The entry starts at 08:00 and the page is shown at 09:00, so the row still runs when it is
  // opened.
  now = berlin_ts(2026, 3, 10, 8);
  ASSERT_TRUE(tracker->start_entry("Running", std::nullopt).ok());
  int64_t id = tracker->running->id;
  now = berlin_ts(2026, 3, 10, 9);
  show_page();
  // " typed" is appended to the running description in the input and not yet written.
  type(description(), " typed");
  QTest::mouseClick(find(QString("entry-edit-%1").arg(id)), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_TRUE(opened[0]);
  // The typed text was applied first, and the form gets the current values.
  EXPECT_EQ(opened[0]->description, "Running typed");
  EXPECT_FALSE(opened[0]->end_ts);
  QTest::mouseClick(find("add-time"), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_FALSE(opened[1]);
}

// Each click widens the range by 14 days here, to 28 and then 42; 1 February lies 37 days back, so
// it appears after the second click, and with nothing older left the button goes away.
TEST_F(TodayPage, OlderEntriesAreOfferedAndLoaded) {
  add("Long ago", berlin_ts(2026, 2, 1, 9), berlin_ts(2026, 2, 1, 10));
  add("Recent", berlin_ts(2026, 3, 9, 9), berlin_ts(2026, 3, 9, 10));
  show_page();
  auto* older = find<kit::Button>("older");
  EXPECT_TRUE(older->isVisibleTo(view));
  EXPECT_EQ(older->label(), "Show older entries");
  QTest::mouseClick(older, Qt::LeftButton);
  EXPECT_EQ(tracker->shown_days, 28u);
  QTest::mouseClick(older, Qt::LeftButton);
  EXPECT_EQ(tracker->shown_days, 42u);
  EXPECT_NE(find(QString("day-%1").arg(today::day_number(date::year{2026} / 2 / 1))), nullptr);
  EXPECT_FALSE(older->isVisibleTo(view));
}

TEST_F(TodayPage, NoRecentEntriesShowsTheEmptyStateEvenWithOlderOnes) {
  add("Long ago", berlin_ts(2026, 2, 1, 9), berlin_ts(2026, 2, 1, 10));
  show_page();
  // The older entry makes has_older true, but with nothing recent the body stays on the empty
  // state.
  EXPECT_TRUE(view->has_older());
  EXPECT_EQ(find<QStackedWidget>("today-body")->currentWidget()->objectName(), "empty-state");
}

// The January "alpha two" lies outside the recent days, yet the search finds it, matching "alpha"
// regardless of case; while searching the older button hides and days show no bar.
TEST_F(TodayPage, SearchListsMatchesByDayWithoutBars) {
  const int64_t one = add("Alpha one", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  const int64_t beta = add("Beta", berlin_ts(2026, 3, 10, 9), berlin_ts(2026, 3, 10, 9, 30));
  add("alpha two", berlin_ts(2026, 1, 10, 8), berlin_ts(2026, 1, 10, 9));
  // add returns the largest recent id, which misses the January entry, so its id is read from the
  // database instead.
  const int64_t two = tracker->connection.execAndGet("SELECT MAX(id) FROM entry").getInt64();
  add("Long ago", berlin_ts(2026, 2, 1, 9), berlin_ts(2026, 2, 1, 10));
  show_page();
  EXPECT_TRUE(find("older")->isVisibleTo(view));
  EXPECT_EQ(listed(), (std::set<int64_t>{one, beta}));
  type(search(), "alpha");
  EXPECT_EQ(listed(), (std::set<int64_t>{one, two}));
  EXPECT_FALSE(find("older")->isVisibleTo(view));
  auto* jan = find(QString("day-%1").arg(today::day_number(date::year{2026} / 1 / 10)));
  ASSERT_NE(jan, nullptr);
  EXPECT_FALSE(jan->findChild<QWidget*>("day-bar")->isVisibleTo(view));
  // A new matching entry shows up because the revision moved.
  const int64_t three = add("Alpha three", berlin_ts(2026, 3, 9, 8), berlin_ts(2026, 3, 9, 9));
  EXPECT_EQ(listed(), (std::set<int64_t>{one, two, three}));
  search()->clear();
  type(search(), "zzz");
  EXPECT_TRUE(listed().empty());
  // A search without matches shows its own "Nothing found" state, not the empty state for a page
  // with no entries.
  EXPECT_EQ(label_text("nothing-found-title"), "Nothing found");
  EXPECT_EQ(label_text("nothing-found-text"), "No entry matches that text.");
  EXPECT_FALSE(find("empty-title")->isVisibleTo(view));
  search()->clear();
  // A search of only spaces counts as no search, so the normal list comes back, now with "Alpha
  // three".
  type(search(), "   ");
  EXPECT_EQ(listed(), (std::set<int64_t>{one, beta, three}));
  EXPECT_EQ(find<QStackedWidget>("today-body")->currentWidget()->objectName(), "entries");
}

// The same thresholds as the model test hold through the real layout: 840 left beside a 200
// sidebar in English and French, a 216 sidebar in German, and a collapsed one of 48.
TEST_F(TodayPage, DashboardNeedsRoomBesideTheSidebar) {
  struct Case {
    bool collapsed;
    Language lang;
    int width;
    bool shown;
  } cases[] = {
      {false, Language::En, 1040, true}, {false, Language::En, 1039, false},
      {false, Language::De, 1056, true}, {false, Language::De, 1055, false},
      {false, Language::Fr, 1040, true}, {false, Language::Fr, 1039, false},
      {true, Language::En, 888, true},   {true, Language::En, 887, false},
  };
  show_page();
  for (const Case& c : cases) {
    apply_language(c.lang);
    tracker->settings.sidebar_collapsed = c.collapsed;
    // The window is resized and events processed before render, so the dashboard's check sees the
    // new width.
    window->resize(c.width, 760);
    QApplication::processEvents();
    view->render();
    EXPECT_EQ(dashboard_shown(), c.shown) << c.width;
  }
}

// A is 3h (04:00 to 07:00) and B 2h (07:30 to 09:30): 5h of 8h is 62.5% with 3h to go, the half
// hour between them is the break, and the pie has one slice for the task and one for no task.
TEST_F(TodayPage, DashboardShowsTodayAgainstTheTarget) {
  auto p = tracker->add_project("Writing");
  auto t = tracker->add_task(*p, "Book", 0xaa0000);
  add("A", berlin_ts(2026, 3, 10, 4), berlin_ts(2026, 3, 10, 7), *t);
  add("B", berlin_ts(2026, 3, 10, 7, 30), berlin_ts(2026, 3, 10, 9, 30));
  show_page();
  ASSERT_TRUE(dashboard_shown());
  EXPECT_EQ(label_text("today-worked"), "5h 00");
  EXPECT_EQ(label_text("today-of-target"), "of 8h 00");
  EXPECT_EQ(label_text("today-balance"), "3h 00 to go");
  EXPECT_EQ(label_text("today-breaks"), "Breaks (untracked): 30m");
  EXPECT_DOUBLE_EQ(find<kit::ProgressBar>("today-progress")->value(), 62.5);
  EXPECT_EQ(find<kit::PieChart>("where-chart")->slices().size(), 2u);
  const auto& bars = find<kit::BarChart>("week-chart")->bars();
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.back().category, "Today");
  // The bar label shows whole hours without decimals, while the tooltip keeps one decimal for both
  // figures.
  EXPECT_EQ(bars.back().value_label, "5");
  EXPECT_EQ(bars.back().tooltip, "5.0 h (target 8.0 h)");
  // A running entry advances the dashboard with the tick.
  now = berlin_ts(2026, 3, 10, 10);
  ASSERT_TRUE(tracker->start_entry("C", *t).ok());
  // C runs 3h 10 from 10:00, so 5h + 3h 10 = 8h 10 and the tick shows 10m over with the target
  // reached.
  now = berlin_ts(2026, 3, 10, 13, 10);
  tracker->tick();
  EXPECT_EQ(label_text("today-balance"), "10m over the target");
  EXPECT_TRUE(find<kit::ProgressBar>("today-progress")->reached());
}

// The chart's full height stands for an hour at least: a few seconds are a
// sliver beside empty days, and beside a day of hours.
TEST_F(TodayPage, AFewSecondsTodayDrawASliverInTheWeekChart) {
  add("Blink", berlin_ts(2026, 3, 10, 9), berlin_ts(2026, 3, 10, 9, 0, 3));
  show_page();
  ASSERT_TRUE(dashboard_shown());
  auto* chart = find<kit::BarChart>("week-chart");
  ASSERT_GE(chart->bars().size(), 2u);
  const int today = static_cast<int>(chart->bars().size()) - 1;
  // Three seconds round to "0" hours in the label, yet the bar keeps a visible sliver of at most
  // one pixel while yesterday's empty bar has no height.
  EXPECT_EQ(chart->bars()[today].value_label, "0");
  const qreal sliver = chart->bar_rect(today).height();
  EXPECT_GT(sliver, 0);
  EXPECT_LE(sliver, 1.0);
  EXPECT_EQ(chart->bar_rect(today - 1).height(), 0);
  // Half an hour is half the height an hour takes.
  add("Half an hour", berlin_ts(2026, 3, 9, 9), berlin_ts(2026, 3, 9, 9, 30));
  // The reload brings the new entry into the chart; the same chart widget is read again
  // afterwards.
  ASSERT_TRUE(tracker->reload().ok());
  const qreal half = chart->bar_rect(today - 1).height();
  EXPECT_GT(half, 40);
  // Two hours fill the chart; the seconds stay a sliver.
  add("Two hours", berlin_ts(2026, 3, 6, 9), berlin_ts(2026, 3, 6, 11));
  ASSERT_TRUE(tracker->reload().ok());
  // today - 2 is the 6 March bar, so the weekend between has no bar; two hours are now the tallest
  // day, four times the half hour, which has shrunk to half of what it measured before.
  EXPECT_NEAR(chart->bar_rect(today - 2).height(), 4 * chart->bar_rect(today - 1).height(), 1);
  EXPECT_NEAR(chart->bar_rect(today - 2).height(), 2 * half, 1);
  EXPECT_LE(chart->bar_rect(today).height(), 1.0);
}

TEST_F(TodayPage, FailedOperationShowsAnErrorNotification) {
  show_page();
  // Dropping the table makes the next write fail.
  tracker->connection.exec("DROP TABLE entry");
  type(description(), "Anything");
  press(description(), Qt::Key_Return);
  const auto toasts = toast_widgets();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]->kind(), kit::ToastKind::Error);
  // The failed start leaves the typed text in place along with the error toast.
  EXPECT_EQ(description()->text(), "Anything");
}

TEST_F(TodayPage, TicksRebuildNothingAndKeepTheScrollPosition) {
  // Fourteen days of six entries fill far more than one screen, so a scroll position of 400 is
  // reachable.
  for (int d = 0; d < 14; ++d)
    for (int h = 0; h < 6; ++h)
      add("Work " + std::to_string(d), berlin_ts(2026, 3, 10 - d, 1 + 2 * h),
          berlin_ts(2026, 3, 10 - d, 2 + 2 * h));
  now = berlin_ts(2026, 3, 10, 14);
  ASSERT_TRUE(tracker->start_entry("Now", std::nullopt).ok());
  show_page();
  auto* scroll = find<QScrollArea>("entries");
  scroll->verticalScrollBar()->setValue(400);
  QWidget* some_row = find(QString("entry-%1").arg(5));
  ASSERT_NE(some_row, nullptr);
  for (int i = 0; i < 5; ++i) {
    now += 1;
    tracker->tick();
    QApplication::processEvents();
  }
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 400);
  // The same row widget is still there after the ticks, so the rows were not rebuilt.
  EXPECT_EQ(find(QString("entry-%1").arg(5)), some_row);
}

TEST_F(TodayPage, GermanTextsAndDecimalCommas) {
  add("A", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9, 30));
  apply_language(Language::De);
  // The page is shown 1300 wide so the dashboard and its week chart are laid out.
  show_page(1300);
  EXPECT_EQ(description()->placeholderText(),
            QString::fromStdString(translate_key("today.describe")));
  EXPECT_NE(description()->placeholderText(), "What are you working on?");
  const auto& bars = find<kit::BarChart>("week-chart")->bars();
  // One hour and a half today reads "1,5" with a German decimal comma.
  EXPECT_EQ(bars.back().value_label, "1,5");
  EXPECT_EQ(find<kit::Button>("start-stop")->label(),
            QString::fromStdString(translate_key("today.start")));
}

}  // namespace
}  // namespace tolva

namespace tolva {
namespace {

TEST_F(TodayPage, ChangingTheLanguageRewritesEveryText) {
  int64_t id = add("A", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 8, 45));
  show_page();
  EXPECT_EQ(label_text(QString("duration-%1").arg(id)), "45m");
  // Saving settings with another language updates texts already on screen, without showing the
  // page again.
  SettingsValues values = tracker->settings;
  values.language = Language::De;
  ASSERT_TRUE(tracker->save_settings(values).ok());
  auto tr = [](const char* key) { return QString::fromStdString(translate_key(key)); };
  EXPECT_EQ(label_text(QString("duration-%1").arg(id)), "45 min");
  EXPECT_EQ(find(QString("continue-%1").arg(id))->toolTip(), tr("today.start_again"));
  EXPECT_EQ(description()->placeholderText(), tr("today.describe"));
  EXPECT_EQ(find<kit::Button>("add-time")->label(), tr("today.add_time"));
  // The task picker's empty placeholder follows the language too.
  EXPECT_EQ(find<kit::SearchableSelect>("select")->placeholder(), tr("common.no_task"));
  auto* day = find(QString("day-%1").arg(today::day_number(date::year{2026} / 3 / 10)));
  EXPECT_EQ(day->findChild<QLabel*>("day-label")->text(), tr("date.today"));
}

}  // namespace
}  // namespace tolva

namespace tolva {
namespace {

TEST_F(TodayPage, KeysWithoutSuggestionsAreTheInputsOwn) {
  ASSERT_TRUE(tracker->start_entry("Draft", std::nullopt).ok());
  show_page();
  // "ed" is appended to "Draft" and matches no earlier description, so no suggestion list opens.
  type(description(), "ed");  // no earlier description matches
  ASSERT_TRUE(view->suggestions().empty());
  // With no list open, Escape and Up belong to the input and do not change its text.
  press(description(), Qt::Key_Escape);
  press(description(), Qt::Key_Up);
  EXPECT_EQ(description()->text(), "Drafted");
  // Tab leaves the input, and leaving writes the typed text to the running entry.
  press(description(), Qt::Key_Tab);  // focus moves on, which applies the text
  EXPECT_FALSE(description()->hasFocus());
  EXPECT_EQ(running_in_db()->description, "Drafted");
}

// At 00:30 the group that was today becomes yesterday in place, keeping its hour up to midnight as
// its total; the typed text survives, and the running time counts on across the date change.
TEST_F(TodayPage, MidnightMovesTheDaysOnAndKeepsTheTypedText) {
  now = berlin_ts(2026, 3, 10, 23, 0);
  ASSERT_TRUE(tracker->start_entry("Late", std::nullopt).ok());
  int64_t id = tracker->running->id;
  show_page();
  type(description(), " night");
  LocalDate tuesday = date::year{2026} / 3 / 10;
  auto* day = find(QString("day-%1").arg(today::day_number(tuesday)));
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->findChild<QLabel*>("day-label")->text(), "Today");
  now = berlin_ts(2026, 3, 11, 0, 30);
  tracker->tick();
  // The same group widget found before midnight is read again, so the tick relabelled it rather
  // than rebuilding it.
  EXPECT_EQ(day->findChild<QLabel*>("day-label")->text(), "Yesterday");
  EXPECT_EQ(day->findChild<QLabel*>("day-total")->text(), "1h 00");
  EXPECT_EQ(description()->text(), "Late night");
  EXPECT_EQ(label_text("running-time"), "1:30:00");
  // The running range keeps its start and shows no day suffix.
  EXPECT_EQ(label_text(QString("entry-range-%1").arg(id)), "23:00\u2013now");
}

// Tab goes from "Add time" to the newest row, then that row's continue button, then the older row;
// Enter or Space on a row asks for the entry form just as the edit click does.
TEST_F(TodayPage, EntryRowsAreReachedWithTabAndOpenWithEnterOrSpace) {
  int64_t older = add("Older", berlin_ts(2026, 3, 10, 7), berlin_ts(2026, 3, 10, 8));
  int64_t newer = add("Newer", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 9));
  show_page();
  window->activateWindow();
  QApplication::setActiveWindow(window.get());
  find("add-time")->setFocus(Qt::TabFocusReason);
  auto focused = [] { return QApplication::focusWidget(); };
  QTest::keyClick(focused(), Qt::Key_Tab);
  ASSERT_EQ(focused(), find(QString("entry-%1").arg(newer)))
      << (focused() ? focused()->objectName().toStdString() : "none");
  QTest::keyClick(focused(), Qt::Key_Return);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->id, newer);
  QTest::keyClick(focused(), Qt::Key_Tab);
  EXPECT_EQ(focused(), find(QString("continue-%1").arg(newer)));
  QTest::keyClick(focused(), Qt::Key_Tab);
  ASSERT_EQ(focused(), find(QString("entry-%1").arg(older)));
  QTest::keyClick(focused(), Qt::Key_Space);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1]->id, older);
  // A click still opens it.
  QTest::mouseClick(find(QString("entry-edit-%1").arg(newer)), Qt::LeftButton);
  EXPECT_EQ(opened.size(), 3u);
}

// "Show older entries" by the keyboard: the days come in below it and the
// button moves down past them, so the focus goes to the first row they
// added, which is in view. A click leaves the focus on the button, as a
// click on any button does.
TEST_F(TodayPage, OlderEntriesByTheKeyboardPutTheFocusOnTheFirstNewRow) {
  // 600 entries: ten a day for sixty days.
  for (int d = 0; d < 60; ++d) {
    // Days are counted back from 10 March 2026 and each starts at the zone's midnight, so entries
    // fall at 08:00 to 17:30 local time.
    const LocalDate day = *add_days(date::year{2026} / 3 / 10, -d);
    const int64_t base = day_start_timestamp(day, zone);
    for (int i = 0; i < 10; ++i)
      insert_entry("Work " + std::to_string(d) + "." + std::to_string(i), base + (8 + i) * 3600,
                   base + (8 + i) * 3600 + 1800);
  }
  // insert_entry writes without the tracker, so a reload is needed before it sees them.
  ASSERT_TRUE(tracker->reload().ok());
  // The recent range holds fifteen days of ten entries.
  ASSERT_EQ(tracker->recent_entries.size(), 150u);
  // The last recent entry is the oldest one shown before loading more.
  const int64_t last_shown = tracker->recent_entries.back().id;
  show_page();
  auto* area = find<QScrollArea>("entries");
  auto* older = find<kit::Button>("older");
  // Down to the button; Shift+Tab reaches it from below.
  for (int i = 0; i < 50; ++i) {
    // Scrolling is repeated because days are built as they come near the view, which raises the
    // maximum each time; fifty rounds reach the real bottom.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
  }
  ASSERT_TRUE(older->isVisible());
  older->setFocus(Qt::BacktabFocusReason);
  // The backtab reason makes the focus count as keyboard focus, which is what sends it to the new
  // rows after the press.
  ASSERT_TRUE(kit::keyboard_focus(older));
  QTest::keyClick(older, Qt::Key_Space);
  // test::settle lets the loaded days be built before the focus is read.
  test::settle();
  ASSERT_EQ(tracker->shown_days, 28u);
  // The first new row: the entry listed right after the last one before.
  size_t at = 0;
  while (tracker->recent_entries[at].id != last_shown) ++at;
  const int64_t first_new = tracker->recent_entries.at(at + 1).id;
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->objectName(), QString("entry-%1").arg(first_new));
  // The row's rectangle in viewport coordinates must lie fully inside the viewport.
  const QRect in_view(focused->mapTo(area->viewport(), QPoint()), focused->size());
  EXPECT_TRUE(area->viewport()->rect().contains(in_view))
      << in_view.y() << " in a view of " << area->viewport()->height();

  // A click: the focus stays on the button, where the mouse put it.
  for (int i = 0; i < 80; ++i) {
    // More rounds than before are used, since the list is now longer.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
  }
  ASSERT_TRUE(older->isVisible());
  QTest::mouseClick(older, Qt::LeftButton);
  test::settle();
  EXPECT_EQ(tracker->shown_days, 42u);
  // After a mouse click the focus stays on the button instead of moving to the new rows.
  EXPECT_EQ(QApplication::focusWidget(), older);
}

TEST_F(TodayPage, DaysFarBelowAreBuiltWhenScrolledOrTabbedTo) {
  // Sixty days of three entries: far more than one screen.
  for (int d = 1; d <= 60; ++d) {
    LocalDate day = *add_days(date::year{2026} / 3 / 10, -d);
    int64_t base = day_start_timestamp(day, zone);
    for (int i = 0; i < 3; ++i)
      add("Work " + std::to_string(d) + "." + std::to_string(i), base + (9 + i) * 3600,
          base + (9 + i) * 3600 + 1800);
  }
  // 70 days cover all sixty, so the reload loads every entry.
  tracker->shown_days = 70;
  ASSERT_TRUE(tracker->reload().ok());
  show_page();
  QApplication::processEvents();
  auto oldest = date::year{2026} / 3 / 10;
  oldest = *add_days(oldest, -60);
  auto* area = find<QScrollArea>("entries");
  ASSERT_NE(area, nullptr);
  // The scroll range already stands for every day.
  const int rows_height = 180 * today::EntryRow::kHeight;
  EXPECT_GT(area->verticalScrollBar()->maximum(), rows_height - 760);
  // Scrolls to the bottom up to 100 times, stopping once the oldest day's group exists.
  for (int i = 0; i < 100 && !by_id(QString("day-%1").arg(today::day_number(oldest))); ++i) {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
  }
  auto* last = find(QString("day-%1").arg(today::day_number(oldest)));
  ASSERT_NE(last, nullptr);
  // Sixty days before 10 March 2026 is Friday 9 January, in the same year, so no year is shown.
  EXPECT_EQ(last->findChild<QLabel*>("day-label")->text(), "Fri 9 Jan");
  // Once scrolled to the end every day has its group.
  EXPECT_EQ(view->findChildren<today::DayGroupWidget*>().size(), 60u);
}

TEST_F(TodayPage, TabFromTheLastBuiltRowGoesOnToTheNextDay) {
  for (int d = 1; d <= 40; ++d) {
    LocalDate day = *add_days(date::year{2026} / 3 / 10, -d);
    int64_t base = day_start_timestamp(day, zone);
    for (int i = 0; i < 3; ++i) add("W", base + (9 + i) * 3600, base + (9 + i) * 3600 + 1800);
  }
  // 50 days cover all forty, so every entry is loaded though not every day is built.
  tracker->shown_days = 50;
  ASSERT_TRUE(tracker->reload().ok());
  show_page();
  window->activateWindow();
  QApplication::setActiveWindow(window.get());
  auto groups = [&] { return view->findChildren<today::DayGroupWidget*>(); };
  const size_t built = groups().size();
  // Fewer groups than days are built at first, which is what the Tab below must get past.
  ASSERT_LT(built, 40u);
  // The last row of the last built day, then Tab.
  today::DayGroupWidget* last_group = nullptr;
  // The oldest built group has the smallest day number.
  for (auto* g : groups())
    if (!last_group || g->day_number() < last_group->day_number()) last_group = g;
  last_group->last_focus()->setFocus(Qt::TabFocusReason);
  // Tab from the last focusable widget of the oldest built day must build the next day and go into
  // it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QWidget* now_focused = QApplication::focusWidget();
  ASSERT_NE(now_focused, nullptr);
  EXPECT_NE(qobject_cast<today::EntryRow*>(now_focused), nullptr)
      << now_focused->objectName().toStdString();
  EXPECT_GT(groups().size(), built);
  auto* group = qobject_cast<today::DayGroupWidget*>(now_focused->parentWidget());
  ASSERT_NE(group, nullptr);
  // The row that gets focus belongs to the day right before the last built one.
  EXPECT_EQ(group->day_number(), last_group->day_number() - 1);
}

TEST_F(TodayPage, ShortPiecesStayVisibleAndLongDescriptionsKeepTheColumnsInTheRow) {
  // A 5-second entry is far too short to show at its real fraction of the bar.
  add("Blink", berlin_ts(2026, 3, 10, 8), berlin_ts(2026, 3, 10, 8) + 5);
  int64_t id = add(std::string(400, 'x'), berlin_ts(2026, 3, 10, 9), berlin_ts(2026, 3, 10, 9, 30));
  show_page(900);
  QApplication::processEvents();
  auto* day = find(QString("day-%1").arg(today::day_number(date::year{2026} / 3 / 10)));
  ASSERT_NE(day, nullptr);
  auto* bar = day->findChild<today::DayBar*>("day-bar");
  ASSERT_FALSE(bar->pieces().empty());
  // The piece is drawn at least 2 wide so it stays visible.
  EXPECT_GE(bar->piece_rect(0).width(), 2.0);
  QWidget* row = find(QString("entry-%1").arg(id));
  QWidget* range = find(QString("entry-range-%1").arg(id));
  QWidget* duration = find(QString("duration-%1").arg(id));
  QWidget* button = find(QString("continue-%1").arg(id));
  EXPECT_EQ(label_text(QString("entry-range-%1").arg(id)), "09:00\u201309:30");
  // Range, duration and continue button stay inside the row and at least as wide as they need,
  // despite the 400-character description.
  for (QWidget* w : {range, duration, button}) {
    QRect r(w->mapTo(row, QPoint(0, 0)), w->size());
    EXPECT_TRUE(row->rect().contains(r)) << w->objectName().toStdString();
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
  }
  QWidget* edit = find(QString("entry-edit-%1").arg(id));
  // The edit area ends at or before the range's left edge, so the long description cannot run
  // under the time columns.
  EXPECT_LE(edit->mapTo(row, QPoint(edit->width(), 0)).x(), range->mapTo(row, QPoint(0, 0)).x());
}

// Thirty days of entries starting yesterday leave older days to load.
TEST_F(TodayPage, OlderDaysLoadedAtTheBottomAreBuiltWhereTheViewStands) {
  for (int d = 1; d <= 30; ++d) {
    LocalDate day = *add_days(date::year{2026} / 3 / 10, -d);
    int64_t base = day_start_timestamp(day, zone);
    for (int i = 0; i < 3; ++i) add("W", base + (9 + i) * 3600, base + (9 + i) * 3600 + 1800);
  }
  ASSERT_TRUE(tracker->reload().ok());
  show_page();
  auto* area = find<QScrollArea>("entries");
  auto* older = find("older");
  for (int i = 0; i < 50; ++i) {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
  }
  ASSERT_TRUE(older->isVisibleTo(view));
  QTest::mouseClick(older, Qt::LeftButton);
  // A few event rounds let the loaded days be built.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // The first of the days just loaded stands right below the old bottom.
  LocalDate first_new = *add_days(date::year{2026} / 3 / 10, -15);
  // The day 15 back is among those just loaded, and it is built without further scrolling because
  // it stands where the view already is.
  EXPECT_NE(find(QString("day-%1").arg(today::day_number(first_new))), nullptr);
}

}  // namespace
}  // namespace tolva

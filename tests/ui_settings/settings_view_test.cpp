// The Settings page driven through its widgets under the offscreen platform,
// on a real database file; the desktop's file prompt and file manager are
// stand-ins on a private session bus, the update server one on 127.0.0.1.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "store/database.h"
#include "store/file_status.h"
#include "support/access_events.h"
#include "support/cut_texts.h"
#include "support/desktop_stand_ins.h"
#include "support/env.h"
#include "support/local_server.h"
#include "support/window_fixture.h"
#include "tracker/import.h"
#include "tracker/settings.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/button.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/card.h"
#include "ui/kit/select.h"
#include "ui/kit/text_input.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/toggle_group.h"
#include "ui/kit/tooltip_text.h"
#include "ui/settings/settings_input.h"
#include "ui/settings/settings_model.h"
#include "ui/settings/settings_view.h"
#include "ui/updates/updates.h"

#include <QUrl>

namespace tolva {
namespace {

namespace fs = std::filesystem;
using test::DesktopStandIns;

// The previous tracker's file as write_source writes it: one project, two tasks and three entries,
// one of them without a task. A first import of it therefore reports 3 entries, 2 tasks and 1
// project.
constexpr const char* kSourceSchema =
    "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL, archived INTEGER NOT "
    "NULL DEFAULT 0);"
    "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT NOT "
    "NULL, color INTEGER NOT NULL DEFAULT 0, archived INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id INTEGER, "
    "start_ts INTEGER NOT NULL, end_ts INTEGER);"
    "INSERT INTO projects VALUES (1, 'Work', 0);"
    "INSERT INTO tasks VALUES (1, 1, 'Mail', 16711680, 0), (2, 1, 'Calls', 0, 0);"
    "INSERT INTO entries VALUES (1, 'mail', 1, 1000, 2000), (2, 'call', 2, 3000, 3600),"
    "  (3, 'loose', NULL, 4000, 4100);";

// Shows the real SettingsView on a Tracker over a database file, with an Updates object that
// checks against the local server. Its helpers count the rows written to the setting table, make
// those writes fail, type into the inputs by key presses, pick a language through the list and
// write a previous-tracker file to import.
class SettingsPage : public test::PageFixture<SettingsView> {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // The data folder holds the Tracker's own file: tolva/tolva.db.
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The desktop object lives for the whole process, so each test starts it from its default
    // answers and empty records.
    desktop.reset();
    // The update server answers 500, so a check started from the page fails with a message unless
    // a test hands a result to apply_check_result itself.
    server.set("/latest.json", test::Answer{500, "Oops", "down"});
    UpdatesConfig config;
    config.endpoint = server.url("/latest.json");
    config.executable_path = (dir / "image").string();
    updates = std::make_unique<Updates>(config);
    // Two triggers add one to setting_writes for every row inserted into or updated in the setting
    // table, and writes() reads that counter. A language choice shows as eleven writes in the
    // tests below, so comparisons use differences of this count, not absolute values, once
    // anything has been saved.
    sql("CREATE TABLE setting_writes (n INTEGER); INSERT INTO setting_writes VALUES (0);"
        "CREATE TRIGGER count_insert AFTER INSERT ON setting BEGIN "
        "  UPDATE setting_writes SET n = n + 1; END;"
        "CREATE TRIGGER count_update AFTER UPDATE ON setting BEGIN "
        "  UPDATE setting_writes SET n = n + 1; END;");
  }

  // The page is given *updates by reference and goes with the base fixture, so the base teardown
  // runs before Updates is freed. The theme is put back to Light because kit::Theme is a single
  // instance and tests switch it to Dark or System.
  void TearDown() override {
    PageFixture::TearDown();
    updates.reset();
    kit::Theme::instance().apply(kit::ThemeChoice::Light);
  }

  // Wide enough for the column's width cap to matter and low enough that the page scrolls past 100
  // pixels, which the first test needs.
  QSize page_window_size() const override { return {1000, 700}; }
  // The page on the Tracker's own file unless show_page_on gives another.
  SettingsView* make_page(QWidget* window) override {
    return new SettingsView(*tracker, *updates, page_database.empty() ? db_path : page_database,
                            window);
  }
  void show_page_on(const fs::path& database) {
    // The path has to be set before show_page, which is where make_page reads it.
    page_database = database;
    show_page();
  }

  kit::TextInput* input(const char* id) const { return find<kit::TextInput>(id); }
  // What a label says, without the marks that let a path in it wrap.
  QString said(const char* id) const {
    return QAccessible::queryAccessibleInterface(find(id))->text(QAccessible::Name);
  }
  QString placeholder(const char* id) const {
    return find<settings::SettingsInput>(id)->placeholder();
  }
  // Toggles are addressed by their position in the group. For the working days that position
  // depends on the first day of the week, so an index is not a fixed day.
  QPushButton* toggle(const char* group, int index) const {
    return find<kit::ToggleGroup>(group)->toggle(index);
  }
  std::vector<bool> states(const char* group) const {
    return find<kit::ToggleGroup>(group)->states();
  }

  int writes() { return static_cast<int>(scalar("SELECT n FROM setting_writes")); }
  // A failed read and a missing key both come back as none.
  std::optional<std::string> stored(const char* key) {
    auto value = get_setting(tracker->connection, key);
    return value.ok() ? *value : std::nullopt;
  }
  // Every further save fails with a database error (or works again).
  void refuse_saves(bool refuse) {
    // BEFORE triggers abort the statement before the row changes, so the counting triggers never
    // fire and writes() stays as it was. 'disk says no' is the error text that the error.database
    // toasts carry.
    if (refuse)
      sql("CREATE TRIGGER refuse_insert BEFORE INSERT ON setting BEGIN "
          "  SELECT RAISE(ABORT, 'disk says no'); END;"
          "CREATE TRIGGER refuse_update BEFORE UPDATE ON setting BEGIN "
          "  SELECT RAISE(ABORT, 'disk says no'); END;");
    else
      sql("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
  }

  // Replaces the text by key presses, the way a user edits, and leaves the focus in the field, so
  // nothing is committed yet. enter adds Return, one of the two ways an input commits; moving the
  // focus away is the other.
  void type(kit::TextInput* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  void enter(kit::TextInput* field, const QString& text) {
    type(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  // Opens the searchable list and clicks the one row whose text matches exactly, at its centre in
  // the viewport's coordinates, so the choice takes the same path as a mouse click.
  void choose_language(const QString& row) {
    auto* select = find<kit::SearchableSelect>("language-select");
    select->open_list();
    QListWidget* list = select->list();
    const auto items = list->findItems(row, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << row.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.front()).center());
  }

  // The source database is closed when it leaves scope at the end of this function, so its
  // contents are in the file before the page imports it. The path is returned so a test can write
  // and name the file in one expression.
  fs::path write_source(const fs::path& path) {
    fs::create_directories(path.parent_path());
    SQLite::Database source(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    source.exec(kSourceSchema);
    return path;
  }

  // Puts XDG_DATA_HOME back after each test, including the other data folders that some tests set.
  test::EnvGuard data_home{"XDG_DATA_HOME"};
  DesktopStandIns& desktop = DesktopStandIns::instance();
  test::LocalServer server;
  std::unique_ptr<Updates> updates;
  fs::path page_database;  // empty: the Tracker's own
};

// --- frame ---------------------------------------------------------------------

TEST_F(SettingsPage, TenCardsInOrderFollowTheLanguageAndTheScrollSurvivesARedraw) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The cards' titles in layout order. Only direct children of the column are listed, so any card
  // nested inside another is not counted.
  auto titles = [&] {
    QStringList out;
    for (auto* card :
         find("settings-column")->findChildren<kit::Card*>(QString(), Qt::FindDirectChildrenOnly))
      out << card->title();
    return out;
  };
  EXPECT_EQ(titles(), (QStringList{"Updates", "Appearance", "Language", "Week", "Time of day",
                                   "Durations in the reports", "Daily target",
                                   "Time between entries", "Day bar", "Data"}));
  // The column keeps its width cap inside the 1000-pixel window.
  EXPECT_LE(find("settings-column")->width(), 560);

  // notify makes the page redraw from the Tracker. The scroll position must survive that redraw,
  // and only scroll_to_top resets it.
  auto* bar = find<QScrollArea>("settings")->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(100);
  tracker->notify();
  EXPECT_EQ(bar->value(), 100);
  view->scroll_to_top();
  EXPECT_EQ(bar->value(), 0);

  // Saving German through the Tracker, not through the page, relabels every card, toggle and
  // button without showing the page again. The decimal sample becomes 1,5.
  SettingsValues german = tracker->settings;
  german.language = Language::De;
  ASSERT_TRUE(tracker->save_settings(german).ok());
  EXPECT_EQ(titles(), (QStringList{"Updates", "Darstellung", "Sprache", "Woche", "Uhrzeit",
                                   "Zeitangaben in den Berichten", "Tagesziel",
                                   "Zeit zwischen Einträgen", "Tagesleiste", "Daten"}));
  EXPECT_EQ(toggle("theme", 1)->text(), "Hell");
  EXPECT_EQ(toggle("week-start", 0)->text(), "Mo");
  EXPECT_EQ(toggle("time-format", 1)->text(), "1,5");
  EXPECT_EQ(find<kit::Button>("check-update")->label(), "Nach Updates suchen");
}

TEST_F(SettingsPage, TheWorkingDaysHintCountsTheDays) {
  SettingsValues one = tracker->settings;
  // Wednesday alone is bit 2 of the Monday-based mask. The hint text must equal the plural form
  // translate_count picks for a count of 1.
  one.work_days = 0b0000100;
  ASSERT_TRUE(tracker->save_settings(one).ok());
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto hint = [&] {
    return find("work-days")->parentWidget()->findChildren<QLabel*>().back()->text();
  };
  EXPECT_EQ(hint().toStdString(), translate_count("settings.work_days_hint", 1));
  EXPECT_NE(hint().indexOf("1 day of"), -1);
  // With Monday first, items 0, 1, 3 and 4 are Monday, Tuesday, Thursday and Friday; with
  // Wednesday they make 0b0011111, five days, and the hint counts them.
  click(toggle("work-days", 0));
  click(toggle("work-days", 1));
  click(toggle("work-days", 3));
  click(toggle("work-days", 4));
  EXPECT_EQ(tracker->settings.work_days, 0b0011111);
  EXPECT_NE(hint().indexOf("5 days of"), -1);
}

// --- language ------------------------------------------------------------------

TEST_F(SettingsPage, EveryLanguageRowSavesAlsoTheOneInForceAndSyncingNeverSaves) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* select = find<kit::SearchableSelect>("language-select");
  EXPECT_EQ(select->display_text(), "System");
  EXPECT_EQ(find("language")->width(), kit::rem(12));

  const struct {
    const char* row;
    const char* stored;
    std::optional<Language> language;
    const char* shown;
  } rows[] = {{"Français", "fr", Language::Fr, "Français"},
              {"Deutsch", "de", Language::De, "Deutsch"},
              {"Español", "es", Language::Es, "Español"},
              {"English", "en", Language::En, "English"},
              {"System", "system", std::nullopt, "System"}};
  // Each row saves, eleven setting rows at a time, and stores its code. System stores the word
  // system and leaves the Tracker's language unset, and the select then shows System again.
  for (const auto& r : rows) {
    const int before = writes();
    ASSERT_NO_FATAL_FAILURE(choose_language(QString::fromUtf8(r.row)));
    EXPECT_EQ(writes(), before + 11) << r.row;
    EXPECT_EQ(stored("language"), r.stored);
    EXPECT_EQ(tracker->settings.language, r.language);
    EXPECT_EQ(select->display_text(), QString::fromUtf8(r.shown));
  }
  // The system's language here is English (C locale): the page is English.
  EXPECT_EQ(current_language(), Language::En);

  // The row in force saves again, silently.
  const int before = writes();
  ASSERT_NO_FATAL_FAILURE(choose_language("System"));
  EXPECT_EQ(writes(), before + 11);
  EXPECT_TRUE(toasts().isEmpty());

  // A save from elsewhere moves the select without saving again.
  SettingsValues french = tracker->settings;
  french.language = Language::Fr;
  ASSERT_TRUE(tracker->save_settings(french).ok());
  EXPECT_EQ(select->display_text(), "Français");
  // The 22 writes are the 11 of the System row chosen again and the 11 of the Tracker's own save;
  // moving the select to Français added none.
  EXPECT_EQ(writes(), before + 22);

  // A value that is no row changes nothing.
  view->on_language_confirmed(QVariant());
  view->on_language_confirmed(QVariant(42));
  EXPECT_EQ(writes(), before + 22);
}

// The accessible name is the caption in the current language and the description is the language
// shown. Both change as soon as a row is chosen, because the choice changes the language in force.
TEST_F(SettingsPage, TheLanguageSelectReadsItsCaptionAndTheLanguageItShows) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* select = find<kit::SearchableSelect>("language-select");
  auto read = [select](QAccessible::Text text) {
    return QAccessible::queryAccessibleInterface(select)->text(text);
  };
  EXPECT_EQ(read(QAccessible::Name), "Language");
  EXPECT_EQ(read(QAccessible::Description), "System");
  ASSERT_NO_FATAL_FAILURE(choose_language("Deutsch"));
  EXPECT_EQ(read(QAccessible::Name), QString::fromStdString(translate_key("settings.language")));
  EXPECT_NE(read(QAccessible::Name), "Language");
  EXPECT_EQ(read(QAccessible::Description), "Deutsch");
  ASSERT_NO_FATAL_FAILURE(choose_language("System"));
  EXPECT_EQ(read(QAccessible::Name), "Language");
  EXPECT_EQ(read(QAccessible::Description), "System");
}

// With saves refused, choosing German shows the database error once, built from the trigger's
// message. The select, the Tracker's setting and the language in force stay as they were.
TEST_F(SettingsPage, AFailedLanguageSaveShowsOneErrorAndTheLanguageInForce) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  refuse_saves(true);
  ASSERT_NO_FATAL_FAILURE(choose_language("Deutsch"));
  EXPECT_EQ(toasts(), QStringList{QString::fromStdString(
                          translate_key("error.database", {{"error", "disk says no"}}))});
  EXPECT_EQ(find<kit::SearchableSelect>("language-select")->display_text(), "System");
  EXPECT_EQ(tracker->settings.language, std::nullopt);
  EXPECT_EQ(current_language(), Language::En);
}

// --- typed inputs --------------------------------------------------------------

TEST_F(SettingsPage, InputsCommitOnEnterAndOnLeavingAndKeepTheTargetAsTyped) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(input("target")->text(), "8:00");
  EXPECT_EQ(placeholder("target"), "H:MM");
  EXPECT_EQ(input("gaps")->text(), "60");
  EXPECT_EQ(placeholder("gaps"), "0");
  EXPECT_EQ(input("day-start")->text(), "8");
  EXPECT_EQ(placeholder("day-start"), "0");
  EXPECT_EQ(input("day-end")->text(), "18");
  EXPECT_EQ(placeholder("day-end"), "0");

  enter(input("target"), " 7:30 ");
  EXPECT_EQ(stored("target_minutes"), "450");
  EXPECT_EQ(input("target")->text(), " 7:30 ");
  enter(input("target"), "8");
  EXPECT_EQ(stored("target_minutes"), "480");
  EXPECT_EQ(input("target")->text(), "8");

  // Leaving the input commits too.
  type(input("gaps"), "900");
  // Here the gaps value is committed by moving the focus to another input; no Return is sent.
  input("day-end")->setFocus();
  EXPECT_EQ(stored("transition_seconds"), "900");

  enter(input("day-end"), "12am");
  EXPECT_EQ(stored("day_end_hour"), "24");
  EXPECT_EQ(input("day-end")->text(), "24");
  enter(input("day-start"), "7pm");
  EXPECT_EQ(tracker->settings.day_start_hour, 19u);
  EXPECT_EQ(input("day-start")->text(), "19");
  enter(input("day-start"), "07");
  EXPECT_EQ(input("day-start")->text(), "7");
  const int before = writes();
  enter(input("day-start"), "07");  // 7 is stored already: shown as 7, not saved
  EXPECT_EQ(input("day-start")->text(), "7");
  EXPECT_EQ(writes(), before);
  enter(input("gaps"), "0");
  EXPECT_EQ(stored("transition_seconds"), "0");
  EXPECT_TRUE(toasts().isEmpty());

  // The target hint follows the stored target, in hours and minutes.
  SettingsValues decimal = tracker->settings;
  // The time format is switched to decimal first, so the check shows that the hint stays in hours
  // and minutes whatever the reports use: 0:45 shows as 45m.
  decimal.time_format = TimeFormat::Decimal;
  ASSERT_TRUE(tracker->save_settings(decimal).ok());
  enter(input("target"), "0:45");
  bool found = false;
  for (QLabel* l : view->findChildren<QLabel*>())
    found |= l->text().startsWith("Hours to work each day, as 7:30. Now 45m.");
  EXPECT_TRUE(found);
}

// A placeholder is no value: the fields read their value as their
// description, nothing while empty, and show the placeholder as a line edit
// draws its own.
TEST_F(SettingsPage, TheFieldsReadTheirValueAndNeverThePlaceholder) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  const struct {
    const char* id;
    const char* name;
    const char* placeholder;
  } fields[] = {{"target", "Daily target", "H:MM"},
                {"gaps", "Count gaps up to", "0"},
                {"day-start", "From", "0"},
                {"day-end", "To", "0"}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.id);
    kit::TextInput* field = input(f.id);
    // The accessible interface is looked up once and read again after each edit, so it must follow
    // the line edit's text as it changes.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), f.name);
    EXPECT_FALSE(field->text().isEmpty());
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), field->text().toStdString());
    // The value is read once, as the value: no description repeats it.
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "");

    // Typed: the value follows the text; emptied: nothing, and still no
    // placeholder.
    type(field, "12");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "12");
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "");
    type(field, "");
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "");
    // Return on the emptied field commits it. Whatever that commit does, the toast is dismissed,
    // and the field must then read its current text, never its placeholder.
    QTest::keyClick(field, Qt::Key_Return);
    field->clearFocus();
    test::settle();
    dismiss_toasts();
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), field->text().toStdString());
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "");

    // Empty, the placeholder shows as the line edit's own would, in both themes.
    for (const kit::ThemeChoice theme : {kit::ThemeChoice::Light, kit::ThemeChoice::Dark}) {
      kit::Theme::instance().apply(theme);
      test::settle();
      // A plain TextInput at the same geometry with only a placeholder is the reference drawing.
      // Clearing the reference's placeholder afterwards must change the picture, which proves the
      // placeholder was drawn at all and the equal images are no accident.
      auto* reference = new kit::TextInput(field->parentWidget());
      reference->setPlaceholderText(f.placeholder);
      reference->setGeometry(field->geometry());
      reference->show();
      // The field's text is kept and put back, so the next theme and the next field start from the
      // stored value.
      const QString kept = field->text();
      field->setText(QString());
      test::settle();
      const QImage shown = field->grab().toImage();
      EXPECT_EQ(shown, reference->grab().toImage());
      reference->setPlaceholderText(QString());
      EXPECT_NE(shown, reference->grab().toImage()) << "the placeholder is drawn";
      delete reference;
      field->setText(kept);
    }
  }
}

// Each refused text gives one toast with its key's message, puts back the text the field had and
// keeps the focus. Moving the focus afterwards commits that stored text, which neither saves nor
// shows anything, so not one row is written over all the cases.
TEST_F(SettingsPage, ARefusedTextShowsItsMessageOnceAndPutsTheStoredValueBack) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  const struct {
    const char* id;
    const char* text;
    const char* key;
  } cases[] = {{"target", "0", "settings.target_invalid"},
               {"target", "24:01", "settings.target_invalid"},
               {"target", "7:5", "settings.target_invalid"},
               {"target", "7 :30", "settings.target_invalid"},
               {"target", "-1", "settings.target_invalid"},
               {"gaps", "901", "settings.gaps_invalid"},
               {"gaps", "1m", "settings.gaps_invalid"},
               {"gaps", "", "settings.gaps_invalid"},
               {"day-start", "24", "settings.day_start_invalid"},
               {"day-start", "0am", "settings.day_start_invalid"},
               {"day-end", "13pm", "settings.day_end_invalid"}};
  for (const auto& c : cases) {
    kit::TextInput* field = input(c.id);
    const QString before = field->text();
    enter(field, c.text);
    ASSERT_EQ(toasts().size(), 1) << c.id << " " << c.text;
    EXPECT_EQ(toasts().back().toStdString(), translate_key(c.key)) << c.text;
    EXPECT_EQ(field->text(), before) << c.text;
    // The notification leaves the focus where it was; leaving commits the
    // stored text again, which saves and shows nothing.
    EXPECT_EQ(QApplication::focusWidget(), field);
    input(std::string_view(c.id) == "gaps" ? "target" : "gaps")->setFocus();
    EXPECT_EQ(toasts().size(), 1) << c.text;
    dismiss_toasts();
  }
  EXPECT_EQ(writes(), 0);

  // Under the 12-hour clock the hour messages name AM and PM; 19 still passes.
  click(toggle("clock-format", 1));
  EXPECT_EQ(input("day-start")->text(), "8 AM");
  EXPECT_EQ(input("day-end")->text(), "6 PM");
  enter(input("day-start"), "25");
  EXPECT_EQ(toasts().back().toStdString(), translate_key("settings.day_start_invalid_12"));
  enter(input("day-end"), "x");
  EXPECT_EQ(toasts().back().toStdString(), translate_key("settings.day_end_invalid_12"));
  EXPECT_EQ(input("day-end")->text(), "6 PM");
  // 19 is read as a 24-hour value even under the 12-hour clock, and it is shown back in the stored
  // clock's form as 7 PM.
  enter(input("day-end"), "19");
  EXPECT_EQ(input("day-end")->text(), "7 PM");
}

TEST_F(SettingsPage, UnchangedValuesSaveNothingAndAFailedSavePutsTheStoredValueBack) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  // Focus and leave, or Enter on the stored value: nothing is written.
  input("target")->setFocus();
  input("gaps")->setFocus();
  enter(input("gaps"), "60");
  enter(input("target"), "8:00");
  EXPECT_EQ(writes(), 0);
  EXPECT_TRUE(toasts().isEmpty());

  // The first hour must be before the last: the save refuses it.
  enter(input("day-start"), "18");
  // A start of 18 equals the stored end of 18. The Tracker's save refuses it with
  // error.day_bar_range before any row is written, and the input shows the stored 8 again.
  EXPECT_EQ(toasts(), QStringList{QString::fromStdString(translate_key("error.day_bar_range"))});
  EXPECT_EQ(input("day-start")->text(), "8");
  // An end of 0 gets through the parser but lies before the start, so it is refused the same way,
  // as a second toast.
  enter(input("day-end"), "0");
  EXPECT_EQ(toasts().size(), 2);
  EXPECT_EQ(toasts().back().toStdString(), translate_key("error.day_bar_range"));
  EXPECT_EQ(input("day-end")->text(), "18");
  EXPECT_EQ(writes(), 0);

  // A database failure on a valid target makes the third toast, and both the input and the Tracker
  // keep 8:00, that is 480 minutes.
  refuse_saves(true);
  enter(input("target"), "7:30");
  EXPECT_EQ(toasts().size(), 3);
  EXPECT_EQ(input("target")->text(), "8:00");
  EXPECT_EQ(tracker->settings.target_minutes, 480u);
}

// --- choices -------------------------------------------------------------------

TEST_F(SettingsPage, EveryChoiceSavesItsValueAndTheSelectedOneWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  const struct {
    const char* group;
    int index;
    const char* key;
    const char* value;
  } clicks[] = {{"theme", 1, "theme", "light"},
                {"theme", 2, "theme", "dark"},
                {"theme", 0, "theme", "system"},
                {"week-start", 6, "week_start", "6"},
                {"week-start", 2, "week_start", "2"},
                {"week-start", 0, "week_start", "0"},
                {"time-format", 1, "time_format", "decimal"},
                {"time-format", 0, "time_format", "hours-minutes"},
                {"clock-format", 1, "clock_format", "12h"},
                {"clock-format", 0, "clock_format", "24h"}};
  // Each click chooses an item other than the stored one and stores the setting's text form.
  // Exactly that item is then checked.
  for (const auto& c : clicks) {
    click(toggle(c.group, c.index));
    EXPECT_EQ(stored(c.key), c.value) << c.group << " " << c.index;
    std::vector<bool> expected(find<kit::ToggleGroup>(c.group)->count(), false);
    expected[c.index] = true;
    EXPECT_EQ(states(c.group), expected) << c.group << " " << c.index;
    // Again on the selected item: nothing is written.
    const int before = writes();
    // A click on the checked item switches it off in the toggle itself, but the page chooses
    // nothing, writes nothing and checks it again.
    click(toggle(c.group, c.index));
    EXPECT_EQ(writes(), before) << c.group;
    EXPECT_EQ(states(c.group), expected);
  }
  EXPECT_TRUE(toasts().isEmpty());
  EXPECT_EQ(toggle("clock-format", 0)->text(), "14:30");
  EXPECT_EQ(toggle("clock-format", 1)->text(), "2:30 PM");
}

TEST_F(SettingsPage, WorkingDaysFollowTheFirstDayAndTheLastOneCannotBeTurnedOff) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  // With Sunday first the working-day items run from Sun to Sat, and the default Monday-to-Friday
  // days become items 1 to 5.
  click(toggle("week-start", 6));
  EXPECT_EQ(toggle("work-days", 0)->text(), "Sun");
  EXPECT_EQ(toggle("work-days", 6)->text(), "Sat");
  EXPECT_EQ(states("work-days"), (std::vector<bool>{false, true, true, true, true, true, false}));

  click(toggle("work-days", 0));  // Sunday on: bit 6
  EXPECT_EQ(tracker->settings.work_days, 0b1011111);
  // 0b1011111 is 64 + 31, stored as 95.
  EXPECT_EQ(stored("work_days"), "95");
  for (int i : {1, 2, 3, 4, 5}) click(toggle("work-days", i));
  EXPECT_EQ(tracker->settings.work_days, 0b1000000);

  const int before = writes();
  // Switching off Sunday, the only working day left, is refused before any save: a toast appears,
  // nothing is written, and the toggle stays on.
  click(toggle("work-days", 0));
  EXPECT_EQ(toasts(), QStringList{"At least one day of the week must be a working day"});
  EXPECT_EQ(writes(), before);
  EXPECT_EQ(tracker->settings.work_days, 0b1000000);
  EXPECT_EQ(states("work-days"),
            (std::vector<bool>{true, false, false, false, false, false, false}));
}

// What a screen reader reads of the five choices: radio buttons (check boxes
// for the working days), checked where the stored settings have them,
// however they changed.
TEST_F(SettingsPage, ScreenReadersReadEveryChoiceAsTheStoredSettingsHaveIt) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  const struct {
    const char* group;
    QAccessible::Role role;
    settings::ToggleModel (*model)(const SettingsValues&);
  } groups[] = {{"theme", QAccessible::RadioButton, settings::theme_toggle},
                {"week-start", QAccessible::RadioButton, settings::week_start_toggle},
                {"work-days", QAccessible::CheckBox, settings::work_days_toggle},
                {"time-format", QAccessible::RadioButton, settings::time_format_toggle},
                {"clock-format", QAccessible::RadioButton, settings::clock_toggle}};
  // Settles pending events, then compares each toggle's accessible role, name and checkable and
  // checked states, and the button's own checked state, with the selection the model functions
  // compute from the Tracker's current settings.
  auto expect_stored = [&](const char* when) {
    test::settle();
    for (const auto& g : groups) {
      SCOPED_TRACE(std::string(when) + ", " + g.group);
      const std::vector<bool> stored = g.model(tracker->settings).selected;
      auto* group = find<kit::ToggleGroup>(g.group);
      ASSERT_EQ(static_cast<size_t>(group->count()), stored.size());
      for (int i = 0; i < group->count(); ++i) {
        QPushButton* b = group->toggle(i);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), g.role) << i;
        EXPECT_EQ(a->text(QAccessible::Name), b->text()) << i;
        EXPECT_TRUE(a->state().checkable) << i;
        EXPECT_EQ(bool(a->state().checked), bool(stored[i])) << i;
        EXPECT_EQ(b->isChecked(), bool(stored[i])) << i;
      }
    }
  };
  ASSERT_NO_FATAL_FAILURE(expect_stored("shown"));

  // By the mouse, and by Space on a toggle the keyboard reached.
  click(toggle("theme", 2));
  click(toggle("week-start", 6));
  click(toggle("work-days", 0));
  // The focus is given with TabFocusReason, as if the keyboard had reached the toggle, before
  // Space presses it.
  toggle("time-format", 1)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(toggle("time-format", 1), Qt::Key_Space);
  toggle("clock-format", 1)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(toggle("clock-format", 1), Qt::Key_Space);
  test::settle();
  ASSERT_EQ(tracker->settings.theme, ThemeSetting::Dark);
  ASSERT_EQ(tracker->settings.clock_format, ClockFormat::H12);
  ASSERT_NO_FATAL_FAILURE(expect_stored("chosen"));

  // The choice already made, clicked again, stays checked; so does a choice
  // whose save fails, and the last working day.
  click(toggle("theme", 2));
  click(toggle("clock-format", 1));
  refuse_saves(true);
  click(toggle("week-start", 0));
  refuse_saves(false);
  SettingsValues one = tracker->settings;
  one.work_days = 0b0000001;  // Monday, item 1 with Sunday first
  ASSERT_TRUE(tracker->save_settings(one).ok());
  test::settle();
  ASSERT_NO_FATAL_FAILURE(expect_stored("one working day"));
  click(toggle("work-days", 1));
  EXPECT_EQ(tracker->settings.work_days, 0b0000001);
  // Two toasts: the refused week start and the refused last working day. The clicks on the already
  // chosen theme and clock saved and showed nothing.
  EXPECT_EQ(toasts().size(), 2);
  ASSERT_NO_FATAL_FAILURE(expect_stored("refused"));

  // A screen reader's own action takes the same way.
  QAccessibleInterface* light = QAccessible::queryAccessibleInterface(toggle("theme", 1));
  ASSERT_TRUE(light && light->actionInterface());
  // The accessibility toggle action goes the same way as a click, so Light is saved.
  light->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(tracker->settings.theme, ThemeSetting::Light);
  ASSERT_NO_FATAL_FAILURE(expect_stored("by the reader's action"));

  // Changed elsewhere: the toggles follow.
  SettingsValues other = tracker->settings;
  other.theme = ThemeSetting::System;
  other.week_start = 0;
  other.work_days = 0b0110110;
  other.time_format = TimeFormat::HoursMinutes;
  other.clock_format = ClockFormat::H24;
  ASSERT_TRUE(tracker->save_settings(other).ok());
  test::settle();
  ASSERT_NO_FATAL_FAILURE(expect_stored("changed elsewhere"));

  // The groups are named by their labels, else by their cards' titles.
  auto name = [&](const char* group) {
    return QAccessible::queryAccessibleInterface(find(group))->text(QAccessible::Name);
  };
  // The theme and clock groups have no label of their own, so they take their cards' titles.
  EXPECT_EQ(name("theme"), "Appearance");
  EXPECT_EQ(name("week-start"), "First day of the week");
  EXPECT_EQ(name("work-days"), "Working days");
  EXPECT_EQ(name("clock-format"), "Time of day");
}

// The keyboard in the choices, as everywhere on the desktop: each radio
// group is one Tab stop, entered at the stored choice; the arrows choose the
// next one round the ends and save it. The working days are check boxes,
// each a stop of its own.
TEST_F(SettingsPage, EachRadioGroupIsOneStopAndTheArrowsChooseAndSave) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  const auto focused = [] { return QApplication::focusWidget(); };
  // Settles after each press, so the focus moves and the saves it causes are finished before the
  // checks.
  const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(focused(), k, mods);
    test::settle();
  };
  const struct {
    const char* group;
    int from;
    Qt::Key key;
    int to;
    const char* setting;
    const char* value;
  } steps[] = {{"theme", 0, Qt::Key_Right, 1, "theme", "light"},
               {"theme", 1, Qt::Key_Right, 2, "theme", "dark"},
               {"theme", 2, Qt::Key_Right, 0, "theme", "system"},
               {"week-start", 0, Qt::Key_Left, 6, "week_start", "6"},
               {"week-start", 6, Qt::Key_Down, 0, "week_start", "0"},
               {"time-format", 0, Qt::Key_Down, 1, "time_format", "decimal"},
               {"time-format", 1, Qt::Key_Up, 0, "time_format", "hours-minutes"},
               {"clock-format", 0, Qt::Key_Right, 1, "clock_format", "12h"},
               {"clock-format", 1, Qt::Key_Left, 0, "clock_format", "24h"}};
  // Each step starts with the focus on the stored item, where Tab would place it. The arrow moves
  // the focus to the neighbouring item, wrapping between the first and last, saves that item and
  // checks it.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.group) + " " + std::to_string(s.to));
    toggle(s.group, s.from)->setFocus(Qt::TabFocusReason);
    key(s.key);
    EXPECT_EQ(stored(s.setting), s.value);
    EXPECT_EQ(focused(), toggle(s.group, s.to));
    EXPECT_TRUE(states(s.group)[static_cast<size_t>(s.to)]);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(focused())->state().checked);
    // Tab leaves the group; Shift+Tab comes back to the choice just made.
    key(Qt::Key_Tab);
    EXPECT_FALSE(find(s.group)->isAncestorOf(focused()));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), toggle(s.group, s.to));
  }
  EXPECT_TRUE(toasts().isEmpty());

  // A refused choice: the stored one stays checked and stays the stop.
  refuse_saves(true);
  toggle("week-start", 0)->setFocus(Qt::TabFocusReason);
  // Right from Monday tries Tuesday. The save fails, so Monday stays checked, Tuesday is not
  // checked even for a screen reader, and Shift+Tab comes back to Monday.
  key(Qt::Key_Right);
  EXPECT_EQ(toasts().size(), 1);
  EXPECT_EQ(stored("week_start"), "0");
  EXPECT_EQ(states("week-start"),
            (std::vector<bool>{true, false, false, false, false, false, false}));
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(toggle("week-start", 1))->state().checked);
  key(Qt::Key_Tab);
  EXPECT_FALSE(find("week-start")->isAncestorOf(focused()));
  key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), toggle("week-start", 0));
  refuse_saves(false);

  // The working days: seven stops, and the arrows choose nothing.
  const int before = writes();
  // Each working-day box is a Tab stop of its own, and an arrow key chooses nothing, so nothing is
  // written.
  toggle("work-days", 0)->setFocus(Qt::TabFocusReason);
  for (int i = 1; i < 7; ++i) {
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), toggle("work-days", i));
  }
  key(Qt::Key_Left);
  EXPECT_EQ(writes(), before);
}

TEST_F(SettingsPage, TheThemeAppliesOnlyAfterASuccessfulSave) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(toggle("theme", 2));
  EXPECT_EQ(tracker->settings.theme, ThemeSetting::Dark);
  EXPECT_EQ(kit::Theme::instance().mode(), kit::ThemeMode::Dark);

  refuse_saves(true);
  // The refused Light save leaves the Tracker, the applied mode and the checked toggle at Dark.
  click(toggle("theme", 1));
  EXPECT_EQ(toasts().size(), 1);
  EXPECT_EQ(tracker->settings.theme, ThemeSetting::Dark);
  EXPECT_EQ(kit::Theme::instance().mode(), kit::ThemeMode::Dark);
  EXPECT_EQ(states("theme"), (std::vector<bool>{false, false, true}));
  refuse_saves(false);
  click(toggle("theme", 0));
  EXPECT_EQ(tracker->settings.theme, ThemeSetting::System);
  // With System the applied mode depends on the platform, so only the choice is compared.
  EXPECT_EQ(kit::Theme::instance().choice(), kit::ThemeChoice::System);
}

TEST_F(SettingsPage, TheClockRewritesTheHourInputsAlsoWhenItsSaveFails) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The unit is the caption label found two levels above day-start; if there are several, the last
  // one found is kept.
  auto* unit = [&] {
    QLabel* found = nullptr;
    for (QLabel* l : find("day-start")->parentWidget()->parentWidget()->findChildren<QLabel*>())
      if (l->property("kit") == "caption") found = l;
    return found;
  }();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->text(), "h");
  EXPECT_TRUE(unit->isVisible());
  // Under the 12-hour clock the hours carry AM or PM, and the unit label is hidden.
  click(toggle("clock-format", 1));
  EXPECT_EQ(input("day-start")->text(), "8 AM");
  EXPECT_EQ(input("day-end")->text(), "6 PM");
  EXPECT_FALSE(unit->isVisible());

  // Saves fail: the typed hour and then the clock; both hours in the
  // stored clock's form.
  refuse_saves(true);
  type(input("day-end"), "20");
  // The click takes the focus from day-end, so the typed 20 is committed and fails first, and then
  // the clock's own save fails. Both inputs are rewritten in the stored 12-hour form, so 20 is not
  // left in the field.
  click(toggle("clock-format", 0));
  EXPECT_EQ(toasts().size(), 2);
  EXPECT_EQ(input("day-start")->text(), "8 AM");
  EXPECT_EQ(input("day-end")->text(), "6 PM");
}

// --- data ----------------------------------------------------------------------

TEST_F(SettingsPage, TheDataCardShowsThePathTheSizeAndWhatCanBeImported) {
  // Another data folder, whose files the test writes.
  setenv("XDG_DATA_HOME", (dir / "other").c_str(), 1);
  // database_path() follows XDG_DATA_HOME, so here it names a file the test writes with 999 bytes.
  // The 4000-byte -shm file beside it is left out of the size shown.
  const fs::path database = database_path();
  fs::create_directories(database.parent_path());
  { std::ofstream(database, std::ios::binary) << std::string(999, 'x'); }
  { std::ofstream(database.string() + "-shm", std::ios::binary) << std::string(4000, 'x'); }
  ASSERT_NO_FATAL_FAILURE(show_page_on(database));
  EXPECT_EQ(said("data-where").toStdString(),
            "Everything is stored on this computer, in " + database.string() + " (999 B).");
  // With no file at the previous tracker's usual place, the import button is hidden and the file
  // button offers to import from a file.
  EXPECT_FALSE(find("import")->isVisible());
  EXPECT_EQ(find<kit::Button>("import-file")->label(), "Import from a file\u2026");
  const fs::path usual = previous_tracker_db_path();
  EXPECT_EQ(said("import-hint").toStdString(),
            "The previous tracker's tracker.db was not found in " + usual.string() +
                ". Choose it by hand; its data is added to what is here.");

  // A folder in its place is not it; the file is, at the next redraw.
  fs::create_directories(usual);
  tracker->notify();
  EXPECT_FALSE(find("import")->isVisible());
  fs::remove(usual);
  write_source(usual);
  { std::ofstream(database.string() + "-wal", std::ios::binary) << std::string(537, 'x'); }
  // A 537-byte -wal file brings the size to 999 + 537 = 1536 bytes, shown as 1.5 KB at the redraw.
  // The file now found at the usual place shows the import button, to the left of the file button.
  tracker->notify();
  EXPECT_TRUE(find("import")->isVisible());
  EXPECT_EQ(find<kit::Button>("import")->label(), "Import from the previous tracker");
  EXPECT_EQ(find<kit::Button>("import-file")->label(), "Other file\u2026");
  EXPECT_LT(find("import")->x(), find("import-file")->x());
  EXPECT_EQ(said("import-hint").toStdString(),
            "Found " + usual.string() +
                ". Projects, tasks and entries are added to what is here; importing it twice "
                "adds nothing.");
  EXPECT_NE(said("data-where").indexOf("(1.5 KB)"), -1);

  // French changes only the form of the size, to 1,5 Ko, at the next redraw.
  apply_language(Language::Fr);
  tracker->notify();
  EXPECT_NE(said("data-where").indexOf("(1,5 Ko)"), -1);
}

TEST_F(SettingsPage, AFolderNameWiderThanTheCardBreaksInsideItself) {
  // A 200-letter folder name for the page's file and a 150-letter data folder for the previous
  // tracker's path make both paths wider than the card.
  const fs::path folder = dir / std::string(200, 'f') / "tolva";
  fs::create_directories(folder);
  setenv("XDG_DATA_HOME", (dir / std::string(150, 'g')).c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(show_page_on(folder / "tolva.db"));
  QWidget* card = find("data-where")->parentWidget();
  // cut_texts lists the texts drawn cut inside the card, and none may be, because the paths wrap
  // inside folder names. The accessible texts still hold each path whole.
  EXPECT_EQ(test::cut_texts(card, [](const QWidget*) { return false; }).join('\n').toStdString(),
            "");
  EXPECT_TRUE(said("data-where").contains(QString::fromStdString((folder / "tolva.db").string())));
  EXPECT_TRUE(said("import-hint").contains(QString::fromStdString(previous_tracker_db_path())));
}

TEST_F(SettingsPage, ImportFromTheUsualPlaceEndsInOneNotificationEachTime) {
  write_source(previous_tracker_db_path());
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(find("import"));
  EXPECT_EQ(toasts(), QStringList{"Imported 3 entries, 2 tasks and 1 project."});
  EXPECT_EQ(toast_widgets().back()->kind(), kit::ToastKind::Success);
  EXPECT_EQ(tracker->projects.size(), 1u);
  // A second import finds all three entries already there and adds nothing, saying so in the same
  // kind of toast.
  click(find("import"));
  EXPECT_EQ(toasts().size(), 2);
  EXPECT_EQ(toasts().back(),
            "Imported 0 entries, 0 tasks and 0 projects. 3 entries were already here.");

  // Gone since the page was drawn: the import says so.
  fs::remove(previous_tracker_db_path());
  // The button drawn while the file existed stays. The import then fails with error.cannot_open as
  // an error toast.
  click(find("import"));
  EXPECT_EQ(toasts().size(), 3);
  EXPECT_EQ(toasts().back().toStdString(), translate_key("error.cannot_open"));
  EXPECT_EQ(toast_widgets().back()->kind(), kit::ToastKind::Error);
}

TEST_F(SettingsPage, ImportFromAChosenFileThroughTheDesktopsPrompt) {
  // The file prompt goes over a session bus, so without dbus-daemon the test is skipped.
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  const fs::path source = write_source(dir / "picked" / "old tracker.db");
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_FALSE(find("import")->isVisible());

  // The tick goes on while the prompt is open.
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(10);
  click(find("import-file"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.prompts.size() == 1; }, 5000));
  EXPECT_EQ(desktop.prompts.front().title, "Import");
  const int before = ticks;
  // The timer keeps firing while the prompt is open, so the event loop is not blocked waiting for
  // the answer, and no toast appears before the answer.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > before + 2; }, 5000));
  EXPECT_TRUE(toasts().isEmpty());

  // respond answers prompt 0 with the chosen file's URL, and the import runs when that answer
  // arrives.
  desktop.respond(0, {QUrl::fromLocalFile(QString::fromStdString(source.string())).toString()});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts().isEmpty(); }, 5000));
  EXPECT_EQ(toasts(), QStringList{"Imported 3 entries, 2 tasks and 1 project."});

  // Not a database: one error.
  { std::ofstream(dir / "notes.txt") << "hello"; }
  // From here the desktop answers each prompt at once with chosen, a text file, which the import
  // refuses with error.not_tracker.
  desktop.answer = DesktopStandIns::Answer::Choose;
  desktop.chosen = {
      QUrl::fromLocalFile(QString::fromStdString((dir / "notes.txt").string())).toString()};
  click(find("import-file"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return toasts().size() == 2; }, 5000));
  EXPECT_EQ(toasts().back().toStdString(), translate_key("error.not_tracker"));

  // Cancelled: nothing at all.
  desktop.answer = DesktopStandIns::Answer::Cancel;
  click(find("import-file"));
  // The third prompt is cancelled. settle waits until its answer is handled, after which the toast
  // count must still be 2.
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.prompts.size() == 3; }, 5000));
  ASSERT_TRUE(desktop.settle());
  EXPECT_EQ(toasts().size(), 2);
}

TEST_F(SettingsPage, AnAnswerAfterTheViewIsGoneDoesNothing) {
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  const fs::path source = write_source(dir / "late.db");
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(find("import-file"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.prompts.size() == 1; }, 5000));
  // The view is deleted while its prompt is open; the answer that follows must neither import nor
  // notify.
  delete view;
  view = nullptr;
  desktop.respond(0, {QUrl::fromLocalFile(QString::fromStdString(source.string())).toString()});
  ASSERT_TRUE(desktop.settle());
  EXPECT_TRUE(toasts().isEmpty());
  EXPECT_TRUE(tracker->projects.empty());
}

TEST_F(SettingsPage, TheDataCardShowsAndRevealsTheTrackersOwnFileWhereverItIs) {
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  // The usual place holds another database.
  setenv("XDG_DATA_HOME", (dir / "other").c_str(), 1);
  fs::create_directories(database_path().parent_path());
  { std::ofstream(database_path(), std::ios::binary) << std::string(999, 'x'); }
  ASSERT_NO_FATAL_FAILURE(show_page());
  // The size is computed from the Tracker's own files with the same formatter, so the expectation
  // does not depend on their byte count. The page names db_path, not the 999-byte file at the
  // usual place.
  const std::string size = settings::format_database_size(database_files_size(db_path));
  EXPECT_EQ(said("data-where").toStdString(),
            "Everything is stored on this computer, in " + db_path.string() + " (" + size + ").");
  click(find("reveal"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shown_items.size() == 1; }, 5000));
  // The file manager is asked to show the file itself, as one fully encoded file URL.
  EXPECT_EQ(desktop.shown_items.front(),
            QStringList{QUrl::fromLocalFile(QString::fromStdString(db_path.string()))
                            .toString(QUrl::FullyEncoded)});
}

TEST_F(SettingsPage, RevealFoldsTheJournalIntoTheFileAndShowsIt) {
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  ASSERT_NO_FATAL_FAILURE(show_page());
  // Adding a project writes to the write-ahead file. Reveal checkpoints it into the database file,
  // truncating it to zero bytes, before the file is shown, and no toast appears.
  ASSERT_TRUE(tracker->add_project("Journal").ok());
  const fs::path wal = write_ahead_path(db_path);
  ASSERT_GT(fs::file_size(wal), 0u);
  click(find("reveal"));
  EXPECT_EQ(fs::file_size(wal), 0u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shown_items.size() == 1; }, 5000));
  EXPECT_EQ(desktop.shown_items.front(),
            QStringList{QUrl::fromLocalFile(QString::fromStdString(database_path().string()))
                            .toString(QUrl::FullyEncoded)});
  EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(SettingsPage, AJournalKeptBackByAReaderIsSaidAndTheFileIsShownAllTheSame) {
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  ASSERT_NO_FATAL_FAILURE(show_page());
  ASSERT_TRUE(tracker->add_project("Journal").ok());
  // Another connection in the middle of a read keeps the journal from going
  // into the file. The window does not wait for it, with the connection's
  // busy time-out as the program has it.
  ASSERT_EQ(db().execAndGet("PRAGMA busy_timeout").getInt(), kBusyTimeoutMs);
  // An open read transaction on a second connection holds its snapshot, so the checkpoint cannot
  // finish. The click must return in under half the busy time-out, which shows it did not wait,
  // and the journal_kept toast reports that the journal stayed.
  SQLite::Database reader(db_path.string(), SQLite::OPEN_READONLY);
  reader.exec("BEGIN");
  ASSERT_EQ(reader.execAndGet("SELECT COUNT(*) FROM project").getInt64(), 1);
  const auto clicked = std::chrono::steady_clock::now();
  click(find("reveal"));
  EXPECT_LT(std::chrono::steady_clock::now() - clicked,
            std::chrono::milliseconds(kBusyTimeoutMs / 2));
  EXPECT_EQ(toasts(), QStringList{QString::fromStdString(translate_key("settings.journal_kept"))});
  // Once the reader commits, the file has still been shown, as a single item.
  reader.exec("COMMIT");
  ASSERT_TRUE(test::eventually([&] { return desktop.shown_items.size() == 1; }));
  EXPECT_EQ(desktop.shown_items.front().size(), 1);
}

TEST_F(SettingsPage, AFailedCheckpointIsShownAndTheFileIsShownAllTheSame) {
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  ASSERT_NO_FATAL_FAILURE(show_page());
  // A statement still stepping on the connection keeps the checkpoint from running.
  SQLite::Statement reading(db(), "SELECT id FROM project UNION ALL SELECT 1");
  ASSERT_TRUE(reading.executeStep());
  click(find("reveal"));
  // The checkpoint's error reaches the toast through error.database with the database's own
  // message, and the file is shown anyway.
  EXPECT_EQ(toasts(), QStringList{QString::fromStdString(translate_key(
                          "error.database", {{"error", "database table is locked"}}))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shown_items.size() == 1; }, 5000));
  EXPECT_EQ(desktop.shown_items.front().size(), 1);
}

TEST_F(SettingsPage, WhenNothingCanShowTheFolderOneNotificationNamesIt) {
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  ASSERT_NO_FATAL_FAILURE(show_page());
  // With no file manager answering and no folder opener in this test, the page gives one toast
  // naming the database's folder, and nothing is shown.
  desktop.set_file_manager(false);
  click(find("reveal"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts().isEmpty(); }, 5000));
  ASSERT_TRUE(desktop.settle());
  const std::string folder = database_path().parent_path().string();
  EXPECT_EQ(toasts(), QStringList{QString::fromStdString(
                          translate_key("settings.reveal_failed", {{"path", folder}}))});
  EXPECT_TRUE(toasts().front().contains(QString::fromStdString(folder)));
  // Shown as a path that breaks only after a "/".
  const auto* text = toast_widgets().front()->findChild<QLabel*>("toast-text");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->text().contains(kit::wrappable_path(QString::fromStdString(folder))));
  EXPECT_TRUE(desktop.shown_items.empty());
}

TEST_F(SettingsPage, AFolderThatOpensOrAFileManagerThatAnswersShowsNoNotification) {
  if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
  ASSERT_NO_FATAL_FAILURE(show_page());
  click(find("reveal"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shown_items.size() == 1; }, 5000));
  ASSERT_TRUE(desktop.settle());
  EXPECT_TRUE(toasts().isEmpty());

  desktop.set_file_manager(false);
  // FolderOpener records the folder that is opened when no file manager answers. The page asks for
  // the database's folder and shows no toast.
  test::FolderOpener opener;
  click(find("reveal"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened.empty(); }, 5000));
  ASSERT_TRUE(desktop.settle());
  EXPECT_EQ(opener.opened.front(),
            QUrl::fromLocalFile(QString::fromStdString(database_path().parent_path().string())));
  EXPECT_TRUE(toasts().isEmpty());
}

// --- updates -------------------------------------------------------------------

Update release(const char* version, std::optional<std::string> notes) {
  // Builds a found release whose download cannot connect, so an install started from it ends in
  // failure in these tests.
  Update u;
  u.version = version;
  u.notes = std::move(notes);
  u.download_url = "http://127.0.0.1:9/tolva.AppImage";  // nothing listens there
  u.format = "appimage";
  return u;
}

TEST_F(SettingsPage, TheUpdateCardFollowsTheUpdateState) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  EXPECT_EQ(label_text("update-version"), "Version 1.1.0");
  EXPECT_EQ(label_text("update-status"), "Not checked yet");
  EXPECT_FALSE(find("update-message")->isVisible());
  EXPECT_FALSE(find("update-notes")->isVisible());
  EXPECT_TRUE(find("check-update")->isVisible());
  EXPECT_FALSE(find("install-update")->isVisible());

  // A manual check that fails shows its message in the danger colour.
  click(find("check-update"));
  EXPECT_EQ(label_text("update-status"), "Checking\u2026");
  EXPECT_TRUE(find<kit::Button>("check-update")->busy());
  click(find("check-update"));  // ignored while busy
  ASSERT_TRUE(QTest::qWaitFor([&] { return !updates->checking(); }, 10000));
  EXPECT_EQ(label_text("update-status"), "Not checked yet");
  EXPECT_TRUE(find("update-message")->isVisible());
  EXPECT_TRUE(label_text("update-message").startsWith("Couldn't check for updates: "));
  EXPECT_EQ(find("update-message")->property("tone"), "danger");
  EXPECT_FALSE(find<kit::Button>("check-update")->busy());
  // The click made while busy sent no second request.
  EXPECT_EQ(server.seen().size(), 1u);

  // A result handed in directly. The notes are shown as plain text, with their spaces and newline
  // kept, and the install button replaces the check button.
  updates->apply_check_result(std::optional<Update>(release("1.2.0", "  Faster.\n")), false);
  EXPECT_EQ(label_text("update-status"), "tolva 1.2.0 is available");
  EXPECT_EQ(label_text("update-notes"), "  Faster.\n");
  EXPECT_EQ(find<QLabel>("update-notes")->textFormat(), Qt::PlainText);
  EXPECT_FALSE(find("check-update")->isVisible());
  auto* install = find<kit::Button>("install-update");
  EXPECT_TRUE(install->isVisible());
  EXPECT_EQ(install->label(), "Install 1.2.0 and restart");
  EXPECT_EQ(install->variant(), kit::Variant::Primary);

  // Installing: busy; the failure comes back as the message, clickable again.
  updates->set_restart_handler([](const std::string&) {});
  click(install);
  EXPECT_TRUE(updates->installing());
  EXPECT_EQ(label_text("update-status"), "Installing\u2026");
  EXPECT_TRUE(install->busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !updates->installing(); }, 15000));
  EXPECT_FALSE(install->busy());
  EXPECT_EQ(label_text("update-message").toStdString(), translate_key("update.install_failed"));

  // Up to date, without notes.
  updates->apply_check_result(std::optional<Update>{}, false);
  EXPECT_EQ(label_text("update-status"), "You're up to date");
  EXPECT_FALSE(find("update-notes")->isVisible());
  EXPECT_TRUE(find("check-update")->isVisible());
}

TEST_F(SettingsPage, AHostileReleaseShowsWholeInsideTheUpdateCard) {
  // One word of a thousand letters as notes and a version of 32 wide ones.
  const QString word(1000, QLatin1Char('w'));
  const std::string version(32, 'W');
  // Both languages are tried, German because its install label is too wide for the card. The page
  // is shown again after each language change.
  for (Language language : {Language::En, Language::De}) {
    SCOPED_TRACE(static_cast<int>(language));
    apply_language(language);
    ASSERT_NO_FATAL_FAILURE(show_page());
    updates->apply_check_result(std::optional<Update>(release(version.c_str(), word.toStdString())),
                                false);
    test::settle();
    auto* card = find<QWidget>("update-notes")->parentWidget();
    auto* notes = find<QLabel>("update-notes");
    auto* install = find<kit::Button>("install-update");
    // Nothing but the install button's label is cut, and no part lies outside
    // the card or over another.
    EXPECT_EQ(test::cut_texts(card, [&](const QWidget* w) { return w == install; })
                  .join('\n')
                  .toStdString(),
              "");
    // The boxes are mapped into the card's coordinates. The notes and the button must lie inside
    // the card, with the notes wholly above the button.
    const QRect notes_box(notes->mapTo(card, QPoint()), notes->size());
    const QRect install_box(install->mapTo(card, QPoint()), install->size());
    EXPECT_TRUE(card->rect().contains(notes_box)) << notes_box.right() << " " << card->width();
    EXPECT_TRUE(card->rect().contains(install_box));
    EXPECT_LE(notes_box.bottom(), install_box.top());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notes)->text(QAccessible::Name), word);
    // The button's label shrinks at its end only, and reads whole. The
    // German one is too wide for the card.
    const QString label = install->label();
    EXPECT_EQ(label.toStdString(), translate_key("update.install", {{"version", version}}));
    const QString painted = kit::painted_text(install, test::button_option(install), 0);
    // When the painted label differs from the button's text, it ends in an ellipsis, starts like
    // the full label, and the full label becomes a plain tooltip. The accessible name reads the
    // full label in either case.
    if (language == Language::De || painted != install->text()) {
      ASSERT_TRUE(painted.endsWith(QChar(0x2026))) << painted.toStdString();
      EXPECT_TRUE(label.startsWith(painted.chopped(1))) << painted.toStdString();
      EXPECT_EQ(install->toolTip(), kit::plain_tooltip(label));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(install)->text(QAccessible::Name), label);
    // A label that fits has no tooltip of its own.
    updates->apply_check_result(std::optional<Update>(release("1.2.0", std::nullopt)), false);
    test::settle();
    EXPECT_EQ(kit::painted_text(install, test::button_option(install), 0), install->text());
    EXPECT_EQ(install->toolTip(), QString());
  }
  apply_language(Language::En);
}

TEST_F(SettingsPage, TheUpdateStatusAndItsFailureAreSpokenWhenTheyChange) {
  ASSERT_NO_FATAL_FAILURE(show_page());
  test::AccessEvents heard;
  // Lasting lines: each speaks its news through a notification of its own.
  QObject* status = test::AccessEvents::news_of(find("update-status"));
  QObject* message = test::AccessEvents::news_of(find("update-message"));
  const QString failed = QString::fromStdString(translate_key(
      "update.check_failed", {{"error", "Could not fetch a valid release JSON from the remote"}}));
  // Two attempts, because the second failure says the same as the first and must still be
  // announced.
  for (int attempt = 0; attempt < 2; ++attempt) {
    heard.clear();
    click(find("check-update"));
    // Checking is announced on the click itself, before the request ends.
    EXPECT_EQ(heard.alerts_of(status), QStringList{"Checking\u2026"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates->checking(); }, 10000));
    // Again on each failure, also when it says what it said before.
    EXPECT_EQ(heard.alerts_of(status), (QStringList{"Checking\u2026", "Not checked yet"}));
    EXPECT_EQ(heard.alerts_of(message), QStringList{failed});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(message)->role(), QAccessible::Notification);
    // The lines themselves are none, so that showing the page says nothing.
    for (const char* line : {"update-status", "update-message"})
      EXPECT_NE(QAccessible::queryAccessibleInterface(find(line))->role(),
                QAccessible::Notification);
  }
  // Showing the page again, or another language, is no news.
  heard.clear();
  // Hiding and showing the page, and switching language with a redraw, change the lines' texts but
  // must announce nothing.
  view->hide();
  view->show();
  test::settle();
  apply_language(Language::De);
  tracker->notify();
  test::settle();
  EXPECT_EQ(label_text("update-status").toStdString(), translate_key("update.not_checked"));
  apply_language(Language::En);
  tracker->notify();
  test::settle();
  EXPECT_EQ(heard.alerts_of(status), QStringList());
  EXPECT_EQ(heard.alerts_of(message), QStringList());
}

}  // namespace
}  // namespace tolva

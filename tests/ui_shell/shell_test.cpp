// The main window driven through its widgets under the offscreen platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include "i18n/i18n.h"
#include "store/database.h"
#include "support/cut_texts.h"
#include "support/main_window_fixture.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"
#include "ui/entry_form/entry_form.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/button.h"
#include "ui/kit/dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/text_area.h"
#include "ui/kit/text_input.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/settings/settings_view.h"
#include "ui/shell/update_dialog.h"
#include "ui/today/today_view.h"
#include "ui/updates/updates.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

// Drives the main window through its widgets and checks what it shows. This covers the start
// state, focus, the icon, Ctrl+B and its stored setting, themes, page switches and scroll resets,
// and the sidebar tabs' selection for screen readers. It also covers the entry form, the status
// bar's running entry and today total per tick, German widths, and the update button with its
// confirmation dialog. The Updates model is reset to no update and no install before the window
// opens and again after it is destroyed, so no test sees another's pending update. The clock reads
// the fixture's now; tests move it and call shell->tick() or wait for the window's timer.
class ShellTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::TrackerFixture::SetUp());

    // Reset before open_window, so the update button is built hidden.
    reset_updates();
    ASSERT_NO_FATAL_FAILURE(open_window());
  }

  void TearDown() override {
    // The window goes first, so it no longer follows the model when the model is reset.
    window.reset();
    reset_updates();
    test::MainWindowFixture::TearDown();
  }

  void reset_updates() {
    Updates* u = updates.get();
    // An install still running is ended as failed, then the found update is cleared, leaving no
    // update and no install.
    if (u->installing()) u->install_failed("");
    u->apply_check_result(std::optional<Update>{}, false);
  }

  std::string stored(std::string_view key) {
    auto v = get_setting(tracker->connection, key);
    return v.ok() && v->has_value() ? **v : std::string("<none>");
  }
  void press_ctrl_b(QWidget* target) {
    QTest::keyClick(target, Qt::Key_B, Qt::ControlModifier);
    test::settle();
  }
  Update make_update(std::string version, std::optional<std::string> notes) {
    Update u;
    u.version = std::move(version);
    u.notes = std::move(notes);
    // Nothing is ever fetched from outside this machine.
    u.download_url = "http://127.0.0.1:9/tolva.AppImage";
    u.format = "appimage";
    // Inside the test's temporary folder.
    u.executable_path = (dir / "image").string();
    return u;
  }
};

TEST_F(ShellTest, StartsOnTodayWithTheWindowOptions) {
  EXPECT_EQ(shell->page(), Page::Today);
  EXPECT_EQ(find<QStackedWidget>("content")->currentWidget(), shell->page_widget(Page::Today));
  EXPECT_EQ(window->windowTitle(), "tolva");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "tolva");
  // 860 by 520 is the least size; the narrow-window checks elsewhere resize to 860.
  EXPECT_EQ(window->minimumSize(), QSize(860, 520));
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_EQ(application_icon().size(), QSize(128, 128));
  // 200 is the expanded English sidebar; collapsed it is 48 and in German 216.
  EXPECT_EQ(find("navigation")->width(), 200);
  EXPECT_EQ(window->findChild<QWidget*>("update-available")->isVisible(), false);
}

TEST_F(ShellTest, OpensReadyForTypingWithARunningDescriptionShownFromItsStart) {
  auto* description = find<TodayView>("today-view")->description_input();
  // The description has focus as the window opens, so typing reaches it without a click.
  EXPECT_EQ(QApplication::focusWidget(), description);
  QTest::keyClicks(QApplication::focusWidget(), "Re");
  EXPECT_EQ(description->text(), "Re");

  // Opened again over a running entry: focused, yet parked at its start.
  window.reset();
  ASSERT_TRUE(tracker->start_entry("A description long enough to be read", std::nullopt).ok());
  ASSERT_NO_FATAL_FAILURE(open_window());
  description = find<TodayView>("today-view")->description_input();
  EXPECT_EQ(QApplication::focusWidget(), description);
  // Cursor at 0, so a long running description is shown from its start.
  EXPECT_EQ(description->cursorPosition(), 0);
}

TEST_F(ShellTest, TheIconIsDecodedToTheSamePixelsAsQtsImageReader) {
  const QImage icon = application_icon();
  // Both images are in RGBA8888 before comparing, so QImage equality compares pixels in one
  // format.
  ASSERT_EQ(icon.format(), QImage::Format_RGBA8888);
  const QImage read = QImage(QStringLiteral(":/tolva/app-icon.png"), "PNG")
                          .convertToFormat(QImage::Format_RGBA8888);
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(icon, read);
  // Not a blank picture: some pixels are clear, some opaque.
  bool clear = false, opaque = false;
  // A fully clear and a fully opaque pixel must both exist, ruling out an all-transparent or a
  // fully filled image.
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const int alpha = qAlpha(icon.pixel(x, y));
      clear |= alpha == 0;
      opaque |= alpha == 255;
    }
  EXPECT_TRUE(clear && opaque);
}

TEST_F(ShellTest, CtrlBTogglesTheSidebarFromTextInputsAndStoresTheChoice) {
  // A text input added under the Today view, given text so the test can see Ctrl+B toggled the
  // sidebar without editing it.
  auto* line = new kit::TextInput(find<TodayView>("today-view"));
  line->setObjectName("probe-input");
  line->show();
  line->setText("typing");
  line->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(line->hasFocus());

  press_ctrl_b(line);
  EXPECT_TRUE(tracker->settings.sidebar_collapsed);
  EXPECT_TRUE(shell->sidebar()->collapsed());
  // The width is polled until it reaches 48, the collapsed width, rather than read once right
  // after the key.
  ASSERT_TRUE(test::eventually([&] { return find("navigation")->width() == 48; }))
      << find("navigation")->width();
  EXPECT_EQ(stored("sidebar_collapsed"), "1");
  EXPECT_EQ(line->text(), "typing");
  auto* toggle = find<kit::Button>("toggle-sidebar");
  // The label names what the next press does: collapsed, it offers to expand.
  EXPECT_EQ(toggle->label(), "Expand the sidebar");
  EXPECT_TRUE(toggle->toolTip().startsWith("Expand the sidebar"));

  // A multi-line text area does not swallow it either; each press toggles once.
  auto* area = new kit::TextArea(find<TodayView>("today-view"));
  area->show();
  area->setFocus();
  QCoreApplication::processEvents();
  press_ctrl_b(area);
  EXPECT_FALSE(tracker->settings.sidebar_collapsed);
  EXPECT_EQ(stored("sidebar_collapsed"), "0");
  ASSERT_TRUE(test::eventually([&] { return find("navigation")->width() == 200; }))
      << find("navigation")->width();
  EXPECT_EQ(toggle->label(), "Collapse the sidebar");
}

TEST_F(ShellTest, CtrlBWorksFromEveryInputOfTheTodayPage) {
  const auto inputs = find<TodayView>("today-view")->findChildren<QLineEdit*>();
  bool expected = tracker->settings.sidebar_collapsed;
  int tested = 0;
  for (QLineEdit* input : inputs) {
    // Hidden, disabled or unfocusable inputs are skipped, since the key would never reach them.
    if (!input->isVisible() || !input->isEnabled()) continue;
    input->setFocus();
    QCoreApplication::processEvents();
    if (!input->hasFocus()) continue;
    press_ctrl_b(input);
    // Each press flips the expected state, so a press that toggled twice or not at all fails.
    expected = !expected;
    ++tested;
    EXPECT_EQ(tracker->settings.sidebar_collapsed, expected) << input->objectName().toStdString();
  }
  EXPECT_GE(tested, 2);  // the description and the search
}

TEST_F(ShellTest, TheWindowFollowsTheTrackersThemeSettingAndDarkStartsDark) {
  EXPECT_EQ(tracker->settings.theme, ThemeSetting::System);
  // Forced dark, whatever the desktop says.
  apply_theme(ThemeSetting::Dark);
  EXPECT_EQ(kit::Theme::instance().mode(), kit::ThemeMode::Dark);
  // A forced theme ignores the window's appearance changes.
  tracker->settings.theme = ThemeSetting::Dark;
  follow_window_appearance(tracker->settings.theme);
  EXPECT_EQ(kit::Theme::instance().mode(), kit::ThemeMode::Dark);
  // A ThemeChange on the window stands for the desktop's appearance change; with the setting Dark
  // it must leave the mode Dark.
  QEvent appearance(QEvent::ThemeChange);
  QCoreApplication::sendEvent(window.get(), &appearance);
  EXPECT_EQ(kit::Theme::instance().mode(), kit::ThemeMode::Dark);
  // With System the window's appearance change brings the desktop's back.
  tracker->settings.theme = ThemeSetting::System;
  QCoreApplication::sendEvent(window.get(), &appearance);
  // With System the choice is checked, not the mode, since the mode then follows the desktop.
  EXPECT_EQ(kit::Theme::instance().choice(), kit::ThemeChoice::System);
  apply_theme(ThemeSetting::Light);
  EXPECT_EQ(kit::Theme::instance().mode(), kit::ThemeMode::Light);
}

TEST_F(ShellTest, ToggleButtonCollapsesAndAFailedSaveShowsAnErrorAndKeepsTheState) {
  QTest::mouseClick(find("toggle-sidebar"), Qt::LeftButton);
  EXPECT_TRUE(tracker->settings.sidebar_collapsed);

  // Without the setting table the next save fails: the sidebar must stay collapsed and one Error
  // toast must appear.
  tracker->connection.exec("DROP TABLE setting");
  QTest::mouseClick(find("toggle-sidebar"), Qt::LeftButton);
  EXPECT_TRUE(tracker->settings.sidebar_collapsed);
  EXPECT_TRUE(shell->sidebar()->collapsed());
  const auto toasts = toast_widgets();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]->kind(), kit::ToastKind::Error);
  EXPECT_TRUE(toasts[0]->message().startsWith("Database error"))
      << toasts[0]->message().toStdString();
}

TEST_F(ShellTest, SidebarItemsSwitchPagesAndEnteringSettingsScrollsToTop) {
  auto* content = find<QStackedWidget>("content");
  QTest::mouseClick(find("nav-projects"), Qt::LeftButton);
  EXPECT_EQ(content->currentWidget(), shell->page_widget(Page::Projects));
  EXPECT_TRUE(find<kit::SidebarItem>("nav-projects")->active());
  EXPECT_FALSE(find<kit::SidebarItem>("nav-today")->active());
  QTest::mouseClick(find("nav-reports"), Qt::LeftButton);
  EXPECT_EQ(content->currentWidget(), shell->page_widget(Page::Reports));

  QTest::mouseClick(find("nav-settings"), Qt::LeftButton);
  EXPECT_EQ(content->currentWidget(), shell->page_widget(Page::Settings));
  QScrollBar* bar = find<QScrollArea>("settings")->verticalScrollBar();
  // Settings must scroll past 100, or the position checks below prove nothing.
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(100);
  // Clicking Settings again keeps the position.
  QTest::mouseClick(find("nav-settings"), Qt::LeftButton);
  EXPECT_EQ(bar->value(), 100);
  // Leaving and coming back starts from the top.
  QTest::mouseClick(find("nav-today"), Qt::LeftButton);
  EXPECT_EQ(content->currentWidget(), shell->page_widget(Page::Today));
  // Leaving Settings does not reset it at once: the bar still reads 100 until Settings is entered
  // again, then 0.
  EXPECT_EQ(bar->value(), 100);
  QTest::mouseClick(find("nav-settings"), Qt::LeftButton);
  EXPECT_EQ(bar->value(), 0);
  // show_settings scrolls also when Settings is shown.
  bar->setValue(50);
  // show_settings resets to the top even when Settings is already the page.
  shell->show_settings();
  EXPECT_EQ(bar->value(), 0);
}

// A screen reader hears which entry is the page shown: its tab is selected,
// the others are not, whatever brought the page (a click, the keyboard, a
// click on the entry already selected, the update confirmation's way to
// Settings).
TEST_F(ShellTest, TheSidebarEntryOfTheShownPageIsSelectedForScreenReaders) {
  const std::vector<std::pair<Page, QString>> entries = {{Page::Today, "nav-today"},
                                                         {Page::Reports, "nav-reports"},
                                                         {Page::Projects, "nav-projects"},
                                                         {Page::Settings, "nav-settings"}};
  // Checks role and selectable on every entry and returns the selected ids joined, so "nav-today"
  // means exactly one is selected.
  const auto checked_entries = [&] {
    QStringList checked;
    for (const auto& [page, id] : entries) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find(id));
      EXPECT_EQ(a->role(), QAccessible::PageTab) << id.toStdString();
      EXPECT_TRUE(a->state().selectable) << id.toStdString();
      if (a->state().selected) checked << id;
    }
    return checked.join(",").toStdString();
  };
  EXPECT_EQ(checked_entries(), "nav-today");
  QTest::mouseClick(find("nav-reports"), Qt::LeftButton);
  EXPECT_EQ(checked_entries(), "nav-reports");
  // A second click on the selected entry keeps it selected rather than toggling it off.
  QTest::mouseClick(find("nav-reports"), Qt::LeftButton);
  EXPECT_EQ(checked_entries(), "nav-reports");
  // By the keyboard.
  find("nav-projects")->setFocus(Qt::TabFocusReason);
  // Space on a focused entry activates it like a click.
  QTest::keyClick(find("nav-projects"), Qt::Key_Space);
  EXPECT_EQ(shell->page(), Page::Projects);
  EXPECT_EQ(checked_entries(), "nav-projects");
  QTest::keyClick(find("nav-projects"), Qt::Key_Space);
  EXPECT_EQ(checked_entries(), "nav-projects");
  shell->show_settings();
  EXPECT_EQ(checked_entries(), "nav-settings");
  shell->select_page(Page::Today);
  EXPECT_EQ(checked_entries(), "nav-today");
  // Collapsed too.
  shell->toggle_sidebar();
  // The collapsed width is awaited before clicking, so the click lands on the collapsed item.
  ASSERT_TRUE(test::eventually([&] { return find("navigation")->width() == 48; }));
  QTest::mouseClick(find("nav-settings"), Qt::LeftButton);
  EXPECT_EQ(checked_entries(), "nav-settings");
}

TEST_F(ShellTest, TheTodayPagesRequestsOpenTheEntryFormOverTheWindow) {
  ASSERT_TRUE(tracker->add_entry("Earlier", std::nullopt, now - 3600, now - 1800).ok());
  // The only entry in the list, so front() is the one just added.
  const int64_t id = tracker->recent_entries.front().id;
  QTest::mouseClick(find("add-time"), Qt::LeftButton);
  kit::Dialog* d = window->root()->topmost();
  ASSERT_NE(d, nullptr);
  EntryForm* form = d->findChild<EntryForm*>("entry-form");
  ASSERT_NE(form, nullptr);
  // add-time opens a form for a new entry, not an edit.
  EXPECT_FALSE(form->edit_mode());
  window->root()->close_topmost();
  // The closed dialog goes by deferred delete; flushing those events now lets the assert see no
  // dialog before the next click.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(window->root()->topmost(), nullptr);

  // Each row's edit button is named by its entry id.
  QTest::mouseClick(find(QString("entry-edit-%1").arg(id).toUtf8().constData()), Qt::LeftButton);
  d = window->root()->topmost();
  ASSERT_NE(d, nullptr);
  form = d->findChild<EntryForm*>("entry-form");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->edit_mode());
  EXPECT_EQ(form->entry()->id, id);
  EXPECT_EQ(form->entry()->description, "Earlier");
  window->root()->close_topmost();
}

TEST_F(ShellTest, StatusBarShowsTheRunningEntryAndTodaysTimeAgainstTheTarget) {
  EXPECT_TRUE(find("status-idle")->isVisible());
  EXPECT_EQ(label_text("status-idle"), "Nothing running");
  EXPECT_EQ(label_text("status-today"), "Today 0m of 8h 00");

  // Names with & and tags must come back unchanged, shown as text rather than markup.
  auto project = tracker->add_project("Client & Co");
  ASSERT_TRUE(project.ok());
  auto task = tracker->add_task(*project, "<b>Design</b>", 0x3366ff);
  ASSERT_TRUE(task.ok());
  ASSERT_TRUE(tracker->add_entry("Earlier", std::nullopt, now - 3600, now - 1800).ok());
  ASSERT_TRUE(tracker->start_entry("Write & <i>review</i>", *task).ok());

  EXPECT_TRUE(find("status-running")->isVisible());
  EXPECT_FALSE(find("status-idle")->isVisible());
  EXPECT_EQ(label_text("status-label"), "Write & <i>review</i>");
  // Project and task joined with a › separator; the label is plain text, so the tags are not
  // rendered.
  EXPECT_EQ(label_text("status-task"), "Client & Co › <b>Design</b>");
  EXPECT_EQ(find<QLabel>("status-task")->textFormat(), Qt::PlainText);
  EXPECT_EQ(label_text("status-elapsed"), "0:00:00");
  // 30 minutes from the entry between now-3600 and now-1800; the running one has just started.
  EXPECT_EQ(label_text("status-today"), "Today 30m of 8h 00");

  // 3661 s is 1 h 1 min 1 s, so elapsed reads 1:01:01 and today 30 min + 61 min = 1h 31.
  now += 3661;
  shell->tick();
  EXPECT_EQ(label_text("status-elapsed"), "1:01:01");
  EXPECT_EQ(label_text("status-today"), "Today 1h 31 of 8h 00");

  ASSERT_TRUE(tracker->stop_entry().ok());
  EXPECT_TRUE(find("status-idle")->isVisible());
  EXPECT_FALSE(find("status-running")->isVisible());
}

TEST_F(ShellTest, TheStatusLineAndTheTodayPageCloseTheEntriesOnceATick) {
  // Mail runs from now-3600 to now-1830, 1770 s.
  ASSERT_TRUE(tracker->add_entry("Mail", std::nullopt, now - 3600, now - 1830).ok());
  // 30 s after the mail: a short gap, counted as worked.
  ASSERT_TRUE(tracker->add_entry("Call", std::nullopt, now - 1800, now - 900).ok());
  ASSERT_TRUE(tracker->start_entry("Focus", std::nullopt).ok());
  for (int second = 1; second <= 3; ++second) {
    // closings() counts how often the recent entries were closed; each tick must add exactly one,
    // though both the status line and the Today page show the result.
    const uint64_t before = tracker->closed_recent().closings();
    ++now;
    shell->tick();
    EXPECT_EQ(tracker->closed_recent().closings(), before + 1) << second;
  }
  EXPECT_EQ(label_text("status-elapsed").toStdString(), "0:00:03");
  EXPECT_EQ(label_text("running-time").toStdString(), "0:00:03");
  // 1770 s of Mail + 30 s gap + 900 s of Call = 2700 s = 45 min; the 3 running seconds do not
  // reach the next minute.
  EXPECT_EQ(label_text("status-today").toStdString(), "Today 45m of 8h 00");
}

TEST_F(ShellTest, UntitledEntryWithoutTaskAndLongLabelElided) {
  // A description of blanks shows as Untitled, and without a task the task label is hidden.
  ASSERT_TRUE(tracker->start_entry("   ", std::nullopt).ok());
  EXPECT_EQ(label_text("status-label"), "Untitled");
  EXPECT_FALSE(find("status-task")->isVisible());

  ASSERT_TRUE(tracker->start_entry(std::string(300, 'w'), std::nullopt).ok());
  auto* label = find<kit::ElidedLabel>("status-label");
  QCoreApplication::processEvents();
  EXPECT_LE(label->width(), 420);
  // 300 characters cannot fit in at most 420 px, so the shown text must end in an ellipsis.
  EXPECT_TRUE(label->shown_text().endsWith(QStringLiteral("…")));
}

TEST_F(ShellTest, TheTickAdvancesTheElapsedTimeAndIsQuietWhenNothingRuns) {
  // With nothing running a tick must change no rendered text, so render_changes stays the same.
  const uint64_t before = shell->render_changes();
  shell->tick();
  EXPECT_EQ(shell->render_changes(), before);

  ASSERT_TRUE(tracker->start_entry("Focus", std::nullopt).ok());
  EXPECT_EQ(label_text("status-elapsed"), "0:00:00");
  now += 5;
  // The window's own one-second timer.
  ASSERT_TRUE(
      test::eventually([&] { return label_text("status-elapsed") == QString("0:00:05"); }, 3000))
      << label_text("status-elapsed").toStdString();
}

TEST_F(ShellTest, ADayChangeReloadsToTheNewDay) {
  // An hour ending now counts for today before the day change.
  ASSERT_TRUE(tracker->add_entry("Yesterday late", std::nullopt, now - 3600, now).ok());
  EXPECT_EQ(label_text("status-today"), "Today 1h 00 of 8h 00");
  now += 24 * 3600;
  // A day later the tick reloads: the Tracker's today moves on and the total restarts at 0m.
  shell->tick();
  EXPECT_EQ(tracker->today, LocalDate(date::year{2026} / 3 / 11));
  EXPECT_EQ(label_text("status-today"), "Today 0m of 8h 00");
}

TEST_F(ShellTest, GermanWidensTheSidebarAndTranslatesItsTexts) {
  SettingsValues copy = tracker->settings;
  copy.language = Language::De;
  ASSERT_TRUE(tracker->save_settings(copy).ok());
  // German texts need the wider 216 px sidebar instead of 200.
  EXPECT_EQ(find("navigation")->width(), 216);
  EXPECT_EQ(find<kit::SidebarItem>("nav-settings")->label(), "Einstellungen");
  EXPECT_EQ(label_text("status-idle").toStdString(), translate_key("status.nothing_running"));
}

TEST_F(ShellTest, UpdateButtonOpensTheConfirmationWithPlainTextNotes) {
  // Notes with tags and surrounding newlines, which the dialog must show verbatim as plain text.
  updates->apply_check_result(
      std::optional<Update>(make_update("1.2.0", "\n<b>Faster</b> & safer\n")), false);
  auto* button = find<kit::Button>("update-available");
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->label(), "Update to 1.2.0");
  EXPECT_EQ(test::shown_tooltip(button), "Update to 1.2.0");

  // Switched to Reports first, so the test can see that Cancel leaves the page alone.
  QTest::mouseClick(find("nav-reports"), Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);
  kit::Dialog* dialog = window->root()->topmost();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title_label()->text(), "Install tolva 1.2.0 and restart?");
  EXPECT_EQ(dialog->findChild<QLabel*>("dialog-description")->text().toStdString(),
            translate_key("update.ask_text"));
  auto* notes = dialog->findChild<QLabel*>("update-notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text(), "\n<b>Faster</b> & safer\n");
  EXPECT_EQ(notes->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog->ok_button()->label(), "Install and restart");
  EXPECT_EQ(dialog->cancel_button()->label(), "Cancel");

  // Cancel changes nothing; the button can open it again.
  QTest::mouseClick(dialog->cancel_button(), Qt::LeftButton);
  ASSERT_TRUE(test::eventually([&] { return window->root()->topmost() == nullptr; }));
  EXPECT_EQ(shell->page(), Page::Reports);
  // Cancel must not start an install, and the button stays to open the dialog again.
  EXPECT_FALSE(updates->installing());
  EXPECT_TRUE(button->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_NE(window->root()->topmost(), nullptr);
  window->root()->close_topmost();
  ASSERT_TRUE(test::eventually([&] { return window->root()->topmost() == nullptr; }));
}

TEST_F(ShellTest, NotesOfOneLongWordBreakInsideTheConfirmation) {
  // One 1000-character word with no break opportunities, so only forced breaks can keep it within
  // the dialog.
  const QString word(1000, QLatin1Char('w'));
  updates->apply_check_result(std::optional<Update>(make_update("1.2.0", word.toStdString())),
                              false);
  QTest::mouseClick(find("update-available"), Qt::LeftButton);
  kit::Dialog* dialog = window->root()->topmost();
  ASSERT_NE(dialog, nullptr);
  test::settle();
  auto* notes = dialog->findChild<QLabel*>("update-notes");
  ASSERT_NE(notes, nullptr);
  // Below the title and the text, within the dialog's width, and no line
  // of it wider than the notes.
  const QRect box(notes->mapTo(dialog, QPoint()), notes->size());
  EXPECT_GE(box.left(), 0);
  EXPECT_LE(box.right(), dialog->width());
  // The title and description must end above the notes' top edge.
  for (QLabel* above : {dialog->title_label(), dialog->findChild<QLabel*>("dialog-description")})
    EXPECT_LE(QRect(above->mapTo(dialog, QPoint()), above->size()).bottom(), box.top());
  const std::vector<test::LaidLine> lines = test::laid_lines(notes);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_LE(lines[i].width, notes->contentsRect().width() + 0.5) << "line " << i;
  EXPECT_GT(lines.size(), 1u);
  // It reads as the word, without the breaks.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(notes)->text(QAccessible::Name), word);
  window->root()->close_topmost();
  ASSERT_TRUE(test::eventually([&] { return window->root()->topmost() == nullptr; }));
}

TEST_F(ShellTest, LongNotesScrollInsideTheConfirmationAndShortOnesDoNot) {
  struct Case {
    const char* name;
    std::string notes;
    bool scrolls;
  };
  std::string lines;
  // 24 long lines, capped at 2000 characters, more than the dialog can show without scrolling.
  for (int i = 0; i < 24; ++i)
    lines += "Line " + std::to_string(i) +
             ": the week notes and the reports now wrap long words and show every figure.\n";
  const std::vector<Case> cases = {
      {"two lines", "Faster.\nSafer.", false},
      {"24 long lines", lines.substr(0, 2000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    updates->apply_check_result(std::optional<Update>(make_update("1.2.0", c.notes)), false);
    QTest::mouseClick(find("update-available"), Qt::LeftButton);
    kit::Dialog* dialog = window->root()->topmost();
    ASSERT_NE(dialog, nullptr);
    test::settle();
    auto* area = dialog->findChild<QScrollArea*>("update-notes-area");
    auto* notes = dialog->findChild<QLabel*>("update-notes");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(notes, nullptr);
    // The whole dialog fits its screen's height, its buttons inside it.
    const int screen = dialog->screen()->availableGeometry().height();
    // The dialog stays within two thirds of its screen's available height, with the OK button
    // inside it.
    EXPECT_LE(dialog->height(), screen * 2 / 3);
    const QRect ok(dialog->ok_button()->mapTo(dialog, QPoint()), dialog->ok_button()->size());
    EXPECT_TRUE(dialog->rect().contains(ok));
    QScrollBar* bar = area->verticalScrollBar();
    // A scroll range above 0 exactly when the notes are too long.
    EXPECT_EQ(bar->maximum() > 0, c.scrolls);
    // Shown whole where it fits; else a Tab stop, whose keys scroll it to
    // its last line.
    EXPECT_EQ(area->focusPolicy() != Qt::NoFocus, c.scrolls);
    if (c.scrolls) {
      EXPECT_EQ(QAccessible::queryAccessibleInterface(area)->text(QAccessible::Name),
                "Release notes");
      area->setFocus(Qt::TabFocusReason);
      QTest::keyClick(area, Qt::Key_Down);
      EXPECT_GT(bar->value(), 0);
      // Eight PageDowns are enough to reach the end of the 2000 characters.
      for (int i = 0; i < 8; ++i) QTest::keyClick(area, Qt::Key_PageDown);
      EXPECT_EQ(bar->value(), bar->maximum());
    } else {
      // Short notes fit: the viewport is at least as tall as the label needs at its width.
      EXPECT_GE(area->viewport()->height(), notes->heightForWidth(notes->width()));
    }
    window->root()->close_topmost();
    ASSERT_TRUE(test::eventually([&] { return window->root()->topmost() == nullptr; }));
  }
}

TEST_F(ShellTest, BlankNotesShowNoContentAndOkShowsSettingsAndInstalls) {
  // The restart handler is replaced by one that does nothing.
  updates->set_restart_handler([](const std::string&) {});
  // Notes of blanks only give no notes label and no content at all.
  updates->apply_check_result(std::optional<Update>(make_update("2.0.0", " \n\t \n")), false);
  QTest::mouseClick(find("nav-settings"), Qt::LeftButton);
  // Settings is scrolled to 80 and left, so OK's jump to Settings must bring it back to 0.
  find<QScrollArea>("settings")->verticalScrollBar()->setValue(80);
  QTest::mouseClick(find("nav-today"), Qt::LeftButton);

  QTest::mouseClick(find("update-available"), Qt::LeftButton);
  kit::Dialog* dialog = window->root()->topmost();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("update-notes"), nullptr);
  EXPECT_EQ(dialog->content(), nullptr);

  QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
  EXPECT_EQ(shell->page(), Page::Settings);
  EXPECT_EQ(find<QScrollArea>("settings")->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(updates->installing());
  ASSERT_TRUE(test::eventually([&] { return window->root()->topmost() == nullptr; }));
  EXPECT_TRUE(find("update-available")->isVisible());

  // During the install the button only brings Settings forward.
  QTest::mouseClick(find("nav-projects"), Qt::LeftButton);
  // Guarded: the failing download may already have ended the install by now.
  if (updates->installing()) {
    QTest::mouseClick(find("update-available"), Qt::LeftButton);
    EXPECT_EQ(shell->page(), Page::Settings);
    EXPECT_EQ(window->root()->topmost(), nullptr);
  }
  // The download from a closed local port fails; the model reports it.
  ASSERT_TRUE(test::eventually([&] { return !updates->installing(); }, 10000));
}

TEST_F(ShellTest, AVersionFromTheServerIsShownAsPlainText) {
  // A version with markup must show as literal text in the label, tooltip and title.
  updates->apply_check_result(
      std::optional<Update>(make_update("<b>9</b> & <img src=x>", std::nullopt)), false);
  auto* button = find<kit::Button>("update-available");
  EXPECT_EQ(button->label(), "Update to <b>9</b> & <img src=x>");
  EXPECT_EQ(test::shown_tooltip(button), "Update to <b>9</b> & <img src=x>");
  QTest::mouseClick(button, Qt::LeftButton);
  kit::Dialog* dialog = window->root()->topmost();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title_label()->text(), "Install tolva <b>9</b> & <img src=x> and restart?");
  EXPECT_EQ(dialog->title_label()->textFormat(), Qt::PlainText);
  window->root()->close_topmost();
}

TEST_F(ShellTest, TheRunningLabelHasTheStatusBarsTextSize) {
  ASSERT_TRUE(tracker->start_entry("Focus", std::nullopt).ok());
  QCoreApplication::processEvents();
  // The running label uses the same pixel size as the other status texts.
  EXPECT_EQ(QFontInfo(find("status-label")->font()).pixelSize(),
            QFontInfo(find("status-today")->font()).pixelSize());
  EXPECT_EQ(QFontInfo(find("status-label")->font()).pixelSize(),
            QFontInfo(find("status-task")->font()).pixelSize());
}

TEST_F(ShellTest, TheUpdateButtonSitsBesideSettingsAndAboveItWhenCollapsed) {
  updates->apply_check_result(std::optional<Update>(make_update("1.2.0", std::nullopt)), false);
  QCoreApplication::processEvents();
  auto* update = find<kit::Button>("update-available");
  QWidget* settings = find("settings-menu");
  QWidget* toggle = find("toggle-sidebar");
  QWidget* nav = find("navigation");
  // Rectangles in the navigation's coordinates, so positions compare in one frame.
  const auto rect_in_nav = [nav](QWidget* w) { return QRect(w->mapTo(nav, QPoint()), w->size()); };

  // Expanded: one row of the settings menu, the update button and the toggle.
  for (Language language : {Language::En, Language::De}) {
    SettingsValues copy = tracker->settings;
    copy.language = language;
    ASSERT_TRUE(tracker->save_settings(copy).ok());
    QCoreApplication::processEvents();
    const QRect s = rect_in_nav(settings), u = rect_in_nav(update), t = rect_in_nav(toggle);
    EXPECT_TRUE(update->isVisible());
    // One row: centres within 2 px vertically, settings left of update left of toggle, inside the
    // sidebar, in both languages.
    EXPECT_NEAR(s.center().y(), u.center().y(), 2);
    EXPECT_NEAR(t.center().y(), u.center().y(), 2);
    EXPECT_LT(s.right(), u.left());
    EXPECT_LT(u.right(), t.left());
    EXPECT_LE(t.right(), nav->width());
    EXPECT_GT(s.width(), u.width());
  }
  EXPECT_EQ(update->label().toStdString(), translate_key("nav.update_to", {{"version", "1.2.0"}}));
  EXPECT_EQ(test::shown_tooltip(update), update->label());
  EXPECT_EQ(update->accessibleName(), update->label());

  // Collapsed: the update button over the settings menu over the toggle.
  shell->toggle_sidebar();
  // Collapsed, they stack: update above settings above the toggle, the toggle centred on the 48 px
  // bar.
  ASSERT_TRUE(test::eventually([&] { return nav->width() == 48; })) << nav->width();
  const QRect s = rect_in_nav(settings), u = rect_in_nav(update), t = rect_in_nav(toggle);
  EXPECT_TRUE(update->isVisible());
  EXPECT_LT(u.bottom(), s.top());
  EXPECT_LT(s.bottom(), t.top());
  EXPECT_NEAR(t.center().x(), nav->width() / 2, 2);
  EXPECT_GE(u.width(), s.width());

  // Expanded again (the German width), and without an update the button is gone.
  shell->toggle_sidebar();
  // German is still set from the loop's last pass, so expanding gives 216, not 200.
  ASSERT_TRUE(test::eventually([&] { return nav->width() == 216; })) << nav->width();
  EXPECT_TRUE(update->isVisible());
  updates->apply_check_result(std::optional<Update>{}, false);
  EXPECT_EQ(window->findChild<QWidget*>("update-available")->isVisible(), false);
}

TEST_F(ShellTest, OkAfterACheckFoundNothingNewOnlyShowsSettings) {
  updates->apply_check_result(std::optional<Update>(make_update("1.2.0", "Notes")), false);
  QTest::mouseClick(find("nav-projects"), Qt::LeftButton);
  QTest::mouseClick(find("update-available"), Qt::LeftButton);
  kit::Dialog* dialog = window->root()->topmost();
  ASSERT_NE(dialog, nullptr);
  // A check ends while the dialog is open and finds no newer release.
  updates->apply_check_result(std::optional<Update>{}, false);
  EXPECT_EQ(dialog->title_label()->text(), "Install tolva 1.2.0 and restart?");
  QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
  EXPECT_EQ(shell->page(), Page::Settings);
  EXPECT_FALSE(updates->installing());
  ASSERT_TRUE(test::eventually([&] { return window->root()->topmost() == nullptr; }));
  EXPECT_FALSE(window->findChild<QWidget*>("update-available")->isVisible());
}

TEST_F(ShellTest, TheSidebarAndTheSettingsPageFollowTheOneUpdatesModel) {
  // Both views follow this one model, so one check result shows or hides both buttons.
  EXPECT_EQ(&shell->updates(), updates.get());
  QTest::mouseClick(find("nav-settings"), Qt::LeftButton);
  EXPECT_FALSE(find("install-update")->isVisible());
  updates->apply_check_result(std::optional<Update>(make_update("1.2.0", std::nullopt)), false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(find("update-available")->isVisible());
  EXPECT_TRUE(find("install-update")->isVisible());
  updates->apply_check_result(std::optional<Update>{}, false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(find("update-available")->isVisible());
  EXPECT_FALSE(find("install-update")->isVisible());
}

TEST_F(ShellTest, TheSettingsPageShowsTheTrackersOwnFile) {
  QTest::mouseClick(find("nav-settings"), Qt::LeftButton);
  // Read as it is said: the path in it carries the marks that let it wrap.
  const QString where =
      QAccessible::queryAccessibleInterface(find("data-where"))->text(QAccessible::Name);
  // Only containment is checked: the name may carry extra marks that let the path wrap.
  EXPECT_TRUE(where.contains(QString::fromStdString(db_path.string()))) << where.toStdString();
}

TEST_F(ShellTest, OkAfterTheShellIsGoneDoesNothing) {
  // A null QPointer, as after the Shell is destroyed; no install may start.
  QPointer<Shell> gone;
  EXPECT_TRUE(on_install_update_confirmed(gone));
  EXPECT_FALSE(updates->installing());
}

}  // namespace
}  // namespace tolva

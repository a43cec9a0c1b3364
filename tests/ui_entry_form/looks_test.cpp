/*
 * Renders the entry form, its date-time popup and its delete confirmation into PNG files for each
 * of two languages and two themes, so they can be looked at by eye; no pixel is checked. One ended
 * entry and one running entry are set up at a fixed now. Each round then opens an add form, an
 * edit form whose save fails, and a form for the running entry, grabbing each dialog or overlay
 * before closing it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "support/window_fixture.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/entry_form/entry_form.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit.h"

namespace tolva::test {
namespace {

// Writes pictures of the form to $TOLVA_SHOTS_DIR for a look by eye.
class EntryFormLooks : public WindowFixture<> {};

TEST_F(EntryFormLooks, Pictures) {
  const QString out = qEnvironmentVariable("TOLVA_SHOTS_DIR");
  // Without the variable the test is skipped, so ordinary runs write no files.
  if (out.isEmpty()) GTEST_SKIP() << "TOLVA_SHOTS_DIR not set";
  QDir().mkpath(out);
  ASSERT_NO_FATAL_FAILURE(open_window());
  now = berlin_ts(2026, 3, 29, 21, 5, 12);
  const int64_t project = *tracker->add_project("Website");
  const int64_t task = *tracker->add_task(project, "Design", 0x3b82f6);
  ASSERT_TRUE(
      tracker->add_entry("Mockups for the landing page", task, now - 5400, now - 1800).ok());
  const Entry ended = tracker->recent_entries.front();
  ASSERT_TRUE(tracker->start_entry("Call", std::nullopt).ok());
  const Entry running = *tracker->running;
  // The running entry is 5 minutes 9 seconds old when its form is drawn.
  now += 309;

  for (Language lang : {Language::En, Language::De}) {
    for (kit::ThemeChoice theme : {kit::ThemeChoice::Light, kit::ThemeChoice::Dark}) {
      apply_language(lang);
      kit::Theme::instance().apply(theme);
      const QString tag = QStringLiteral("%1-%2")
                              .arg(lang == Language::En ? "en" : "de")
                              .arg(theme == kit::ThemeChoice::Light ? "light" : "dark");
      // The clock follows the language, so both the 12-hour and the 24-hour display patterns get
      // drawn.
      tracker->settings.clock_format = lang == Language::En ? ClockFormat::H12 : ClockFormat::H24;

      EntryForm* add = EntryForm::open(*tracker, std::nullopt, window.get());
      QTest::qWait(50);
      add->dialog()->grab().save(out + "/add-" + tag + ".png");
      add->start_picker()->open_popup();
      QTest::qWait(50);
      add->start_picker()->popup()->grab().save(out + "/popup-" + tag + ".png");
      add->start_picker()->close_popup();
      add->start_picker()->set_date_time(ymd(2026, 3, 12), 8, 30);
      add->start_picker()->open_popup();
      add->start_picker()->popup()->calendar()->setFocus();
      QTest::qWait(50);
      add->start_picker()->popup()->grab().save(out + "/popup-other-day-" + tag + ".png");
      add->start_picker()->close_popup();
      add->dialog()->reject();

      EntryForm* edit = EntryForm::open(*tracker, ended, window.get());
      // 06:00 lies before the entry's 19:35 start, so the save is expected to leave an error in
      // the dialog for the picture.
      edit->end_picker()->set_date_time(ymd(2026, 3, 29), 6, 0);
      edit->save();
      QTest::qWait(50);
      edit->dialog()->grab().save(out + "/edit-error-" + tag + ".png");
      edit->ask_delete();
      QTest::qWait(50);
      root->topmost()->grab().save(out + "/delete-" + tag + ".png");
      root->close_topmost();
      edit->dialog()->reject();

      EntryForm* run = EntryForm::open(*tracker, running, window.get());
      QTest::qWait(50);
      run->dialog()->grab().save(out + "/running-" + tag + ".png");
      run->dialog()->reject();
      // Runs pending deferred deletions, so this round's forms are gone before the next round
      // opens its own.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Puts back the light theme that the environment set for every other test.
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
}

}  // namespace
}  // namespace tolva::test

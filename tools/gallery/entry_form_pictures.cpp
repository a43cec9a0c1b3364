// The entry form in its states, on a database of its own with a fixed clock:
// Sunday 29 March 2026, 21:05 in Berlin, the day the clocks go forward.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QCoreApplication>
#include <QWidget>

#include "i18n/i18n.h"
#include "pictures.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tracker/tracker.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/entry_form/entry_form.h"
#include "ui/kit/theme.h"
#include "ui/kit/window_root.h"

namespace tolva::gallery {

namespace {

// Converts a Berlin wall-clock time to seconds since the Unix epoch; choose::earliest picks the
// earlier instant when a local time occurs twice, and keeps the conversion from throwing on an
// ambiguous or skipped local time.
int64_t berlin_ts(LocalDate day, int h, int mi, int s) {
  const auto local = date::local_days{day} + std::chrono::hours{h} + std::chrono::minutes{mi} +
                     std::chrono::seconds{s};
  return date::locate_zone("Europe/Berlin")
      ->to_sys(local, date::choose::earliest)
      .time_since_epoch()
      .count();
}

}  // namespace

// Writes pictures of the entry form for each language and theme into dir. Returns false at once if
// the database or the sample data cannot be made; otherwise it returns whether every save
// succeeded.
bool entry_form_pictures(const QString& dir, const QString& database_dir) {
  const std::filesystem::path path =
      std::filesystem::path(database_dir.toStdString()) / "gallery.db";
  auto opened = open_database(path);
  if (!opened) {
    std::fprintf(stderr, "Cannot open the database %s: %s\n", path.c_str(),
                 fmt_store_error(opened.error()).c_str());
    return false;
  }
  // The clock's lambda captures now by reference, so the later now += 309 also moves the tracker's
  // time.
  int64_t now = berlin_ts(date::year{2026} / 3 / 29, 21, 5, 12);
  const date::time_zone* berlin = date::locate_zone("Europe/Berlin");
  TrackerClock clock{[&now] { return now; }, [berlin] { return berlin; }};
  Tracker tracker(std::move(opened).value(), SettingsValues{}, clock);
  if (!tracker.reload()) return false;
  auto project = tracker.add_project("Website");
  if (!project) return false;
  auto task = tracker.add_task(*project, "Design", 0x3b82f6);
  // The finished entry ran from 5400 s (90 minutes) before now until 1800 s (30 minutes) before
  // now, so it starts at 19:35:12.
  if (!task || !tracker.add_entry("Mockups for the landing page", *task, now - 5400, now - 1800))
    return false;
  // The entry is taken from the front of recent_entries and kept as a value, before the running
  // entry is started.
  const Entry ended = tracker.recent_entries.front();
  if (!tracker.start_entry("Call", std::nullopt)) return false;
  const Entry running = *tracker.running;
  // The running entry has now run 309 seconds, which is 5:09, when its form is opened.
  now += 309;

  // The form opens over a window with the kit's root, as over the main window.
  auto window = std::make_unique<QWidget>();
  window->resize(1000, 700);
  auto* root = new kit::WindowRoot(window.get());
  window->show();

  bool ok = true;
  // Two languages times two themes make four passes, and each file name carries a tag such as
  // "en-light".
  for (Language language : {Language::En, Language::De}) {
    for (kit::ThemeChoice theme : {kit::ThemeChoice::Light, kit::ThemeChoice::Dark}) {
      apply_language(language);
      kit::Theme::instance().apply(theme);
      const QString tag = QStringLiteral("%1-%2")
                              .arg(language == Language::En ? "en" : "de")
                              .arg(theme == kit::ThemeChoice::Light ? "light" : "dark");
      // In memory only: English on the 12-hour clock, German on the 24-hour one.
      tracker.settings.clock_format =
          language == Language::En ? ClockFormat::H12 : ClockFormat::H24;

      EntryForm* add = EntryForm::open(tracker, std::nullopt, window.get());
      wait(50);
      ok &= save(add->dialog(), dir, "entry-add-" + tag);
      add->start_picker()->open_popup();
      wait(50);
      ok &= save(add->start_picker()->popup(), dir, "entry-popup-" + tag);
      add->start_picker()->close_popup();
      // The popup is reopened on a start on another day, with the calendar focused, so that state
      // gets a picture of its own.
      add->start_picker()->set_date_time(date::year{2026} / 3 / 12, 8, 30);
      add->start_picker()->open_popup();
      add->start_picker()->popup()->calendar()->setFocus();
      wait(50);
      ok &= save(add->start_picker()->popup(), dir, "entry-popup-other-day-" + tag);
      add->start_picker()->close_popup();
      add->dialog()->reject();

      // An end before the start shows the form's error.
      EntryForm* edit = EntryForm::open(tracker, ended, window.get());
      // An end at 06:00 on the same day comes before the 19:35:12 start, so save() shows the
      // form's error.
      edit->end_picker()->set_date_time(date::year{2026} / 3 / 29, 6, 0);
      edit->save();
      wait(50);
      ok &= save(edit->dialog(), dir, "entry-edit-error-" + tag);
      edit->ask_delete();
      wait(50);
      // The delete confirmation is pictured as the root's topmost overlay and then closed before
      // the form is rejected.
      ok &= save(root->topmost(), dir, "entry-delete-" + tag);
      root->close_topmost();
      edit->dialog()->reject();

      EntryForm* run = EntryForm::open(tracker, running, window.get());
      wait(50);
      ok &= save(run->dialog(), dir, "entry-running-" + tag);
      run->dialog()->reject();
      // Handles queued deferred deletions now, so objects scheduled with deleteLater during this
      // pass are gone before the next one.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Restores English and the light theme so whatever runs afterwards starts from those.
  apply_language(Language::En);
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
  return ok;
}

}  // namespace tolva::gallery

// today_look: the Today page alone on a database, drawn off screen and saved
// as PNGs (light and dark, English and German, wide and narrow), for review
// without a display. It works on a copy, so the database is never written.
//
//   today_look --db FILE --out DIR [--now UNIX_SECONDS] [--scroll PX]
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "i18n/i18n.h"
#include "store/database.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "ui/kit/kit.h"
#include "ui/kit/theme.h"
#include "ui/kit/window_root.h"
#include "ui/today/today_view.h"

using namespace tolva;

namespace {

// Runs five turns of the event loop, so that events posted while earlier ones are handled, such as
// a layout after a resize, are done before the next step; it is a fixed count, not a wait until
// nothing is pending.
void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  std::string db_path, out_dir;
  int64_t now = 0;
  int scroll = 0;
  // Arguments come in flag and value pairs: the bound i + 1 < argc drops a last flag without a
  // value, unknown flags are skipped with their value, and a repeated flag keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view a = argv[i], v = argv[i + 1];
    if (a == "--db") db_path = v;
    if (a == "--out") out_dir = v;
    // from_chars leaves the target unchanged when the value does not start with digits, so a bad
    // --now stays 0, which means the real clock below, and a bad --scroll stays 0.
    if (a == "--now") std::from_chars(v.data(), v.data() + v.size(), now);
    if (a == "--scroll") std::from_chars(v.data(), v.data() + v.size(), scroll);
  }
  if (db_path.empty() || out_dir.empty()) {
    std::fprintf(stderr,
                 "usage: today_look --db FILE --out DIR [--now UNIX_SECONDS] [--scroll PX]\n");
    return 2;
  }
  // Set before QApplication is constructed, because the platform plugin is chosen then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kit::init(app);
  QDir().mkpath(QString::fromStdString(out_dir));
  const std::string copy = out_dir + "/today-look.db";
  // copy_file with default options fails when the target exists, so a copy left by an earlier run
  // is removed first.
  std::filesystem::remove(copy);
  std::error_code ec;
  std::filesystem::copy_file(db_path, copy, ec);
  if (ec) {
    std::fprintf(stderr, "cannot copy %s: %s\n", db_path.c_str(), ec.message().c_str());
    return 1;
  }
  // Everything below opens and reloads the copy, so any write they make lands there.
  auto db = open_database(copy);
  if (!db) return 1;
  auto settings = load_settings(*db);
  if (!settings) return 1;
  TrackerClock clock;
  // A fixed clock only for a nonzero --now; 0 stands for the option being absent.
  if (now != 0) clock.now = [now] { return now; };
  Tracker tracker(std::move(db).value(), *settings, clock);
  if (!tracker.reload()) return 1;
  QDir().mkpath(QString::fromStdString(out_dir));

  QWidget window;
  new kit::WindowRoot(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new TodayView(tracker, &window);
  layout->addWidget(view);
  window.resize(1180 - 200, 760 - 28);  // the shell's content area beside the sidebar
  window.show();

  struct Shot {
    const char* name;
    kit::ThemeChoice theme;
    Language lang;
    int width;
  } shots[] = {
      {"light-en", kit::ThemeChoice::Light, Language::En, 1180},
      {"dark-en", kit::ThemeChoice::Dark, Language::En, 1180},
      {"light-de", kit::ThemeChoice::Light, Language::De, 1180},
      {"dark-de", kit::ThemeChoice::Dark, Language::De, 1180},
      {"narrow-light-en", kit::ThemeChoice::Light, Language::En, 900},
  };
  for (const Shot& s : shots) {
    kit::Theme::instance().apply(s.theme);
    apply_language(s.lang);
    // The page decides on the dashboard from the main window's width.
    window.resize(s.width, 732);
    settle();
    view->sync_from_tracker();
    settle();
    // The scroll bar clamps the value to its range; without an entries area the shot is taken
    // unscrolled.
    if (auto* entries = view->findChild<QScrollArea*>("entries"))
      entries->verticalScrollBar()->setValue(scroll);
    settle();
    QString path = QString::fromStdString(out_dir) + "/today-" + s.name + ".png";
    bool ok = window.grab().save(path, "PNG");
    // A failed save is printed but does not change the exit code, which is 0 at the end.
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toStdString().c_str());
  }
  // The suggestion list open, light and dark.
  for (auto theme : {kit::ThemeChoice::Light, kit::ThemeChoice::Dark}) {
    kit::Theme::instance().apply(theme);
    apply_language(Language::En);
    window.resize(1180, 732);
    view->description_input()->setFocus();
    // Selecting all first makes the typed letter replace whatever the input held, so both themes
    // show the suggestions for "e" alone.
    view->description_input()->selectAll();
    QTest::keyClicks(view->description_input(), "e");
    QTest::keyClick(view->description_input(), Qt::Key_Down);
    settle();
    QString path = QString::fromStdString(out_dir) + "/today-suggestions-" +
                   (theme == kit::ThemeChoice::Light ? "light" : "dark") + ".png";
    bool ok = window.grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toStdString().c_str());
    QTest::keyClick(view->description_input(), Qt::Key_Escape);
  }
  // An entry row with the keyboard focus, light and dark.
  for (auto theme : {kit::ThemeChoice::Light, kit::ThemeChoice::Dark}) {
    kit::Theme::instance().apply(theme);
    // QApplication::focusWidget below names a widget only in the active window, so the window is
    // made active before the focus moves.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    view->findChild<QWidget*>("search")->setFocus();
    // Without an add-time widget no Tab is sent, and the shot shows the search field focused.
    if (auto* add = view->findChild<QWidget*>("add-time")) {
      add->setFocus(Qt::TabFocusReason);
      QTest::keyClick(add, Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the second row
    }
    settle();
    QString path = QString::fromStdString(out_dir) + "/today-row-focus-" +
                   (theme == kit::ThemeChoice::Light ? "light" : "dark") + ".png";
    bool ok = window.grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toStdString().c_str());
  }
  return 0;
}

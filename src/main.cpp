// Start-up: open the data, then the window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>

#include "clock/clock.h"
#include "i18n/i18n.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"
#include "ui/shell/instance_service.h"
#include "ui/shell/main_window.h"
#include "ui/shell/orderly_end.h"
#include "ui/shell/platform_start.h"
#include "ui/shell/single_instance.h"
#include "ui/shell/start_failure.h"

namespace {

// Before the application exists every failure ends the program with one line.
[[noreturn]] void fatal(const std::filesystem::path& path, const tolva::StoreError& error) {
  tolva::report_start_failure("Cannot open the database " + path.string() + ": " +
                              tolva::fmt_store_error(error));
  std::exit(1);
}

}  // namespace

int main() {
  using namespace tolva;

  // Where the data lives.
  const std::filesystem::path path = database_path();
  // One instance per data folder: a second start brings the first one's
  // window to the front and ends without touching the data.
  std::optional<InstanceLock> instance;
  if (InstanceLock first = InstanceLock::acquire(path.parent_path());
      first.state() != InstanceLock::State::Elsewhere) {
    instance.emplace(std::move(first));
  } else if (std::optional<InstanceLock> taken = activate_running_instance(path.parent_path())) {
    instance.emplace(std::move(*taken));
  } else {
    return 0;
  }
  auto tracker = [&]() -> std::unique_ptr<Tracker> {
    // The database, created and migrated. The journal mode waits until the
    // file has loaded: a file refused below is left as it was.
    OpenOptions options;
    options.write_ahead_log = false;
    Result<Connection, StoreError> opened = open_database(path, options);
    if (!opened) fatal(path, opened.error());
    Connection db = std::move(opened).value();
    // The settings; a failure closes the connection before the program ends.
    Result<SettingsValues, StoreError> settings = load_settings(db);
    if (!settings) {
      const StoreError error = settings.error();
      { Connection closing = std::move(db); }
      fatal(path, error);
    }
    // The Tracker and its first load.
    auto t = std::make_unique<Tracker>(std::move(db), *settings);
    Result<void, StoreError> loaded = t->reload();
    if (!loaded) {
      const StoreError error = loaded.error();
      t.reset();  // closes the connection first
      fatal(path, error);
    }
    enable_write_ahead_log(t->connection);
    return t;
  }();

  // The language; until here every text is English.
  apply_language(tracker->settings.language);

  // The application. It is given no command-line arguments of ours.
  static char arg0[] = "tolva";
  static char* argv[] = {arg0, nullptr};
  static int argc = 1;
  // Where the window system cannot be reached, Qt gives up inside the
  // application's constructor: the data is closed as at any other end, and
  // the program ends with one line of its own.
  PlatformStart platform([&tracker, &instance](const std::string& reason) {
    tracker.reset();
    instance->release();
    report_start_failure("Cannot open the window: " + reason);
    std::fflush(nullptr);
    // Qt is half built: nothing of it may be taken down.
    ::_exit(1);
  });
  QApplication app(argc, argv);
  platform.started();
  QApplication::setApplicationName(QStringLiteral("tolva"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tolva"));

  // Run, launching once the loop has started. A quit signal ends the loop
  // as a close does; an exit() inside the loop (a lost display) still saves
  // what the window would save on closing, and closes the data.
  Session session;
  OrderlyEnd end(
      [&session, &instance] {
        session.end();
        instance->release();
      },
      [&session, &instance] {
        session.end_at_exit();
        instance->release();
      });
  QMetaObject::invokeMethod(
      &app, [&session, &tracker] { launch(session, std::move(tracker)); }, Qt::QueuedConnection);
  InstanceService service(path.parent_path(), [&session] { return session.window.get(); });
  const int status = app.exec();
  // The window goes first, then the Tracker with its connection; then the
  // folder is free for the next start, a restart after an update included.
  end.finish();
  return status;
}

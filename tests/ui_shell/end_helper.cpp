// The program's run as main() has it, with one thing added: once the window
// is up it shows the Reports page, types into the week notes, and says
// "typed" on standard output. Then it runs until something ends it; at the
// end it says how long after the typing that came, so a test knows that the
// notes' save was still waiting then.
#include <chrono>
#include <cstdio>
#include <memory>

#include "store/database.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "ui/reports/reports_view.h"
#include "ui/shell/main_window.h"
#include "ui/shell/orderly_end.h"
#include "ui/shell/shell.h"

int main() {
  using namespace tolva;
  using Clock = std::chrono::steady_clock;
  auto opened = open_database(database_path());
  if (!opened) return 3;
  auto settings = load_settings(*opened);
  if (!settings) return 3;
  auto tracker = std::make_unique<Tracker>(std::move(opened).value(), *settings);
  if (!tracker->reload()) return 3;
  enable_write_ahead_log(tracker->connection);

  static char arg0[] = "tolva";
  static char* argv[] = {arg0, nullptr};
  static int argc = 1;
  QApplication app(argc, argv);
  Clock::time_point typed = Clock::now();
  auto say_when = [&typed] {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - typed).count();
    std::printf("ended %lld ms after typing\n", static_cast<long long>(ms));
    std::fflush(stdout);
  };
  Session session;
  OrderlyEnd end(
      [&] {
        say_when();
        session.end();
      },
      [&] {
        say_when();
        session.end_at_exit();
      });
  QMetaObject::invokeMethod(
      &app,
      [&] {
        launch(session, std::move(tracker));
        Shell* shell = session.window->shell();
        shell->select_page(Page::Reports);
        auto* notes =
            shell->findChild<ReportsView*>("reports-page")->findChild<QPlainTextEdit*>("notes");
        notes->setFocus();
        QTest::keyClicks(notes, "typed before the end");
        typed = Clock::now();
        std::printf("typed\n");
        std::fflush(stdout);
      },
      Qt::QueuedConnection);
  const int status = app.exec();
  end.finish();
  return status;
}

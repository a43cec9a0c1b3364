// A start that fails, on the program binary: the window system cannot be
// reached, or the database cannot be opened. One line on standard error,
// the same text as the desktop's notification where there is a session bus
// (the stand-in on the private bus of this test program), status 1, and the
// data closed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "store/database.h"
#include "support/desktop_stand_ins.h"
#include "support/temp_dir.h"
#include "ui/shell/platform_start.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

using test::DesktopBusEnvironment;
using test::DesktopStandIns;

// An X display number no server answers at.
int free_display() {
  std::ifstream unix_sockets("/proc/net/unix");
  std::stringstream listed;
  listed << unix_sockets.rdbuf();
  for (int n = 199;; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (!fs::exists(socket) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
        listed.str().find(socket + "\n") == std::string::npos)
      return n;
  }
}

struct Ended {
  bool finished = false;
  QProcess::ExitStatus status = QProcess::CrashExit;
  int code = -1;
  std::string err;
  std::string out;
  qint64 took_ms = 0;
};

class FailedStart : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_ins().reset();
    fs::create_directories(runtime_dir.path());
    fs::permissions(runtime_dir.path(), fs::perms::owner_all);
  }

  static DesktopStandIns& stand_ins() { return DesktopStandIns::instance(); }

  fs::path db_path() const { return data / "tolva" / "tolva.db"; }

  // A database as a run leaves it, in write-ahead mode, with one project.
  void make_database() const {
    fs::remove_all(db_path().parent_path());
    fs::create_directories(db_path().parent_path());
    SQLite::Database db(db_path().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const char* script : migration_scripts) db.exec(script);
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("INSERT INTO project (name) VALUES ('Kept')");
  }

  // Closed as at any other end: the journal folded in and gone, the file whole.
  void expect_closed_and_whole() const {
    for (const char* suffix : {"-wal", "-shm"})
      EXPECT_FALSE(fs::exists(db_path().string() + suffix)) << suffix;
    SQLite::Database db(db_path().string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    EXPECT_EQ(db.execAndGet("SELECT group_concat(name) FROM project").getString(), "Kept");
  }

  // The program with the data here, on the private bus, on no window system
  // that answers.
  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(data.path().string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_dir.path().string()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display());
    env.remove("WAYLAND_DISPLAY");
    env.remove("XDG_SESSION_TYPE");
    env.insert("DBUS_SESSION_BUS_ADDRESS", DesktopBusEnvironment::bus().address());
    return env;
  }

  static QString display() {
    static const int n = free_display();
    return ":" + QString::number(n);
  }

  // Runs the program, with this program's event loop running meanwhile, so
  // that the stand-ins answer.
  static Ended run(const QProcessEnvironment& env, int wait_ms = 20000) {
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(TOLVA_BINARY, {});
    Ended run;
    if (!process.waitForStarted(5000)) return run;
    run.finished =
        QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, wait_ms);
    run.took_ms = clock.elapsed();
    if (!run.finished) {
      process.kill();
      process.waitForFinished(5000);
      return run;
    }
    run.status = process.exitStatus();
    run.code = process.exitCode();
    run.err = process.readAllStandardError().toStdString();
    run.out = process.readAllStandardOutput().toStdString();
    return run;
  }

  static void expect_failed_with(const Ended& run, const std::string& line) {
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, line + "\n");
    EXPECT_EQ(run.out, "");
  }

  void expect_notified(const std::string& line) const {
    ASSERT_EQ(stand_ins().notifications.size(), 1u);
    const DesktopStandIns::Notification& n = stand_ins().notifications.front();
    EXPECT_EQ(n.app_name, "tolva");
    EXPECT_EQ(n.icon, "tolva");
    EXPECT_EQ(n.summary, "tolva");
    EXPECT_EQ(n.body.toStdString(), line);
    EXPECT_EQ(n.hints.value("desktop-entry").toString(), "tolva");
  }

  test::TempDir data;
  test::TempDir runtime_dir;
};

struct NoWindow {
  const char* name;
  const char* platform;  // empty: Qt's own choice
  const char* wayland_display;
  bool runtime_dir;
  const char* reason;  // "%1" is the display
};

void PrintTo(const NoWindow& c, std::ostream* os) { *os << c.name; }

class NoWindowSystem : public FailedStart, public ::testing::WithParamInterface<NoWindow> {};

TEST_P(NoWindowSystem, EndsWithOneLineTheNotificationAndTheDataClosed) {
  if (!stand_ins().available()) GTEST_SKIP() << "needs dbus-daemon";
  const NoWindow& c = GetParam();
  make_database();
  QProcessEnvironment env = environment();
  if (*c.platform)
    env.insert("QT_QPA_PLATFORM", c.platform);
  else
    env.remove("QT_QPA_PLATFORM");
  if (*c.wayland_display) env.insert("WAYLAND_DISPLAY", c.wayland_display);
  if (!c.runtime_dir) env.remove("XDG_RUNTIME_DIR");

  const Ended result = run(env);
  const std::string line =
      "Cannot open the window: " + QString::fromLatin1(c.reason).arg(display()).toStdString();
  expect_failed_with(result, line);
  expect_notified(line);
  expect_closed_and_whole();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoWindowSystem,
    ::testing::Values(NoWindow{"x11", "xcb", "", true, "could not connect to display %1"},
                      NoWindow{"x11_by_default", "", "", true, "could not connect to display %1"},
                      NoWindow{"wayland", "wayland", "tolva-no-compositor", true,
                               "Failed to create wl_display (No such file or directory)"},
                      // libwayland says more of its own, straight on standard error.
                      NoWindow{"wayland_without_runtime_folder", "wayland", "tolva-no-compositor",
                               false, "Failed to create wl_display (No such file or directory)"}),
    [](const auto& info) { return std::string(info.param.name); });

// However the session bus fails, the line and the end stay the same, and a
// notification service that never answers holds the end up only briefly.
TEST_F(FailedStart, TheLineStandsAloneWhateverTheSessionBus) {
  if (!stand_ins().available()) GTEST_SKIP() << "needs dbus-daemon";
  const std::string line =
      "Cannot open the window: could not connect to display " + display().toStdString();
  struct Case {
    const char* name;
    const char* address;  // null: the private bus; "": none
    bool service;
    bool answers;
    size_t calls;
  };
  const std::string nowhere = "unix:path=" + (runtime_dir / "no-bus").string();
  const Case cases[] = {
      {"no bus", "", true, true, 0},
      {"a bus that cannot be reached", nowhere.c_str(), true, true, 0},
      {"no notification service", nullptr, false, true, 0},
      {"a service that does not answer", nullptr, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stand_ins().reset();
    stand_ins().set_notifications(c.service);
    stand_ins().notifications_answer = c.answers;
    make_database();
    QProcessEnvironment env = environment();
    if (c.address && !*c.address) env.remove("DBUS_SESSION_BUS_ADDRESS");
    if (c.address && *c.address) env.insert("DBUS_SESSION_BUS_ADDRESS", c.address);
    // D-Bus itself would wait 25 s for an answer.
    const Ended result = run(env, 15000);
    expect_failed_with(result, line);
    EXPECT_EQ(stand_ins().notifications.size(), c.calls);
    expect_closed_and_whole();
  }
}

TEST_F(FailedStart, ADatabaseThatCannotBeOpenedIsNotifiedToo) {
  if (!stand_ins().available()) GTEST_SKIP() << "needs dbus-daemon";
  fs::create_directories(db_path());  // a folder where the file should be
  QProcessEnvironment env = environment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const Ended result = run(env);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.status, QProcess::NormalExit);
  EXPECT_EQ(result.code, 1);
  const std::string prefix = "Cannot open the database " + db_path().string() + ": ";
  EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  expect_notified(result.err.substr(0, result.err.size() - 1));
}

TEST(PlatformFailureReason, IsWhatThePlatformWarnedOf) {
  using M = PlatformMessage;
  const std::string fatal =
      "This application failed to start because no Qt platform plugin could be initialized.\n\n"
      "Available platform plugins are: xcb.";
  struct Case {
    std::vector<M> before;
    std::string reason;
  };
  const Case cases[] = {
      {{{QtWarningMsg, "could not connect to display :199"},
        {QtInfoMsg,
         "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."}},
       "could not connect to display :199"},
      // Each platform tried, in order; a repeat once; the first line of each.
      {{{QtCriticalMsg, "Failed to create wl_display (No such file or directory)"},
        {QtWarningMsg, "  could not connect to display :1  \nmore"},
        {QtCriticalMsg, "Failed to create wl_display (No such file or directory)"},
        {QtDebugMsg, "a debug line"}},
       "Failed to create wl_display (No such file or directory); could not connect to display :1"},
      // Nothing to go by: the fatal message's first line.
      {{{QtInfoMsg, "loading"}, {QtWarningMsg, " \n"}},
       "This application failed to start because no Qt platform plugin could be initialized."},
      {{}, "This application failed to start because no Qt platform plugin could be initialized."},
  };
  for (const Case& c : cases) EXPECT_EQ(platform_failure_reason(c.before, fatal), c.reason);
}

// A start that works lets out what was held back, as it came.
TEST(PlatformStartThatWorks, WritesWhatWasHeldBack) {
  ::testing::internal::CaptureStderr();
  {
    PlatformStart start([](const std::string& reason) { ADD_FAILURE() << reason; });
    qWarning("a warning of the start");
    std::fputs("a line of a library\n", stderr);
    std::fflush(stderr);
    start.started();
    qWarning("after the start");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "a warning of the start\na line of a library\nafter the start\n");
}

}  // namespace
}  // namespace tolva

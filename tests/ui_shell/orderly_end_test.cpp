// The end of a run by a signal or a lost display, on real processes: the
// program itself, and the helper that types into the week notes first.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTyped = "typed before the end";

// Whether the process catches `number` (its handler is installed).
bool catches(qint64 pid, int number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (number - 1)) & 1;
  }
  return false;
}

class EndOfRun : public ::testing::Test {
 protected:
  fs::path folder() const { return dir / "tolva"; }
  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
  }
  // The notes stored, or "<none>". Reading leaves journal files behind.
  std::string note() const {
    SQLite::Database db((folder() / "tolva.db").string(), SQLite::OPEN_READONLY);
    SQLite::Statement s(db, "SELECT group_concat(body, '|') FROM note");
    return s.executeStep() && !s.getColumn(0).isNull() ? s.getColumn(0).getString() : "<none>";
  }
  // The last connection closed cleanly: its write-ahead log went with it.
  bool closed_cleanly() const {
    return fs::exists(folder() / "tolva.db") && !fs::exists(folder() / "tolva.db-wal") &&
           !fs::exists(folder() / "tolva.db-shm");
  }
  // Waits for the helper's "typed"; then the notes' save waits 600 ms.
  static bool wait_for_typing(QProcess& helper) {
    while (helper.waitForReadyRead(15000)) {
      if (helper.readLine().startsWith("typed")) return true;
    }
    return false;
  }
  // How long after typing the helper ended, from its last line.
  static int ended_after(QProcess& helper) {
    const QString out = QString::fromUtf8(helper.readAllStandardOutput());
    const qsizetype at = out.indexOf("ended ");
    return at < 0 ? -1 : out.mid(at + 6).section(' ', 0, 0).toInt();
  }
  static void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(5000);
  }

  test::TempDir dir;
};

TEST_F(EndOfRun, QuitSignalsEndTheProgramAsAQuitDoes) {
  for (int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    fs::remove_all(folder());
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(TOLVA_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(5000));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!catches(program.processId(), number) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(catches(program.processId(), number));
    ::kill(static_cast<pid_t>(program.processId()), number);
    const bool finished = program.waitForFinished(10000);
    stop(program);
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(closed_cleanly());
  }
}

TEST_F(EndOfRun, ASignalSavesTheNoteWhoseSaveWaits) {
  QProcess helper;
  helper.setProcessEnvironment(environment());
  helper.start(END_HELPER, {});
  ASSERT_TRUE(helper.waitForStarted(5000));
  ASSERT_TRUE(wait_for_typing(helper)) << helper.readAllStandardError().toStdString();
  helper.terminate();
  const bool finished = helper.waitForFinished(10000);
  stop(helper);
  ASSERT_TRUE(finished);
  EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(helper.exitCode(), 0);
  const int after = ended_after(helper);
  EXPECT_GE(after, 0);
  EXPECT_LT(after, 600) << "the save no longer waited when the signal came";
  EXPECT_TRUE(closed_cleanly());
  EXPECT_EQ(note(), kTyped);
}

// Qt's X11 platform ends the process with exit(1) once the connection to the
// display breaks: the note is saved and the data closed on the way out.
TEST_F(EndOfRun, ALostDisplaySavesTheNoteWhoseSaveWaits) {
  const QString server = QStandardPaths::findExecutable("Xvfb");
  if (server.isEmpty()) GTEST_SKIP() << "needs Xvfb (Debian package xvfb)";
  QProcess display;
  display.start(server, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"});
  ASSERT_TRUE(display.waitForStarted(5000));
  QByteArray number;
  while (!number.endsWith('\n') && display.waitForReadyRead(15000))
    number += display.readAllStandardOutput();
  ASSERT_FALSE(number.trimmed().isEmpty());

  QProcess helper;
  QProcessEnvironment env = environment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
  helper.setProcessEnvironment(env);
  helper.start(END_HELPER, {});
  ASSERT_TRUE(helper.waitForStarted(5000));
  const bool typed = wait_for_typing(helper);
  display.terminate();
  display.waitForFinished(5000);
  stop(display);
  ASSERT_TRUE(typed) << helper.readAllStandardError().toStdString();
  const bool finished = helper.waitForFinished(10000);
  stop(helper);
  ASSERT_TRUE(finished);
  EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(helper.exitCode(), 1);
  EXPECT_NE(helper.readAllStandardError().indexOf("The X11 connection broke"), -1);
  const int after = ended_after(helper);
  EXPECT_GE(after, 0);
  EXPECT_LT(after, 600) << "the save no longer waited when the display went";
  EXPECT_TRUE(closed_cleanly());
  EXPECT_EQ(note(), kTyped);
}

}  // namespace
}  // namespace tolva

// The program under a real Wayland compositor (Weston's headless back end):
// chosen by Qt without being told, its window mapped with the application id
// and title, quiet on stderr, and a second start that leaves the data alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "support/files.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

const QString socket_name = QStringLiteral("tolva-test");

QString text_path(const fs::path& path) { return QString::fromStdString(path.string()); }

void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

// A headless Weston on a socket of its own, for one test.
class Compositor {
 public:
  // Empty when it runs; else why it could not start.
  QString start(const fs::path& runtime_dir) {
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty()) return QStringLiteral("weston is not installed");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_RUNTIME_DIR", text_path(runtime_dir));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(weston,
                   {"--backend=headless-backend.so", "--socket=" + socket_name, "--use-pixman",
                    "--no-config", "--idle-time=0", "--width=1280", "--height=800"});
    if (!process_.waitForStarted(5000)) return QStringLiteral("weston did not start");
    const fs::path socket = runtime_dir / socket_name.toStdString();
    QDeadlineTimer deadline(10000);
    while (!fs::exists(socket)) {
      const bool ended = process_.waitForFinished(100);
      if (ended || deadline.hasExpired()) {
        const QString log = QString::fromLocal8Bit(process_.readAll()).right(2000);
        stop(process_);
        return (ended ? QStringLiteral("weston ended with status %1").arg(process_.exitCode())
                      : QStringLiteral("weston made no socket in 10 s")) +
               ":\n" + log;
      }
    }
    return {};
  }
  ~Compositor() { stop(process_); }

 private:
  QProcess process_;
};

class Wayland : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString why = compositor.start(runtime.path());
    if (!why.isEmpty()) GTEST_SKIP() << "no Wayland compositor here: " << why.toStdString();
    bus.start();
  }
  void TearDown() override {
    stop(second);
    stop(first);
  }

  // The session as a Wayland desktop has it: no X display, and Qt left to
  // choose its platform.
  QProcessEnvironment session(bool debug) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_SOCKET", "WAYLAND_DEBUG"}) {
      env.remove(name);
    }
    env.insert("XDG_RUNTIME_DIR", text_path(runtime.path()));
    env.insert("WAYLAND_DISPLAY", socket_name);
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("XDG_DATA_HOME", text_path(data.path()));
    env.insert("DBUS_SESSION_BUS_ADDRESS",
               bus.address().isEmpty() ? "unix:path=" + text_path(data / "no-bus") : bus.address());
    if (debug) env.insert("WAYLAND_DEBUG", "client");
    return env;
  }

  void start(QProcess& process, bool debug) {
    process.setProcessEnvironment(session(debug));
    process.setWorkingDirectory(text_path(data.path()));
    process.start(TOLVA_BINARY, {});
    ASSERT_TRUE(process.waitForStarted(5000));
  }

  test::TempDir runtime, data;
  Compositor compositor;
  test::PrivateSessionBus bus;
  QProcess first, second;
};

// What the client told the compositor, from WAYLAND_DEBUG's trace: the
// toplevels with their application id and title, and whether each was mapped
// (a buffer attached and committed after its first configure was acknowledged).
struct Toplevel {
  std::string app_id, title;
  bool mapped = false;
};

class Trace {
 public:
  // Takes what the client wrote to stderr; what is not the trace is kept apart.
  void add(const QString& text) {
    pending_ += text;
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
      line(pending_.left(end));
      pending_.remove(0, end + 1);
    }
  }
  std::map<int, Toplevel> toplevels;
  std::string other;

 private:
  void line(const QString& text) {
    if (text.isEmpty()) return;
    static const QRegularExpression call(
        R"(^\[\s*[0-9.]+\]\s+(?:\{[^}]*\}\s+)?(->\s+)?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$)");
    const QRegularExpressionMatch m = call.match(text);
    if (!m.hasMatch()) {
      other += text.toStdString() + "\n";
      return;
    }
    if (m.captured(1).isEmpty()) return;  // an event
    const QString iface = m.captured(2), method = m.captured(4), args = m.captured(5);
    const int id = m.captured(3).toInt();
    static const QRegularExpression object(R"((\w+)@(\d+))");
    static const QRegularExpression quoted(R"re("(.*)")re");
    auto ids = [&](const char* of) {
      std::vector<int> out;
      for (auto it = object.globalMatch(args); it.hasNext();) {
        const auto o = it.next();
        if (o.captured(1) == of) out.push_back(o.captured(2).toInt());
      }
      return out;
    };
    auto text_arg = [&] { return quoted.match(args).captured(1).toStdString(); };
    if (iface == "xdg_wm_base" && method == "get_xdg_surface") {
      const auto xs = ids("xdg_surface"), ws = ids("wl_surface");
      if (!xs.empty() && !ws.empty()) surface_of_[xs[0]] = ws[0];
    } else if (iface == "xdg_surface" && method == "get_toplevel") {
      for (int t : ids("xdg_toplevel")) {
        toplevel_of_[t] = id;
        toplevels[t] = {};
      }
    } else if (iface == "xdg_toplevel" && method == "set_app_id") {
      toplevels[id].app_id = text_arg();
    } else if (iface == "xdg_toplevel" && method == "set_title") {
      toplevels[id].title = text_arg();
    } else if (iface == "xdg_surface" && method == "ack_configure") {
      acked_[id] = true;
    } else if (iface == "wl_surface" && method == "attach") {
      attached_[id] = !ids("wl_buffer").empty();
    } else if (iface == "wl_surface" && method == "commit") {
      for (auto& [t, top] : toplevels) {
        const int xs = toplevel_of_[t];
        if (acked_[xs] && attached_[surface_of_[xs]] && surface_of_[xs] == id) top.mapped = true;
      }
    }
  }

  QString pending_;
  std::map<int, int> surface_of_, toplevel_of_;
  std::map<int, bool> acked_, attached_;
};

TEST_F(Wayland, TheWindowIsMappedWithTheApplicationIdAndTitle) {
  start(first, true);
  Trace trace;
  auto mapped = [&] {
    for (const auto& [id, top] : trace.toplevels) {
      if (top.mapped && top.app_id == "tolva" && top.title == "tolva") return true;
    }
    return false;
  };
  QDeadlineTimer deadline(15000);
  while (!mapped() && !deadline.hasExpired() && !first.waitForFinished(100)) {
    trace.add(QString::fromLocal8Bit(first.readAllStandardError()));
  }
  trace.add(QString::fromLocal8Bit(first.readAllStandardError()));
  ASSERT_TRUE(mapped()) << "no toplevel \"tolva\" mapped; the client wrote:\n" << trace.other;
  // Still running a while later, and nothing but the trace on stderr.
  EXPECT_FALSE(first.waitForFinished(2000));
  trace.add(QString::fromLocal8Bit(first.readAllStandardError()) + "\n");
  EXPECT_EQ(trace.other, "");
  EXPECT_EQ(trace.toplevels.size(), 1u);
}

TEST_F(Wayland, RunsQuietlyAndASecondStartEndsWithoutWriting) {
  start(first, false);
  const fs::path folder = data / "tolva";
  QDeadlineTimer deadline(10000);
  while (!fs::exists(folder / "tolva.db") && !deadline.hasExpired()) {
    if (first.waitForFinished(100)) break;
  }
  ASSERT_TRUE(fs::exists(folder / "tolva.db")) << first.readAllStandardError().toStdString();
  ASSERT_FALSE(first.waitForFinished(3000)) << first.readAllStandardError().toStdString();
  const auto before = test::folder_state(folder);

  start(second, false);
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardError().toStdString(), "");
  EXPECT_EQ(test::folder_state(folder), before);

  // The first one, raised by the second, runs on without a word.
  EXPECT_FALSE(first.waitForFinished(1000));
  EXPECT_EQ(first.readAllStandardError().toStdString(), "");
}

}  // namespace
}  // namespace tolva

// Start-up of the program on an empty and on a large database against a bare
// Qt window, memory two seconds after the window, and one tick of the Shell
// while an entry runs.
//
//   bench_ui_shell [--runs N] [--program PATH] [--baseline PATH]
//                                 everything; starts Xvfb for the windows
//                                 (--baseline: another build of the program
//                                 in the same turns, for a before and after)
//   bench_ui_shell --one DB T0    the phases of one start-up in this process
//
// The windows are real processes under an X server of their own (Xvfb on a
// free display): "mapped" is the X server's MapNotify of the process's first
// window, counted from the fork; the resident memory is read from /proc two
// seconds later. The program and the bare window (bare_window.cpp) run in
// turn, A B A B, after one warm-up pair; the ratio is taken pair by pair. No
// session bus is reachable for either, so the program's desktop-portal query
// fails at once, as it does on a desktop without a portal.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <SQLiteCpp/SQLiteCpp.h>

#include "i18n/i18n.h"
#include "store/database.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/kit.h"
#include "ui/shell/main_window.h"
#include "ui/shell/shell.h"
#include "ui/updates/updates.h"

namespace fs = std::filesystem;
using namespace tolva;

namespace {

// Milliseconds since the parent started this process: it passes its
// CLOCK_MONOTONIC reading (the kernel's own start time counts in 10 ms steps).
double g_started_ms = 0;
double ms_since_process_start() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - g_started_ms;
}

long rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class FirstPaint : public QObject {
 public:
  double at_ms = -1;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && at_ms < 0) at_ms = ms_since_process_start();
    return false;
  }
};

// The start-up of the program, step by step as main and launch run it (the
// scheduled update checks are left out: they only arm a timer and would
// reach the network after 8 s).
int one_start(const std::string& db_path) {
  const double entered = ms_since_process_start();
  auto db = open_database(db_path);
  if (!db) return 1;
  const double opened = ms_since_process_start();
  auto settings = load_settings(*db);
  if (!settings) return 1;
  auto tracker = std::make_unique<Tracker>(std::move(db).value(), *settings);
  if (!tracker->reload()) return 1;
  const double loaded = ms_since_process_start();
  apply_language(tracker->settings.language);
  static char arg0[] = "bench";
  static char* argv[] = {arg0, nullptr};
  static int argc = 1;
  QApplication app(argc, argv);
  kit::init(app);
  apply_theme(tracker->settings.theme);
  MainWindowOptions options;
  options.bounds = main_window_bounds(primary_screen_bounds());
  options.icon = application_icon();
  Updates updates;
  const double app_ready = ms_since_process_start();
  std::unique_ptr<MainWindow> window = open_main_window(options, *tracker, updates);
  const double built = ms_since_process_start();
  FirstPaint paint;
  window->installEventFilter(&paint);
  window->show();
  while (paint.at_ms < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const long rss = rss_kib();
  std::printf(
      "main_entered_ms %.1f shown_ms %.1f rss_mib %.1f recent %zu (database open %.1f, loaded "
      "%.1f, application %.1f, window built %.1f)\n",
      entered, paint.at_ms, rss / 1024.0, tracker->recent_entries.size(), opened, loaded, app_ready,
      built);
  window.reset();
  return 0;
}

// One tick with an entry running; now moves by a second per tick so the
// elapsed time changes each time, as it does on screen.
void tick_bench(const std::string& db_path) {
  int64_t now = now_timestamp();
  auto db = open_database(db_path);
  auto settings = load_settings(*db);
  TrackerClock clock;
  clock.now = [&now] { return now; };
  Tracker tracker(std::move(db).value(), *settings, clock);
  (void)tracker.reload();
  if (!tracker.running) (void)tracker.start_entry("Benchmark", std::nullopt);
  static char arg0[] = "bench";
  static char* argv[] = {arg0, nullptr};
  static int argc = 1;
  QApplication app(argc, argv);
  kit::init(app);
  MainWindowOptions options;
  options.bounds = main_window_bounds(std::nullopt);
  Updates updates;
  std::unique_ptr<MainWindow> window = open_main_window(options, tracker, updates);
  window->show();
  QCoreApplication::processEvents();
  Shell* shell = window->shell();
  auto report = [&](const char* what, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    std::printf("%s (%zu recent entries): median %.1f us, p95 %.1f us, max %.1f us\n", what,
                tracker.recent_entries.size(), us[us.size() / 2], us[us.size() * 95 / 100],
                us.back());
  };
  std::vector<double> observers, with_paint;
  const uint64_t changes_before = shell->render_changes();
  for (int i = 0; i < 2000; ++i) {
    now += 1;
    const auto t0 = std::chrono::steady_clock::now();
    shell->tick();
    const auto t1 = std::chrono::steady_clock::now();
    // The repaint that the changed labels asked for.
    QCoreApplication::processEvents();
    const auto t2 = std::chrono::steady_clock::now();
    observers.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    with_paint.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
  }
  report("one tick, observers only", observers);
  report("one tick with its repaint", with_paint);
  std::printf("shell renders that changed something: %llu in 2000 ticks\n",
              static_cast<unsigned long long>(shell->render_changes() - changes_before));
  window.reset();
}

std::vector<std::string> run_child(const std::string& self, const std::string& db) {
  std::vector<std::string> lines;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::string cmd = "exec '" + self + "' --one '" + db + "' " +
                          std::to_string(now.tv_sec * 1000.0 + now.tv_nsec / 1e6);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return lines;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) lines.emplace_back(buf);
  pclose(p);
  return lines;
}

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

long rss_kib_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Xvfb on the first free display from :90; stopped with the value.
class XServer {
 public:
  bool start() {
    for (int n = 90; n < 130; ++n) {
      const std::string number = std::to_string(n);
      if (fs::exists(fs::path("/tmp") / (".X" + number + "-lock")) ||
          fs::exists(fs::path("/tmp/.X11-unix") / ("X" + number)))
        continue;
      display_ = ':';  // appended apart: GCC 12 warns falsely (-Wrestrict) on ":" + string
      display_ += number;
      pid_ = fork();
      if (pid_ == 0) {
        execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // gone: not installed, or taken
        c_ = xcb_connect(display_.c_str(), nullptr);
        if (!xcb_connection_has_error(c_)) {
          // Every top-level window that is mapped is reported to us.
          const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
          const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
          xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
          xcb_flush(c_);
          return true;
        }
        xcb_disconnect(c_);
        c_ = nullptr;
      }
      stop();
    }
    return false;
  }
  void stop() {
    if (c_) xcb_disconnect(c_);
    c_ = nullptr;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  ~XServer() { stop(); }
  xcb_connection_t* connection() const { return c_; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  xcb_connection_t* c_ = nullptr;
};

struct Start {
  double mapped_ms = -1;
  double cpu_ms = -1;  // on a processor until then: less moved by other load
  double rss_mib = -1;
};

// Time the process has run on a processor (the first field of schedstat, ns).
double cpu_ms_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = -1;
  stat >> ns;
  return ns / 1e6;
}

std::optional<uint32_t> window_pid(xcb_connection_t* c, xcb_window_t w) {
  auto atom_cookie = xcb_intern_atom(c, 0, 11, "_NET_WM_PID");
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, atom_cookie, nullptr);
  if (!atom) return std::nullopt;
  auto cookie = xcb_get_property(c, 0, w, atom->atom, XCB_ATOM_CARDINAL, 0, 1);
  free(atom);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  std::optional<uint32_t> pid;
  if (reply && xcb_get_property_value_length(reply) == 4)
    pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
  free(reply);
  return pid;
}

// One process from fork to its first mapped window, its memory two seconds
// later, then ended.
Start measure(const XServer& x, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env) {
  xcb_connection_t* c = x.connection();
  while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);  // earlier runs
  Start out;
  const double forked = now_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (out.mapped_ms < 0 && now_ms() - forked < 20000) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      poll(&fd, 1, 100);
      continue;
    }
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const double at = now_ms();
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
      const auto owner = window_pid(c, map->window);
      if (!owner || *owner == static_cast<uint32_t>(pid)) {
        out.mapped_ms = at - forked;
        out.cpu_ms = cpu_ms_of(pid);
      }
    }
    free(e);
  }
  if (out.mapped_ms >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    out.rss_mib = rss_kib_of(pid) / 1024.0;
  }
  kill(pid, SIGTERM);
  for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) != pid; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, WNOHANG);
  return out;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Figures {
  std::vector<double> map, cpu, rss, map_ratio, cpu_ratio, rss_ratio;
  void add(const Start& s, const Start& bare) {
    map.push_back(s.mapped_ms);
    cpu.push_back(s.cpu_ms);
    rss.push_back(s.rss_mib);
    map_ratio.push_back(s.mapped_ms / bare.mapped_ms);
    cpu_ratio.push_back(s.cpu_ms / bare.cpu_ms);
    rss_ratio.push_back(s.rss_mib / bare.rss_mib);
  }
};

// The program (and a baseline build, when given) against the bare window on
// one database, in turn.
void compare_starts(const XServer& x, const std::string& program, const std::string& baseline,
                    const std::string& name, const fs::path& data_home, int runs) {
  const fs::path db = data_home / "tolva" / "tolva.db";
  std::map<std::string, std::string> env = {
      {"DISPLAY", x.display()},
      {"QT_QPA_PLATFORM", "xcb"},
      {"XDG_DATA_HOME", data_home.string()},
      {"HOME", data_home.string()},
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
      {"LANGUAGE", ""},
      {"LC_ALL", "C.UTF-8"},
      {"no_proxy", "*"},
  };
  Figures a, c;
  std::vector<double> map_b, cpu_b, rss_b;
  for (int run = -1; run < runs; ++run) {
    const Start sa = measure(x, {program}, env);
    const Start sb = measure(x, {TOLVA_BARE_WINDOW, db.string()}, env);
    const Start sc = baseline.empty() ? Start{} : measure(x, {baseline}, env);
    // The warm-up, or no window.
    if (run < 0 || sa.mapped_ms < 0 || sb.mapped_ms < 0) continue;
    if (!baseline.empty() && sc.mapped_ms < 0) continue;
    a.add(sa, sb);
    if (!baseline.empty()) c.add(sc, sb);
    map_b.push_back(sb.mapped_ms);
    cpu_b.push_back(sb.cpu_ms);
    rss_b.push_back(sb.rss_mib);
  }
  if (a.map_ratio.empty()) {
    std::printf("%s database: no window was mapped\n", name.c_str());
    return;
  }
  const auto range = [](const std::vector<double>& v) {
    return std::pair{*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
  };
  const auto report = [&](const char* who, const Figures& f) {
    std::printf(
        "%s database, %s, %zu pairs: start to window mapped %.1f ms, bare window %.1f ms, ratio "
        "%.2f (%.2f..%.2f); processor time until then %.1f ms, bare %.1f ms, ratio %.2f "
        "(%.2f..%.2f); resident 2 s after %.1f MiB, bare %.1f MiB, ratio %.2f (%.2f..%.2f)\n",
        name.c_str(), who, f.map_ratio.size(), median(f.map), median(map_b), median(f.map_ratio),
        range(f.map_ratio).first, range(f.map_ratio).second, median(f.cpu), median(cpu_b),
        median(f.cpu_ratio), range(f.cpu_ratio).first, range(f.cpu_ratio).second, median(f.rss),
        median(rss_b), median(f.rss_ratio), range(f.rss_ratio).first, range(f.rss_ratio).second);
  };
  report("program", a);
  if (!baseline.empty()) report("baseline", c);
}

void seed(const std::string& db_path, int entries) {
  auto db = open_database(db_path);
  SQLite::Database& d = *db;
  d.exec("INSERT INTO project (name) VALUES ('Bench')");
  d.exec("INSERT INTO task (project_id, name, color, position) VALUES (1, 'Work', 3355647, 0)");
  SQLite::Transaction tx(d);
  SQLite::Statement ins(
      d, "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, 1, ?2, ?3)");
  // Twelve 30-minute entries a day, newest today, going back about 23 years.
  const int64_t now = now_timestamp();
  for (int i = 0; i < entries; ++i) {
    const int64_t day = i / 12;
    const int64_t start = now - day * 86400 - 4 * 3600 - (i % 12) * 1900;
    ins.bind(1, "Entry " + std::to_string(i % 97));
    ins.bind(2, start);
    ins.bind(3, start + 1800);
    ins.exec();
    ins.reset();
  }
  tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one") {
    g_started_ms = std::atof(argv[3]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return one_start(argv[2]);
  }
  int runs = 7;
  std::string program = TOLVA_PROGRAM;
  std::string baseline;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--program") program = argv[i + 1];  // another build of the program
    if (option == "--baseline") baseline = argv[i + 1];
  }

  const fs::path dir =
      fs::temp_directory_path() / ("tolva-bench-shell-" + std::to_string(getpid()));
  const fs::path empty_home = dir / "empty";
  const fs::path large_home = dir / "large";
  const std::string empty = (empty_home / "tolva" / "tolva.db").string();
  const std::string large = (large_home / "tolva" / "tolva.db").string();
  { auto db = open_database(empty); }
  seed(large, 100000);

  // Where the time goes inside one start-up (offscreen, in a fresh process).
  const std::string self = fs::canonical("/proc/self/exe").string();
  for (const auto& [name, db] : {std::pair{"empty", empty}, std::pair{"100k entries", large}})
    for (const std::string& line : run_child(self, db))
      std::printf("phases, %s database: %s", name, line.c_str());

  XServer x;
  if (x.start()) {
    compare_starts(x, program, baseline, "empty", empty_home, runs);
    compare_starts(x, program, baseline, "100k entries", large_home, runs);
    x.stop();
  } else {
    std::printf("no X server: install the package xvfb to measure the window\n");
  }

  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  tick_bench(large);
  fs::remove_all(dir);
  return 0;
}

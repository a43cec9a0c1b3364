// Start-up of the main window on an empty and on a large database, memory
// after start, and one tick of the Shell while an entry runs.
//
//   bench_ui_shell                 both databases, fresh processes
//   bench_ui_shell --one DB        one start-up in this process (used by the above)
//
// "Start" is the process's own start time from /proc, so the dynamic loader
// and static initialisation count; "shown" is the first paint of the window.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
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

namespace fs = std::filesystem;
using namespace tolva;

namespace {

// Milliseconds since this process started (field 22 of /proc/self/stat).
double ms_since_process_start() {
  std::ifstream stat("/proc/self/stat");
  std::string content((std::istreambuf_iterator<char>(stat)), {});
  const auto close = content.rfind(')');
  std::istringstream rest(content.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) rest >> field;
  const double start_s = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (now.tv_sec + now.tv_nsec / 1e9 - start_s) * 1000.0;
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
  const double app_ready = ms_since_process_start();
  auto window = open_main_window(options, *tracker);
  if (!window) return 1;
  const double built = ms_since_process_start();
  FirstPaint paint;
  (*window)->installEventFilter(&paint);
  (*window)->show();
  while (paint.at_ms < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const long rss = rss_kib();
  std::printf(
      "main_entered_ms %.1f shown_ms %.1f rss_mib %.1f recent %zu (database open %.1f, loaded "
      "%.1f, application %.1f, window built %.1f)\n",
      entered, paint.at_ms, rss / 1024.0, tracker->recent_entries.size(), opened, loaded, app_ready,
      built);
  delete *window;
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
  auto window = open_main_window(options, tracker);
  (*window)->show();
  QCoreApplication::processEvents();
  Shell* shell = (*window)->shell();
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
  delete *window;
}

std::vector<std::string> run_child(const std::string& self, const std::string& db) {
  std::vector<std::string> lines;
  const std::string cmd = "'" + self + "' --one '" + db + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return lines;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) lines.emplace_back(buf);
  pclose(p);
  return lines;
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
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc == 3 && std::string(argv[1]) == "--one") return one_start(argv[2]);

  const fs::path dir =
      fs::temp_directory_path() / ("tolva-bench-shell-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string empty = (dir / "empty.db").string();
  const std::string large = (dir / "large.db").string();
  { auto db = open_database(empty); }
  seed(large, 100000);

  const std::string self = fs::canonical("/proc/self/exe").string();
  for (const auto& [name, db] : {std::pair{"empty", empty}, std::pair{"100k entries", large}}) {
    std::vector<double> shown;
    std::string last;
    for (int run = 0; run < 7; ++run) {
      for (const std::string& line : run_child(self, db)) {
        double entered = 0, at = 0, rss = 0;
        size_t recent = 0;
        if (std::sscanf(line.c_str(), "main_entered_ms %lf shown_ms %lf rss_mib %lf recent %zu",
                        &entered, &at, &rss, &recent) == 4) {
          shown.push_back(at);
          last = line;
        }
      }
    }
    std::sort(shown.begin(), shown.end());
    if (shown.empty()) {
      std::printf("%s: no run finished\n", name);
      continue;
    }
    std::printf(
        "start to window shown, %s database: median %.1f ms (min %.1f, max %.1f); last run: %s",
        name, shown[shown.size() / 2], shown.front(), shown.back(), last.c_str());
  }
  tick_bench(large);
  fs::remove_all(dir);
  return 0;
}

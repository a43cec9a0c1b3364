// The UI thread's time for the Settings page: built and shown the first time,
// and drawn again on a tick while an entry runs (every card brought up to date,
// with the three file status lookups of the data card).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QApplication>
#include <QVBoxLayout>

#include "store/database.h"
#include "tracker/import.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"
#include "ui/kit/kit.h"
#include "ui/settings/settings_view.h"

namespace {

using namespace tolva;
namespace fs = std::filesystem;

struct Page {
  fs::path dir;
  int64_t now = 0;
  std::unique_ptr<Tracker> tracker;
  std::unique_ptr<QWidget> window;
  SettingsView* view = nullptr;

  Page() {
    dir = fs::temp_directory_path() / ("tolva-settings-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The database where the page looks for it, and a previous tracker's file.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    auto db = open_database(database_path());
    auto settings = load_settings(*db);
    fs::create_directories(previous_tracker_db_path().parent_path());
    std::ofstream(previous_tracker_db_path()) << "x";
    const auto* zone = date::locate_zone("Europe/Berlin");
    now = day_start_timestamp(date::year{2026} / 3 / 10, zone) + 10 * 3600;
    TrackerClock clock;
    clock.now = [this] { return now; };
    clock.zone = [zone] { return zone; };
    tracker = std::make_unique<Tracker>(std::move(db).value(), *settings, clock);
    (void)tracker->reload();
    (void)tracker->start_entry("Running now", std::nullopt);
  }
  void show_view() {
    window = std::make_unique<QWidget>();
    window->resize(1180, 760);
    auto* layout = new QVBoxLayout(window.get());
    view = new SettingsView(*tracker, window.get());
    layout->addWidget(view);
    window->show();
    QApplication::processEvents();
  }
  ~Page() {
    window.reset();
    tracker.reset();
    fs::remove_all(dir);
  }
};

// Built and shown, up to its first paint.
void BM_SettingsFirstShown(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    page.show_view();
    QApplication::processEvents();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    page.window.reset();
    QApplication::processEvents();
  }
}

// One tick while an entry runs; with `paint`, also the event loop turn after it.
void run_tick(benchmark::State& state, bool paint) {
  Page page;
  page.show_view();
  for (auto _ : state) {
    page.now += 1;
    auto t0 = std::chrono::steady_clock::now();
    page.tracker->tick();
    if (paint) QApplication::processEvents();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    QApplication::processEvents();
  }
  state.counters["renders"] = static_cast<double>(page.view->renders());
}

void BM_SettingsTick(benchmark::State& state) { run_tick(state, false); }
void BM_SettingsTickPainted(benchmark::State& state) { run_tick(state, true); }

BENCHMARK(BM_SettingsFirstShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsTickPainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tolva::kit::init(app);
  tolva::kit::Theme::instance().apply(tolva::kit::ThemeChoice::Light);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

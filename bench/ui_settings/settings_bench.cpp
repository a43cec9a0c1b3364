// The UI thread's time for the Settings page: built and shown the first time,
// drawn again on a tick while an entry runs (every card brought up to date,
// with the three file status lookups of the data card), and with the failure
// of a check of a hostile manifest in its update card.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include <QApplication>

#include "i18n/i18n.h"
#include "support/local_server.h"
#include "support/page_bench.h"
#include "tracker/import.h"
#include "ui/settings/settings_view.h"

namespace {

using namespace tolva;

struct Page : bench::PageBench {
  SettingsView* view = nullptr;

  Page() : PageBench("settings", date::year{2026} / 3 / 10, 10) {
    // A previous tracker's file beside the database, where the page looks for it.
    std::filesystem::create_directories(previous_tracker_db_path().parent_path());
    std::ofstream(previous_tracker_db_path()) << "x";
    start_tracker();
    (void)tracker->start_entry("Running now", std::nullopt);
  }
  void show_view() { view = show<SettingsView>(updates, tracker->connection.getFilename()); }
  Updates updates;
};

// Built and shown, up to its first paint.
void BM_SettingsFirstShown(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    page.show_view();
    QApplication::processEvents();
    state.SetIterationTime(bench::seconds_since(t0));
    page.window.reset();
    QApplication::processEvents();
  }
}

// One tick while an entry runs; with `paint`, also the event loop turn after it.
void run_tick(benchmark::State& state, bool paint) {
  Page page;
  page.show_view();
  bench::time_steps(
      state, paint, [&] { page.now += 1; }, [&] { page.tracker->tick(); });
  state.counters["renders"] = static_cast<double>(page.view->renders());
}

void BM_SettingsTick(benchmark::State& state) { run_tick(state, false); }
void BM_SettingsTickPainted(benchmark::State& state) { run_tick(state, true); }

// The failure a manual check of a hostile manifest (a number of 900,000
// digits) ends in, as the model makes it: a real check of the manifest
// served on 127.0.0.1.
std::string hostile_check_failure() {
  test::LocalServer server;
  server.set("/latest.json", test::Answer(200, "OK", R"({"x":)" + std::string(900'000, '9') + "}"));
  UpdatesConfig config;
  config.endpoint = server.url("/latest.json");
  Updates updates(config);
  updates.check(true);
  while (updates.checking()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return updates.message().value_or(std::string());
}

// That failure taken into the update card, alternating with a short one.
void BM_SettingsHostileCheckFailure(benchmark::State& state) {
  Page page;
  page.show_view();
  const std::string hostile = hostile_check_failure();
  bench::time_steps(
      state, true,
      [&] {
        page.updates.apply_check_result(make_err(std::string("short")), true);
        QApplication::processEvents();
      },
      [&] { page.updates.apply_check_result(make_err(hostile), true); });
  state.counters["chars"] = static_cast<double>(hostile.size());
}

// The page shown again while the card holds that failure.
void BM_SettingsShownAgainWithAHostileFailure(benchmark::State& state) {
  Page page;
  page.show_view();
  page.updates.apply_check_result(make_err(hostile_check_failure()), true);
  QApplication::processEvents();
  bench::time_steps(
      state, true,
      [&] {
        page.view->hide();
        QApplication::processEvents();
      },
      [&] { page.view->show(); });
}

BENCHMARK(BM_SettingsFirstShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsHostileCheckFailure)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsShownAgainWithAHostileFailure)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsTickPainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return tolva::bench::run_benchmarks(argc, argv); }

// The UI thread's time to bring the Today page up to date: after a change of
// the Tracker (a new revision: the older-entries test, the search and a full
// redraw) and for one tick while an entry runs, with 14 and 140 shown days of
// about ten entries each.
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "store/database.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"

#include <QApplication>
#include <QVBoxLayout>

#include "ui/kit/kit.h"
#include "ui/today/today_view.h"

namespace {

using namespace tolva;
namespace fs = std::filesystem;

struct Page {
  fs::path dir;
  int64_t now = 0;
  std::unique_ptr<Tracker> tracker;
  std::unique_ptr<QWidget> window;
  TodayView* view = nullptr;

  explicit Page(int days, bool with_view = true) {
    dir = fs::temp_directory_path() /
          ("tolva-today-bench-" + std::to_string(::getpid()) + "-" + std::to_string(days));
    fs::remove_all(dir);
    auto db = open_database(dir / "tolva.db");
    auto settings = load_settings(*db);
    const auto* zone = date::locate_zone("Europe/Berlin");
    LocalDate today = date::year{2026} / 3 / 10;
    now = day_start_timestamp(today, zone) + 17 * 3600;
    TrackerClock clock;
    clock.now = [this] { return now; };
    clock.zone = [zone] { return zone; };
    Connection& c = *db;
    {
      SQLite::Transaction tx(c);
      c.exec("INSERT INTO project (name) VALUES ('Client'), ('Internal')");
      c.exec(
          "INSERT INTO task (project_id, name, color, position) VALUES "
          "(1, 'Design', 12451890, 0), (1, 'Build', 35670, 1), (2, 'Admin', 8684674, 0)");
      SQLite::Statement ins(c,
                            "INSERT INTO entry (description, task_id, start_ts, end_ts) "
                            "VALUES (?1, ?2, ?3, ?4)");
      for (int d = days; d >= 1; --d) {
        int64_t start = day_start_timestamp(*add_days(today, -d), zone) + 8 * 3600;
        for (int i = 0; i < 10; ++i) {
          ins.bind(1, "Piece of work number " + std::to_string(i));
          ins.bind(2, int64_t{1 + i % 3});
          ins.bind(3, start);
          ins.bind(4, start + 40 * 60);
          ins.exec();
          ins.reset();
          start += 45 * 60 + (i % 2) * 20;
        }
      }
      tx.commit();
    }
    tracker = std::make_unique<Tracker>(std::move(db).value(), *settings, clock);
    tracker->shown_days = static_cast<uint64_t>(days);
    (void)tracker->reload();
    (void)tracker->start_entry("Running now", int64_t{2});
    if (with_view) show_view();
  }
  void show_view() {
    window = std::make_unique<QWidget>();
    window->resize(1180, 760);
    auto* layout = new QVBoxLayout(window.get());
    view = new TodayView(*tracker, window.get());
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

// With `paint`, the time also covers the event loop turn that repaints what changed.
void run(benchmark::State& state, bool tick, bool paint = false) {
  Page page(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    page.now += 1;
    if (tick) {
      auto t0 = std::chrono::steady_clock::now();
      page.tracker->tick();
      if (paint) QApplication::processEvents();
      auto t1 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    } else {
      // A change: the Tracker reloads (its own cost, not timed), then the page follows.
      (void)page.tracker->reload();
      auto t0 = std::chrono::steady_clock::now();
      page.view->sync_from_tracker();
      if (paint) QApplication::processEvents();
      auto t1 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    QApplication::processEvents();
  }
  state.counters["entries"] = static_cast<double>(page.tracker->recent_entries.size());
}

// The page built and shown for the first time, up to its first paint.
void BM_PageFirstShown(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    page.show_view();
    for (int i = 0; i < 50 && !page.view->findChild<QWidget*>("entries")->isVisible(); ++i)
      QApplication::processEvents();
    QApplication::processEvents();
    QApplication::processEvents();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    page.window.reset();
    QApplication::processEvents();
  }
}

void BM_PageAfterChange(benchmark::State& state) { run(state, false); }
void BM_PageTick(benchmark::State& state) { run(state, true); }
void BM_PageAfterChangePainted(benchmark::State& state) { run(state, false, true); }
void BM_PageTickPainted(benchmark::State& state) { run(state, true, true); }

BENCHMARK(BM_PageFirstShown)->Arg(14)->Arg(140)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageAfterChange)->Arg(14)->Arg(140)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTick)->Arg(14)->Arg(140)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageAfterChangePainted)
    ->Arg(14)
    ->Arg(140)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTickPainted)->Arg(14)->Arg(140)->UseManualTime()->Unit(benchmark::kMillisecond);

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

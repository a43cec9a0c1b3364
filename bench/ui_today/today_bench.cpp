// The UI thread's time to bring the Today page up to date: after a change of
// the Tracker (a new revision: the older-entries test, the search and a full
// redraw) and for one tick while an entry runs, with 14 and 140 shown days of
// about ten entries each.
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <QApplication>
#include <QWidget>

#include "support/page_bench.h"
#include "ui/today/today_view.h"

namespace {

using namespace tolva;

constexpr LocalDate kToday = date::year{2026} / 3 / 10;

struct Page : bench::PageBench {
  TodayView* view = nullptr;

  explicit Page(int days, bool with_view = true)
      : PageBench("today-" + std::to_string(days), kToday, 17) {
    Connection& c = db();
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
        int64_t start = day_start_timestamp(*add_days(kToday, -d), zone) + 8 * 3600;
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
    start_tracker();
    tracker->shown_days = static_cast<uint64_t>(days);
    (void)tracker->reload();
    (void)tracker->start_entry("Running now", int64_t{2});
    if (with_view) show_view();
  }
  void show_view() { view = show<TodayView>(); }
};

// With `paint`, the time also covers the event loop turn that repaints what changed.
void run(benchmark::State& state, bool tick, bool paint = false) {
  Page page(static_cast<int>(state.range(0)));
  if (tick)
    bench::time_steps(
        state, paint, [&] { page.now += 1; }, [&] { page.tracker->tick(); });
  else
    // A change: the Tracker reloads (its own cost, not timed), then the page follows.
    bench::time_steps(
        state, paint,
        [&] {
          page.now += 1;
          (void)page.tracker->reload();
        },
        [&] { page.view->sync_from_tracker(); });
  state.counters["entries"] = static_cast<double>(page.tracker->recent_entries.size());
}

// The page built and shown for the first time, up to its first paint.
void BM_PageFirstShown(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    page.show_view();
    for (int i = 0; i < 50 && !page.view->findChild<QWidget*>("entries")->isVisible(); ++i)
      QApplication::processEvents();
    QApplication::processEvents();
    QApplication::processEvents();
    state.SetIterationTime(bench::seconds_since(t0));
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

int main(int argc, char** argv) { return tolva::bench::run_benchmarks(argc, argv); }

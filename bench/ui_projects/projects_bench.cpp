// The UI thread's time to bring the Projects page up to date, with 30
// projects of 20 tasks each and 100,000 entries: after a change of the
// Tracker (the totals query and the redraw), for one tick while an entry
// runs, and for the first show of the page.
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <QApplication>

#include "model/task_palette.h"
#include "support/page_bench.h"
#include "tracker/queries.h"
#include "ui/projects/projects_view.h"

namespace {

using namespace tolva;
using bench::seconds_since;
using Clock = std::chrono::steady_clock;

constexpr int kProjects = 30;
constexpr int kTasksPerProject = 20;
constexpr int kEntries = 100000;

struct Page : bench::PageBench {
  ProjectsView* view = nullptr;

  explicit Page(bool with_view = true) : PageBench("projects", date::year{2026} / 3 / 10, 17) {
    Connection& c = db();
    {
      SQLite::Transaction tx(c);
      SQLite::Statement project(c, "INSERT INTO project (name, archived) VALUES (?1, ?2)");
      SQLite::Statement task(c,
                             "INSERT INTO task (project_id, name, color, archived, position) "
                             "VALUES (?1, ?2, ?3, ?4, ?5)");
      for (int p = 1; p <= kProjects; ++p) {
        project.bind(1, "Project " + std::to_string(p));
        project.bind(2, p % 10 == 0 ? 1 : 0);  // a few archived
        project.exec();
        project.reset();
        for (int t = 0; t < kTasksPerProject; ++t) {
          task.bind(1, p);
          task.bind(2, "Task " + std::to_string(t) + " of project " + std::to_string(p));
          task.bind(3, int64_t{task_palette[(p * kTasksPerProject + t) % task_palette.size()]});
          task.bind(4, t % 7 == 6 ? 1 : 0);
          task.bind(5, t);
          task.exec();
          task.reset();
        }
      }
      SQLite::Statement entry(c,
                              "INSERT INTO entry (description, task_id, start_ts, end_ts) "
                              "VALUES (?1, ?2, ?3, ?4)");
      int64_t start = now - int64_t{kEntries} * 3000;
      const int tasks = kProjects * kTasksPerProject;
      for (int i = 0; i < kEntries; ++i) {
        entry.bind(1, "Piece of work " + std::to_string(i % 50));
        if (i % 17 == 0)
          entry.bind(2);
        else
          entry.bind(2, int64_t{1 + (i * 7) % tasks});
        entry.bind(3, start);
        entry.bind(4, start + 2400);
        entry.exec();
        entry.reset();
        start += 3000;
      }
      tx.commit();
    }
    start_tracker();
    (void)tracker->start_entry("Running now", int64_t{2});
    if (with_view) show_view();
  }
  void show_view() { view = show<ProjectsView>(); }
};

// A change: a task renamed and the Tracker reloaded (its own cost, not
// timed); then the page follows: the totals query and the redraw. With
// `paint`, the time also covers the repaint of what changed.
// With `entry`, the change is an entry's end moved instead, which the
// totals read back. Here the first event loop turn is part of every step.
void run_change(benchmark::State& state, bool paint, bool entry = false) {
  Page page;
  int n = 0;
  bench::time_steps(
      state, paint,
      [&] {
        if (entry)
          page.tracker->connection.exec("UPDATE entry SET end_ts = end_ts + 1 WHERE id = 5");
        else
          page.tracker->connection.exec("UPDATE task SET name = 'Renamed " + std::to_string(++n) +
                                        "' WHERE id = 3");
        (void)page.tracker->reload();
      },
      [&] {
        page.tracker->notify();
        QApplication::processEvents();
      });
}

// One tick while an entry runs and the event loop turn after it; no untimed
// turn follows.
void run_tick(benchmark::State& state, bool paint) {
  Page page;
  bench::time_steps(
      state, paint, [&] { page.now += 1; },
      [&] {
        page.tracker->tick();
        QApplication::processEvents();
      },
      false);
}

// The totals query alone, as the page runs it.
void BM_TotalsQuery(benchmark::State& state) {
  Page page(false);
  for (auto _ : state) {
    auto rows = task_totals(*page.tracker, page.now);
    benchmark::DoNotOptimize(rows);
  }
}

// The grouped statement the totals agree with, for comparison.
void BM_TotalsStatement(benchmark::State& state) {
  Page page(false);
  for (auto _ : state) {
    auto rows = task_totals(page.tracker->connection, page.now);
    benchmark::DoNotOptimize(rows);
  }
}

// The page built and shown for the first time, up to its first paint.
void BM_PageFirstShown(benchmark::State& state) {
  Page page(false);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    page.show_view();
    QApplication::processEvents();
    QApplication::processEvents();
    state.SetIterationTime(seconds_since(t0));
    page.window.reset();
    QApplication::processEvents();
  }
}

// The same with a Tracker just opened, as the first show after start-up:
// the totals are filled by one scan.
void BM_PageFirstShownAfterStart(benchmark::State& state) {
  Page page(false);
  for (auto _ : state) {
    state.PauseTiming();
    page.reopen();
    QApplication::processEvents();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    page.show_view();
    QApplication::processEvents();
    QApplication::processEvents();
    state.SetIterationTime(seconds_since(t0));
  }
}

void BM_PageAfterChange(benchmark::State& state) { run_change(state, false); }
void BM_PageAfterChangePainted(benchmark::State& state) { run_change(state, true); }
void BM_PageAfterEntryChange(benchmark::State& state) { run_change(state, false, true); }
void BM_PageTick(benchmark::State& state) { run_tick(state, false); }
void BM_PageTickPainted(benchmark::State& state) { run_tick(state, true); }

BENCHMARK(BM_TotalsQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TotalsStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageFirstShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageFirstShownAfterStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_PageAfterChange)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageAfterChangePainted)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageAfterEntryChange)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageTickPainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return tolva::bench::run_benchmarks(argc, argv); }

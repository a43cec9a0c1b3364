// The UI thread's time on the Reports page, on a database of 100,000 entries
// whose shown week holds 60 entries over 8 tasks in 3 projects, one of them
// running: showing another week (the query and the redraw), one tick of the
// running entry, and the redraw after a change of the Tracker (a new
// revision, so the week is queried again). Each comes without and with the
// event loop turn that lays out and paints what changed (/0 and /1).
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "support/page_bench.h"
#include "tracker/reports_queries.h"
#include "ui/reports/reports_view.h"

namespace {

using namespace tolva;

constexpr int kEntries = 100'000;
constexpr int kWeekEntries = 60;
constexpr LocalDate kMonday = date::year{2026} / 3 / 9;

struct Page : bench::PageBench {
  ReportsView* view = nullptr;

  // The clock stands at Friday 17:00 of the shown week.
  Page() : PageBench("reports", *add_days(kMonday, 4), 17) {
    Connection& c = db();
    {
      SQLite::Transaction tx(c);
      c.exec("INSERT INTO project (name) VALUES ('Client'), ('Internal'), ('Research')");
      c.exec(
          "INSERT INTO task (project_id, name, color, position) VALUES "
          "(1, 'Design', 12451890, 0), (1, 'Build', 35670, 1), (1, 'Review', 3355545, 2), "
          "(2, 'Admin', 8684674, 0), (2, 'Hiring', 6737151, 1), (2, 'Support', 16737894, 2), "
          "(3, 'Reading', 3381759, 0), (3, 'Writing', 10040115, 1)");
      SQLite::Statement ins(c,
                            "INSERT INTO entry (description, task_id, start_ts, end_ts) "
                            "VALUES (?1, ?2, ?3, ?4)");
      auto add = [&](int i, int64_t start, std::optional<int64_t> end) {
        ins.bind(1, "Piece of work number " + std::to_string(i % 40));
        ins.bind(2, int64_t{1 + i % 8});
        ins.bind(3, start);
        if (end)
          ins.bind(4, *end);
        else
          ins.bind(4);
        ins.exec();
        ins.reset();
      };
      // Ten entries a day on the days before the shown week.
      const int past = kEntries - kWeekEntries;
      for (int i = 0; i < past; ++i) {
        const int64_t day = past / 10 - i / 10;
        const int64_t start =
            day_start_timestamp(*add_days(kMonday, -day), zone) + 8 * 3600 + (i % 10) * 45 * 60;
        add(i, start, start + 40 * 60);
      }
      // Twelve a day from Monday to Friday of the shown week, the last one running.
      for (int i = 0; i < kWeekEntries; ++i) {
        const int64_t start =
            day_start_timestamp(*add_days(kMonday, i / 12), zone) + 7 * 3600 + (i % 12) * 40 * 60;
        add(i, start, i + 1 == kWeekEntries ? std::nullopt : std::optional(start + 35 * 60));
      }
      tx.commit();
    }
    start_tracker();
    view = show<ReportsView>();
  }
};

template <class Step>
void timed(benchmark::State& state, Page& page, Step step) {
  bench::time_steps(
      state, state.range(0) != 0, [] {}, step);
  state.counters["week_entries"] = static_cast<double>(page.view->entries().size());
}

// One database for every benchmark; gone before the application.
std::unique_ptr<Page> shared_page;

Page& page() {
  if (!shared_page) shared_page = std::make_unique<Page>();
  return *shared_page;
}

// Back and forth between the week with the running entry and the one before.
void BM_ShowAnotherWeek(benchmark::State& state) {
  Page& p = page();
  bool back = true;
  timed(state, p, [&] {
    if (back)
      p.view->go_to_previous_week();
    else
      p.view->go_to_next_week();
    back = !back;
  });
  p.view->go_to_this_week();
}

void BM_Tick(benchmark::State& state) {
  Page& p = page();
  p.view->go_to_this_week();
  timed(state, p, [&] {
    p.now += 1;
    p.tracker->tick();
  });
}

// The Tracker's own reload is not timed; its notification is.
void BM_RedrawAfterChange(benchmark::State& state) {
  Page& p = page();
  p.view->go_to_this_week();
  bench::time_steps(
      state, state.range(0) != 0, [&] { (void)p.tracker->reload(); }, [&] { p.tracker->notify(); });
}

// The query alone: the entries of the week before the shown one.
void BM_WeekQuery(benchmark::State& state) {
  Page& p = page();
  const LocalDate before = *add_days(p.view->week_start(), -7);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto week = week_entries(*p.tracker, before);
    const double seconds = bench::seconds_since(t0);
    benchmark::DoNotOptimize(week);
    state.SetIterationTime(seconds);
  }
}

BENCHMARK(BM_WeekQuery)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAnotherWeek)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterChange)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tolva::bench::run_benchmarks(argc, argv, [] { shared_page.reset(); });
}

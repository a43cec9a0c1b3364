// The UI thread's time to bring the Today page up to date: after a change of
// the Tracker (a new revision: the older-entries test, the search and a full
// redraw) and for one tick while an entry runs, with 14 and 140 shown days of
// about ten entries each. Then hostile data: a million entries dated after
// today (resident memory of the page, a change, a tick) and a description of
// 10 MB (its suggestion, the popup, a tick while it runs).
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include <QApplication>
#include <QLineEdit>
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

// Resident memory of the process in MiB.
double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// Adds the project "Client" with its task "Design" (id 1), and the entries
// of that task one by one.
class DesignEntries {
 public:
  explicit DesignEntries(Connection& c)
      : ins_(c,
             "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, 1, ?2, ?3)") {
    c.exec("INSERT INTO project (name) VALUES ('Client')");
    c.exec("INSERT INTO task (project_id, name, color, position) VALUES (1, 'Design', 0, 0)");
  }
  void add(const std::string& description, int64_t start, int64_t end) {
    ins_.bind(1, description);
    ins_.bind(2, start);
    ins_.bind(3, end);
    ins_.exec();
    ins_.reset();
  }

 private:
  SQLite::Statement ins_;
};

// A million entries from tomorrow on, 45 minutes apart, and today's work
// with one running entry.
struct FuturePage : bench::PageBench {
  TodayView* view = nullptr;
  double page_mib = 0;  // what the Tracker and the page added to the process

  FuturePage() : PageBench("today-future", kToday, 17) {
    Connection& c = db();
    {
      SQLite::Transaction tx(c);
      DesignEntries entries(c);
      int64_t start = day_start_timestamp(*add_days(kToday, 1), zone) + 8 * 3600;
      for (int i = 0; i < 1000000; ++i, start += 45 * 60)
        entries.add("Planned piece " + std::to_string(i % 97), start, start + 40 * 60);
      int64_t today = day_start_timestamp(kToday, zone) + 8 * 3600;
      for (int i = 0; i < 8; ++i, today += 50 * 60)
        entries.add("Today's work " + std::to_string(i), today, today + 45 * 60);
      tx.commit();
    }
    const double before = resident_mib();
    start_tracker();
    (void)tracker->start_entry("Running now", int64_t{1});
    view = show<TodayView>();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    page_mib = resident_mib() - before;
  }
};

// Built once for the benchmarks that use it, gone before the application.
FuturePage* g_future = nullptr;
FuturePage& future_page() {
  if (!g_future) g_future = new FuturePage();
  return *g_future;
}

void BM_FutureEntriesAfterChange(benchmark::State& state) {
  FuturePage& page = future_page();
  bench::time_steps(
      state, true,
      [&] {
        page.now += 1;
        (void)page.tracker->reload();
      },
      [&] { page.view->sync_from_tracker(); });
  state.counters["page_mib"] = page.page_mib;
  state.counters["resident_mib"] = resident_mib();
  state.counters["held_entries"] = static_cast<double>(page.tracker->recent_entries.size());
}

void BM_FutureEntriesTick(benchmark::State& state) {
  FuturePage& page = future_page();
  bench::time_steps(
      state, true, [&] { page.now += 1; }, [&] { page.tracker->tick(); });
  state.counters["page_mib"] = page.page_mib;
  state.counters["resident_mib"] = resident_mib();
}

BENCHMARK(BM_FutureEntriesAfterChange)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FutureEntriesTick)->UseManualTime()->Unit(benchmark::kMillisecond);

// About 10 MB of words without a line break.
std::string long_description() {
  std::string text = "Lorem";
  while (text.size() < 10'000'000) text += " ipsum dolor sit amet, consectetur adipiscing elit";
  return text;
}

// The 10 MB description once ended yesterday and running now, beside
// ordinary entries.
struct LongPage : bench::PageBench {
  TodayView* view = nullptr;

  LongPage() : PageBench("today-long", kToday, 17) {
    Connection& c = db();
    SQLite::Transaction tx(c);
    DesignEntries entries(c);
    const int64_t yesterday = day_start_timestamp(*add_days(kToday, -1), zone) + 9 * 3600;
    entries.add(long_description(), yesterday, yesterday + 3600);
    for (int i = 0; i < 20; ++i) {
      const int64_t start = yesterday + 3600 + i * 600;
      entries.add("Lorem review " + std::to_string(i), start, start + 500);
    }
    tx.commit();
  }
  void show_view() {
    view = show<TodayView>();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

// Typing one more letter: the suggestions for the text, then the popup drawn.
// Idle, the text is "Lore" or "Lorem"; with the 10 MB entry continued (it
// runs), the letter goes at the end of its description in the input.
void BM_LongDescriptionSuggestions(benchmark::State& state) {
  const bool running = state.range(0) != 0;
  LongPage page;
  page.start_tracker();
  if (running) (void)page.tracker->start_entry(long_description(), int64_t{1});
  page.show_view();
  QLineEdit* input = page.view->description_input();
  input->setFocus();
  const QString mirrored = input->text();
  bool odd = false;
  bench::time_steps(
      state, true, [&] { odd = !odd; },
      [&] {
        const QString typed = running ? mirrored + (odd ? QStringLiteral("x") : QString())
                                      : (odd ? QStringLiteral("Lore") : QStringLiteral("Lorem"));
        input->setText(typed);
        emit input->textEdited(typed);
      });
  state.counters["suggestions"] = static_cast<double>(page.view->suggestions().size());
}

// The 10 MB entry continued, so it runs on the page: one tick, painted; with
// range 1 while its suggestion popup is open.
void BM_LongDescriptionTick(benchmark::State& state) {
  LongPage page;
  page.start_tracker();
  (void)page.tracker->start_entry(long_description(), int64_t{1});
  page.show_view();
  if (state.range(0) != 0) {
    QLineEdit* input = page.view->description_input();
    input->setFocus();
    input->setText(QStringLiteral("Lorem"));
    emit input->textEdited(input->text());
    QApplication::processEvents();
  }
  bench::time_steps(
      state, true, [&] { page.now += 1; }, [&] { page.tracker->tick(); });
  state.counters["stored_mb"] =
      static_cast<double>(page.tracker->running->description.size()) / 1e6;
  state.counters["suggestions"] = static_cast<double>(page.view->suggestions().size());
}

BENCHMARK(BM_LongDescriptionSuggestions)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK(BM_LongDescriptionTick)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
  return tolva::bench::run_benchmarks(argc, argv, [] { delete g_future; });
}

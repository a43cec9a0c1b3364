/*
 * Sets up each page benchmark's surroundings: a per-process folder with XDG_DATA_HOME pointing
 * into it, and a database opened there with its settings loaded. start_tracker() then moves that
 * connection into a Tracker whose clock reads the bench's own `now` and `zone`. reopen() tears
 * down the window and Tracker and repeats both steps. run_benchmarks() builds an offscreen, themed
 * QApplication around the benchmark run.
 */
#include "support/page_bench.h"

#include <stdlib.h>
#include <unistd.h>

#include <utility>

#include <QVBoxLayout>

#include "ui/kit/kit.h"
#include "ui/kit/theme.h"

namespace tolva::bench {

namespace fs = std::filesystem;

PageBench::PageBench(const std::string& name, LocalDate day, int hour)
    : dir(fs::temp_directory_path() / ("tolva-" + name + "-bench-" + std::to_string(::getpid()))),
      zone(date::locate_zone("Europe/Berlin")),
      now(day_start_timestamp(day, zone) + int64_t{hour} * 3600) {
  // Clears anything a previous process with the same pid left behind.
  fs::remove_all(dir);
  // Pages that look for the database or other files find them in the folder.
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  open();
}

PageBench::~PageBench() {
  // Views are built on *tracker, so the window must go before the Tracker it refers to.
  window.reset();
  tracker.reset();
  db_.reset();
  fs::remove_all(dir);
}

void PageBench::open() {
  auto db = open_database(database_path());
  settings_ = *load_settings(*db);
  db_.emplace(std::move(db).value());
}

Tracker& PageBench::start_tracker() {
  TrackerClock clock;
  // The lambdas capture `this`, so the Tracker sees every later change a benchmark makes to `now`.
  clock.now = [this] { return now; };
  clock.zone = [this] { return zone; };
  tracker = std::make_unique<Tracker>(std::move(*db_), settings_, clock);
  // Leaves db() empty until open() emplaces a new connection.
  db_.reset();
  (void)tracker->reload();
  return *tracker;
}

void PageBench::reopen() {
  window.reset();
  tracker.reset();
  open();
  start_tracker();
}

QWidget* PageBench::new_window() {
  window = std::make_unique<QWidget>();
  window->resize(1180, 760);
  // Parented to the window, so show_window() finds it through layout().
  new QVBoxLayout(window.get());
  return window.get();
}

void PageBench::show_window(QWidget* view) {
  window->layout()->addWidget(view);
  window->show();
  QApplication::processEvents();
}

int run_benchmarks(int argc, char** argv, const std::function<void()>& before_exit) {
  // Must be set before QApplication is constructed to take effect.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kit::init(app);
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (before_exit) before_exit();
  return 0;
}

}  // namespace tolva::bench

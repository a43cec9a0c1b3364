#pragma once
// What the page benchmarks share: a page on a database of its own with a
// fixed clock, in a window of the main window's size, and the loop that times
// a step without and with the event loop turn that repaints what it changed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QApplication>
#include <QWidget>

#include "clock/clock.h"
#include "store/database.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"

namespace tolva::bench {

// A fresh folder under the temporary directory, with XDG_DATA_HOME pointing
// into it and the database opened where the program looks for it. The caller
// fills db(), then start_tracker() hands it to a Tracker whose clock stands at `now`
// in Europe/Berlin until the benchmark moves it. Gone in the order window,
// Tracker, folder.
class PageBench {
 public:
  // The folder is "tolva-<name>-bench-<pid>"; the clock starts at `hour`
  // o'clock on `day`.
  PageBench(const std::string& name, LocalDate day, int hour);
  ~PageBench();
  PageBench(const PageBench&) = delete;
  PageBench& operator=(const PageBench&) = delete;

  // The database before start_tracker() takes it.
  Connection& db() { return *db_; }
  // The Tracker on the filled database, loaded once.
  Tracker& start_tracker();
  // A new Tracker on the same file, loaded once, as at start-up: nothing of
  // the previous one is cached. Closes the window first.
  void reopen();

  // A window of 1180 × 760 with the page built in it (the Tracker, then
  // `args`) and placed in its layout, shown, and the events that showing
  // posts processed.
  template <class View, class... Args>
  View* show(Args&&... args) {
    auto* view = new View(*tracker, std::forward<Args>(args)..., new_window());
    show_window(view);
    return view;
  }

  const std::filesystem::path dir;
  const date::time_zone* const zone;
  int64_t now = 0;
  std::unique_ptr<Tracker> tracker;
  std::unique_ptr<QWidget> window;

 private:
  QWidget* new_window();
  void show_window(QWidget* view);
  void open();

  std::optional<Connection> db_;
  SettingsValues settings_;
};

inline double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration: `prepare` (not timed), then `step`, with `paint` followed by
// the event loop turn that lays out and repaints what it changed, timed
// together; then, unless `settle` is off, an untimed turn so that nothing of
// one iteration is left for the next.
template <class Prepare, class Step>
void time_steps(benchmark::State& state, bool paint, Prepare prepare, Step step,
                bool settle = true) {
  for (auto _ : state) {
    prepare();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    if (paint) QApplication::processEvents();
    state.SetIterationTime(seconds_since(t0));
    if (settle) QApplication::processEvents();
  }
}

// The benchmarks' main: a QApplication on the offscreen platform with the
// kit and the light theme, then every benchmark chosen on the command line;
// `before_exit` runs while the application still exists.
int run_benchmarks(int argc, char** argv, const std::function<void()>& before_exit = {});

}  // namespace tolva::bench

// The week notes on the Reports page with notes of every shape up to 10 MB:
// one line without break opportunities of 300 KB, 1 MB and 10 MB; 10 MB of
// ordinary lines; 1 MB and 10 MB of nothing but line feeds, carriage
// returns, CR LF or U+2029, and of many short lines. Timed on the UI thread:
// showing the week of the note (the query, the text area filled, laid out and
// painted), the save after a pause in typing, one keystroke at the start and
// at the end of the note (the edit, its layout and its repaint), the window's
// close request with an edit waiting (its save), and typing at a key every
// 650 ms with the autosave's real delay: how long a key waits for the window
// (busy with the save that followed the key before) and is answered. A note
// that opens to read only takes no key; its counter "editable" is 0. Between
// two shows another week with an empty note is shown, untimed.
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "support/page_bench.h"
#include "ui/reports/reports_view.h"
#include "ui/reports/week_notes.h"

namespace {

using namespace tolva;

constexpr LocalDate kMonday = date::year{2026} / 3 / 9;

enum Shape : int {
  Line300K,
  Line1M,
  Line10M,
  Lines10M,
  LineFeeds1M,
  LineFeeds10M,
  CarriageReturns1M,
  CarriageReturns10M,
  CrLf1M,
  CrLf10M,
  ParagraphSeparators1M,
  ParagraphSeparators10M,
  ShortLines1M,
  ShortLines10M,
  kShapes
};

// A line like a pasted key: letters and digits, with no break opportunity
// between them (a "/" or "+" would be one).
std::string long_line(size_t bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s(bytes, 'x');
  uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = kAlphabet[(x >> 16) % 62];
  }
  return s;
}

std::string ordinary_lines(size_t bytes) {
  std::string s;
  s.reserve(bytes + 80);
  for (int i = 0; s.size() < bytes; ++i)
    s += "- Talked the roadmap through with the team, point " + std::to_string(i) + "\n";
  s.resize(bytes);
  return s;
}

// `unit` again and again, `bytes` in all (UTF-8).
std::string repeated(const std::string& unit, size_t bytes) {
  std::string s;
  s.reserve(bytes);
  while (s.size() + unit.size() <= bytes) s += unit;
  return s;
}

std::string note_of(Shape shape) {
  constexpr size_t k1M = 1'000'000;
  constexpr size_t k10M = 10'000'000;
  switch (shape) {
    case Line300K:
      return long_line(300'000);
    case Line1M:
      return long_line(k1M);
    case Line10M:
      return long_line(k10M);
    case Lines10M:
      return ordinary_lines(k10M);
    case LineFeeds1M:
      return repeated("\n", k1M);
    case LineFeeds10M:
      return repeated("\n", k10M);
    case CarriageReturns1M:
      return repeated("\r", k1M);
    case CarriageReturns10M:
      return repeated("\r", k10M);
    case CrLf1M:
      return repeated("\r\n", k1M);
    case CrLf10M:
      return repeated("\r\n", k10M);
    case ParagraphSeparators1M:
      return repeated("\u2029", k1M);
    case ParagraphSeparators10M:
      return repeated("\u2029", k10M);
    case ShortLines1M:
      return repeated("- a\n", k1M);
    case ShortLines10M:
    case kShapes:
      break;
  }
  return repeated("- a\n", k10M);
}

LocalDate week_of(Shape shape) { return *add_days(kMonday, 7 * (1 + static_cast<int>(shape))); }

struct Page : bench::PageBench {
  ReportsView* view = nullptr;

  Page() : PageBench("notes", kMonday, 10) {
    Connection& c = db();
    SQLite::Transaction tx(c);
    SQLite::Statement ins(c, "INSERT INTO note (week_start, body) VALUES (?1, ?2)");
    auto add = [&](Shape shape, const std::string& body) {
      ins.bind(1, format_iso_date(week_of(shape)));
      ins.bind(2, body);
      ins.exec();
      ins.reset();
    };
    for (int shape = 0; shape < kShapes; ++shape)
      add(static_cast<Shape>(shape), note_of(static_cast<Shape>(shape)));
    tx.commit();
    start_tracker();
    view = show<ReportsView>();
  }

  QPlainTextEdit* area() const { return view->findChild<QPlainTextEdit*>("notes"); }
  // The note of that shape on screen, with the cursor at its start, where
  // the view shows it.
  void edit_at_start(Shape shape) {
    view->set_week(week_of(shape));
    QApplication::processEvents();
    area()->setFocus();
    area()->moveCursor(QTextCursor::Start);
  }
  void show_empty_week() {
    view->set_week(kMonday);
    QApplication::processEvents();
  }
  // The edits of a benchmark dropped and the note stored as it was (a save
  // of a blank note would have deleted it), then the empty week shown.
  void restore(Shape shape) {
    view->notes()->load(view->week_start());
    SQLite::Statement put(tracker->connection,
                          "INSERT OR REPLACE INTO note (week_start, body) VALUES (?1, ?2)");
    put.bind(1, format_iso_date(week_of(shape)));
    put.bind(2, note_of(shape));
    put.exec();
    show_empty_week();
  }
};

std::unique_ptr<Page> shared_page;

Page& page() {
  if (!shared_page) shared_page = std::make_unique<Page>();
  return *shared_page;
}

void BM_ShowNote(benchmark::State& state) {
  Page& p = page();
  const auto shape = static_cast<Shape>(state.range(0));
  bench::time_steps(
      state, true, [&] { p.show_empty_week(); }, [&] { p.view->set_week(week_of(shape)); });
  state.counters["chars"] = static_cast<double>(p.area()->document()->characterCount());
  p.show_empty_week();
}

// At the start of the note, where the view shows it.
void BM_Keystroke(benchmark::State& state) {
  Page& p = page();
  p.edit_at_start(static_cast<Shape>(state.range(0)));
  bench::time_steps(
      state, true, [] {}, [&] { QTest::keyClick(p.area(), Qt::Key_A); });
  p.restore(static_cast<Shape>(state.range(0)));
}

// At the end of the note, past all of its lines.
void BM_KeystrokeAtEnd(benchmark::State& state) {
  Page& p = page();
  p.edit_at_start(static_cast<Shape>(state.range(0)));
  p.area()->moveCursor(QTextCursor::End);
  QApplication::processEvents();
  bench::time_steps(
      state, true, [] {}, [&] { QTest::keyClick(p.area(), Qt::Key_A); });
  p.restore(static_cast<Shape>(state.range(0)));
}

// The save that follows a pause in typing: the whole note read out of the
// text area and written in one transaction.
void BM_SaveAfterTyping(benchmark::State& state) {
  Page& p = page();
  p.edit_at_start(static_cast<Shape>(state.range(0)));
  bench::time_steps(
      state, false, [&] { QTest::keyClick(p.area(), Qt::Key_A); },
      [&] { (void)p.view->notes()->save(); });
  p.restore(static_cast<Shape>(state.range(0)));
}

// The window asked to close with an edit waiting: the note is saved before
// the close is answered. The window stays (the request is sent, not made).
void BM_CloseRequest(benchmark::State& state) {
  Page& p = page();
  p.edit_at_start(static_cast<Shape>(state.range(0)));
  bench::time_steps(
      state, false, [&] { QTest::keyClick(p.area(), Qt::Key_A); },
      [&] {
        QCloseEvent close;
        QApplication::sendEvent(p.window.get(), &close);
      });
  p.restore(static_cast<Shape>(state.range(0)));
}

// Typing at a key every 650 ms, with the autosave's real delay: each key is
// due 650 ms after the one before and waits while the window is busy (with
// the save that followed the key before), then is answered (the edit, its
// layout and its repaint). Timed from when it was due; counters: the median
// and the slowest key, and how many waited more than 50 ms.
void BM_KeyWhileTyping(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kEvery = std::chrono::milliseconds(650);
  Page& p = page();
  p.edit_at_start(static_cast<Shape>(state.range(0)));
  p.area()->moveCursor(QTextCursor::End);
  state.counters["editable"] = p.area()->isReadOnly() ? 0 : 1;
  p.view->notes()->set_delays(reports::kNotesSaveDelayMs, reports::kNotesJustTriedMs);
  QTest::keyClick(p.area(), Qt::Key_A);
  QApplication::processEvents();
  std::vector<double> waits;
  for (auto _ : state) {
    const auto due = Clock::now() + kEvery;
    bool answered = false;
    QTimer::singleShot(kEvery, Qt::PreciseTimer, p.area(), [&] {
      QTest::keyClick(p.area(), Qt::Key_A);
      QApplication::processEvents();
      answered = true;
    });
    while (!answered) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double waited = std::chrono::duration<double>(Clock::now() - due).count();
    state.SetIterationTime(waited);
    waits.push_back(waited);
  }
  std::sort(waits.begin(), waits.end());
  state.counters["median_ms"] = 1000 * waits[waits.size() / 2];
  state.counters["max_ms"] = 1000 * waits.back();
  state.counters["over_50ms"] = static_cast<double>(
      std::count_if(waits.begin(), waits.end(), [](double w) { return w > 0.050; }));
  p.restore(static_cast<Shape>(state.range(0)));
}

BENCHMARK(BM_ShowNote)
    ->ArgName("shape")
    ->DenseRange(Line300K, kShapes - 1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterTyping)
    ->ArgName("shape")
    ->DenseRange(Line300K, kShapes - 1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseRequest)
    ->ArgName("shape")
    ->DenseRange(Line300K, kShapes - 1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeAtEnd)
    ->ArgName("shape")
    ->DenseRange(Line300K, kShapes - 1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)
    ->ArgName("shape")
    ->DenseRange(Line300K, kShapes - 1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyWhileTyping)
    ->ArgName("shape")
    ->DenseRange(Line300K, kShapes - 1)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tolva::bench::run_benchmarks(argc, argv, [] { shared_page.reset(); });
}

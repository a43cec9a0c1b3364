// The week notes on the Reports page with notes of every shape up to 10 MB:
// one line without break opportunities of 300 KB, 1 MB and 10 MB, and 10 MB
// of ordinary lines. Timed on the UI thread: showing the week of the note
// (the query, the text area filled, laid out and painted), the save after a
// pause in typing, and one keystroke (the edit, its layout and its repaint).
// Between two shows another week with an empty note is shown, untimed.
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "support/page_bench.h"
#include "ui/reports/reports_view.h"
#include "ui/reports/week_notes.h"

namespace {

using namespace tolva;

constexpr LocalDate kMonday = date::year{2026} / 3 / 9;

enum Shape : int { Line300K, Line1M, Line10M, Lines10M };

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
    add(Line300K, long_line(300'000));
    add(Line1M, long_line(1'000'000));
    add(Line10M, long_line(10'000'000));
    add(Lines10M, ordinary_lines(10'000'000));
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
  // The edits are dropped, not saved.
  p.view->notes()->load(p.view->week_start());
  p.show_empty_week();
}

// The save that follows a pause in typing: the whole note read out of the
// text area and written in one transaction.
void BM_SaveAfterTyping(benchmark::State& state) {
  Page& p = page();
  p.edit_at_start(static_cast<Shape>(state.range(0)));
  bench::time_steps(
      state, false, [&] { QTest::keyClick(p.area(), Qt::Key_A); },
      [&] { (void)p.view->notes()->save(); });
  // The note as it was.
  p.area()->moveCursor(QTextCursor::Start);
  for (int64_t i = 0; i < state.iterations(); ++i) QTest::keyClick(p.area(), Qt::Key_Delete);
  (void)p.view->notes()->save();
  p.show_empty_week();
}

BENCHMARK(BM_ShowNote)
    ->ArgName("shape")
    ->DenseRange(Line300K, Lines10M)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterTyping)
    ->ArgName("shape")
    ->DenseRange(Line300K, Lines10M)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)
    ->ArgName("shape")
    ->DenseRange(Line300K, Lines10M)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tolva::bench::run_benchmarks(argc, argv, [] { shared_page.reset(); });
}

// Core operations on realistic databases of 100,000 and 1,000,000 entries:
// tasks in several projects, about eight entries a working day with varied
// descriptions. The generated files are kept in $TMPDIR/tolva-bench (or
// TOLVA_BENCH_DIR) and reused by later runs; every benchmark works on a copy.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "store/database.h"
#include "tracker/import.h"
#include "tracker/queries.h"
#include "tracker/search.h"
#include "tracker/tracker.h"
#include "ui/reports/week_report.h"

namespace fs = std::filesystem;
using namespace tolva;

namespace {

// The newest generated day is the week before this instant (Tuesday
// 2026-12-15 10:00 in Berlin), so the Today list holds two weeks of entries.
constexpr int64_t kNow = 1797325200;
constexpr int64_t kDay = 86400;
constexpr int kEntriesPerDay = 8;
constexpr const char* kZone = "Europe/Berlin";
// Raise when the generated data change, so stale caches are not reused.
constexpr int kDataVersion = 1;

fs::path cache_dir() {
  const char* env = std::getenv("TOLVA_BENCH_DIR");
  fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "tolva-bench";
  fs::create_directories(dir);
  return dir;
}

const std::vector<std::string>& projects() {
  static const std::vector<std::string> names = {"Client Alpha", "Client Beta", "Internal",
                                                 "Open source",  "Sales",       "Support"};
  return names;
}
const std::vector<std::string>& task_names() {
  static const std::vector<std::string> names = {"Development", "Meetings", "Review",
                                                 "Planning",    "Support",  "Documentation"};
  return names;
}

// Varied descriptions: a verb, an object and often a ticket number, so there
// are thousands of distinct texts with a long tail, as real use produces.
std::string description(std::mt19937_64& rng) {
  static const char* verbs[] = {"Review",  "Write", "Fix",    "Plan",     "Discuss",
                                "Prepare", "Test",  "Deploy", "Refactor", "Document",
                                "Call",    "Email", "Design", "Research", "Update"};
  static const char* objects[] = {"pull request",  "report",     "release notes", "login bug",
                                  "roadmap",       "budget",     "API client",    "onboarding",
                                  "invoice",       "dashboard",  "database",      "test suite",
                                  "customer call", "sprint",     "backlog",       "design draft",
                                  "build script",  "newsletter", "meeting notes", "performance"};
  std::uniform_int_distribution<int> v(0, std::size(verbs) - 1), o(0, std::size(objects) - 1);
  std::uniform_int_distribution<int> ticket(0, 3), number(100, 2099);
  std::string text = std::string(verbs[v(rng)]) + " " + objects[o(rng)];
  if (ticket(rng) != 0) text += " #" + std::to_string(number(rng));
  return text;
}

void fill(Connection& db, int64_t entries) {
  std::mt19937_64 rng(42);
  db.exec("BEGIN");
  std::vector<int64_t> tasks;
  uint32_t color = 0x336699;
  for (const std::string& p : projects()) {
    SQLite::Statement ins(db, "INSERT INTO project (name) VALUES (?1)");
    ins.bind(1, p);
    ins.exec();
    const int64_t pid = db.getLastInsertRowid();
    int position = 0;
    for (const std::string& t : task_names()) {
      SQLite::Statement ti(db,
                           "INSERT INTO task (project_id, name, color, position) VALUES (?1, ?2, "
                           "?3, ?4)");
      ti.bind(1, pid);
      ti.bind(2, t);
      ti.bind(3, static_cast<int64_t>(color));
      ti.bind(4, position++);
      ti.exec();
      tasks.push_back(db.getLastInsertRowid());
      color = color * 2654435761u & 0xffffff;
    }
  }
  SQLite::Statement ins(db,
                        "INSERT INTO entry (description, task_id, start_ts, end_ts) VALUES (?1, "
                        "?2, ?3, ?4)");
  std::uniform_int_distribution<size_t> pick(0, tasks.size() - 1);
  std::uniform_int_distribution<int> minutes(15, 55), gap(0, 10), no_task(0, 19);
  // Working days counted back from the day before now, skipping weekends.
  const int64_t days = (entries + kEntriesPerDay - 1) / kEntriesPerDay;
  int64_t written = 0;
  int64_t day = kNow / kDay - 1;
  std::vector<int64_t> work_days;
  while (static_cast<int64_t>(work_days.size()) < days) {
    const int64_t weekday = (day + 3) % 7;  // 1970-01-01 was a Thursday; 0 = Monday
    if (weekday < 5) work_days.push_back(day);
    --day;
  }
  for (auto d = work_days.rbegin(); d != work_days.rend() && written < entries; ++d) {
    int64_t t = *d * kDay + 7 * 3600;  // 08:00 in Berlin in winter
    for (int i = 0; i < kEntriesPerDay && written < entries; ++i, ++written) {
      const int64_t len = minutes(rng) * 60;
      ins.reset();
      ins.bind(1, description(rng));
      if (no_task(rng) == 0)
        ins.bind(2);
      else
        ins.bind(2, tasks[pick(rng)]);
      ins.bind(3, t);
      ins.bind(4, t + len);
      ins.exec();
      t += len + gap(rng) * 60;
    }
  }
  db.exec("COMMIT");
}

// `name` in the cache folder: written by `make` into a temporary file the
// first time, and kept from then on.
fs::path generated(const std::string& name, const std::function<void(const fs::path&)>& make) {
  fs::path path = cache_dir() / name;
  if (fs::exists(path)) return path;
  fs::path tmp = path;
  tmp += ".part";
  fs::remove(tmp);
  make(tmp);
  fs::rename(tmp, path);
  return path;
}

std::string versioned(const std::string& stem, int64_t count) {
  return stem + "-v" + std::to_string(kDataVersion) + "-" + std::to_string(count) + ".db";
}

// The program's database with `entries` entries, generated once.
fs::path program_db(int64_t entries) {
  return generated(versioned("tolva", entries), [&](const fs::path& tmp) {
    auto db = open_database(tmp);
    if (!db) std::abort();
    fill(*db, entries);
    db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    db->exec("PRAGMA journal_mode = DELETE");
  });
}

// A previous tracker's database with `entries` entries, generated once.
fs::path source_db(int64_t entries) {
  return generated(versioned("tracker", entries), [&](const fs::path& tmp) {
    const fs::path program = program_db(entries);
    SQLite::Database s(tmp.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    s.exec("ATTACH DATABASE '" + program.string() + "' AS p");
    s.exec(
        "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL, archived INTEGER "
        "NOT NULL DEFAULT 0);"
        "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT NOT "
        "NULL, color INTEGER NOT NULL DEFAULT 0, archived INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id "
        "INTEGER, start_ts INTEGER NOT NULL, end_ts INTEGER);"
        "INSERT INTO projects SELECT id, name, archived FROM p.project;"
        "INSERT INTO tasks SELECT id, project_id, name, color, archived FROM p.task;"
        "INSERT INTO entries SELECT id, description, task_id, start_ts, end_ts FROM p.entry;");
  });
}

// A working copy of a generated file, removed with its journal files.
struct WorkCopy {
  explicit WorkCopy(const fs::path& from, const std::string& name) {
    path = cache_dir() / ("work-" + name + ".db");
    remove();
    fs::copy_file(from, path);
  }
  ~WorkCopy() { remove(); }
  void remove() {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::path p = path;
      p += suffix;
      fs::remove(p);
    }
  }
  fs::path path;
};

std::unique_ptr<Tracker> open_tracker(const fs::path& path) {
  auto db = open_database(path);
  if (!db) std::abort();
  TrackerClock clock;
  clock.now = [] { return kNow; };
  clock.zone = [] { return date::locate_zone(kZone); };
  auto tracker = std::make_unique<Tracker>(std::move(db).value(), SettingsValues{}, clock);
  if (!tracker->reload()) std::abort();
  return tracker;
}

// One Tracker per size, on its own copy, shared by the read-only benchmarks.
Tracker& shared_tracker(int64_t entries) {
  static std::map<int64_t, std::pair<std::unique_ptr<WorkCopy>, std::unique_ptr<Tracker>>> open;
  auto& slot = open[entries];
  if (!slot.second) {
    slot.first =
        std::make_unique<WorkCopy>(program_db(entries), "shared-" + std::to_string(entries));
    slot.second = open_tracker(slot.first->path);
  }
  return *slot.second;
}

LocalDate last_full_week() {
  const date::time_zone* zone = date::locate_zone(kZone);
  auto week = week_start_date(today_local(kNow, zone), 0);
  return *add_days(week, -7);
}

// [from, to) of that week.
std::pair<int64_t, int64_t> last_full_week_range() {
  const date::time_zone* zone = date::locate_zone(kZone);
  const LocalDate week = last_full_week();
  return {day_start_timestamp(week, zone), day_start_timestamp(*add_days(week, 7), zone)};
}

void BM_Reload(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  for (auto _ : state) {
    if (!tracker.reload()) state.SkipWithError("reload failed");
  }
  state.counters["recent"] = static_cast<double>(tracker.recent_entries.size());
}

// Each start closes the running entry; the closed one is then removed
// (untimed) so that every run sees the same Today list.
void BM_StartEntry(benchmark::State& state) {
  WorkCopy copy(program_db(state.range(0)), "start");
  auto tracker = open_tracker(copy.path);
  int64_t task = tracker->tasks.front().id;
  if (!tracker->start_entry("Benchmark run", task)) state.SkipWithError("start failed");
  for (auto _ : state) {
    const int64_t previous = tracker->running->id;
    if (!tracker->start_entry("Benchmark run", task)) state.SkipWithError("start failed");
    state.PauseTiming();
    tracker->connection.exec("DELETE FROM entry WHERE id = " + std::to_string(previous));
    state.ResumeTiming();
  }
}

void search(benchmark::State& state, const char* text) {
  Tracker& tracker = shared_tracker(state.range(0));
  size_t found = 0;
  for (auto _ : state) {
    auto results = search_entries(tracker, text);
    found = results.size();
    benchmark::DoNotOptimize(results);
  }
  state.counters["found"] = static_cast<double>(found);
}
void BM_SearchCommon(benchmark::State& state) { search(state, "review"); }
void BM_SearchAbsent(benchmark::State& state) { search(state, "no such words here"); }

void suggestions(benchmark::State& state, const char* typed) {
  Tracker& tracker = shared_tracker(state.range(0));
  (void)load_suggestions(tracker, typed, std::nullopt);  // the index is built on first use
  size_t found = 0;
  for (auto _ : state) {
    auto list = load_suggestions(tracker, typed, std::nullopt);
    found = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["found"] = static_cast<double>(found);
}
void BM_Suggestions(benchmark::State& state) { suggestions(state, "rev"); }
// One letter matches most of the table.
void BM_SuggestionsFirstLetterR(benchmark::State& state) { suggestions(state, "r"); }
void BM_SuggestionsFirstLetterE(benchmark::State& state) { suggestions(state, "e"); }
// Found inside descriptions ("report"), at the start of none.
void BM_SuggestionsNoPrefix(benchmark::State& state) { suggestions(state, "port"); }
// Found nowhere.
void BM_SuggestionsAbsent(benchmark::State& state) { suggestions(state, "zzz"); }

// The statement alone, as every keystroke ran it before the index.
void BM_SuggestionStatement(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  static const char* const texts[] = {"rev", "r", "e", "port", "zzz"};
  const char* typed = texts[state.range(1)];
  for (auto _ : state) {
    auto rows = query_suggestions(tracker.connection, typed);
    benchmark::DoNotOptimize(rows);
  }
  state.SetLabel(typed);
}

// The first keystroke of a session: the index is built from the table.
// Its memory: the growth of the heap in use while it is built.
void BM_SuggestionIndexBuild(benchmark::State& state) {
  WorkCopy copy(program_db(state.range(0)), "index");
  double grown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tracker = open_tracker(copy.path);
    const size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    auto list = load_suggestions(*tracker, "r", std::nullopt);
    benchmark::DoNotOptimize(list);
    state.PauseTiming();
    grown = static_cast<double>(mallinfo2().uordblks - before) / (1024 * 1024);
    tracker.reset();
    state.ResumeTiming();
  }
  state.counters["heap_mib"] = grown;
}

// The keystroke after the latest entry of a description used many times was
// deleted: the index looks its new latest entry up in the table.
void BM_SuggestionsAfterDeletingALatest(benchmark::State& state) {
  WorkCopy copy(program_db(state.range(0)), "delete");
  auto tracker = open_tracker(copy.path);
  (void)load_suggestions(*tracker, "r", std::nullopt);
  for (auto _ : state) {
    state.PauseTiming();
    if (!tracker->add_entry("Review report", std::nullopt, kNow - 600, kNow - 300))
      state.SkipWithError("add failed");
    (void)load_suggestions(*tracker, "r", std::nullopt);
    if (!tracker->delete_entry(tracker->connection.getLastInsertRowid()))
      state.SkipWithError("delete failed");
    state.ResumeTiming();
    auto list = load_suggestions(*tracker, "r", std::nullopt);
    benchmark::DoNotOptimize(list);
  }
}

// Opening and the first reload, as start-up runs them (the overlap query
// learns the lengths of closed entries here).
void BM_OpenAndFirstReload(benchmark::State& state) {
  WorkCopy copy(program_db(state.range(0)), "open");
  for (auto _ : state) {
    auto tracker = open_tracker(copy.path);
    benchmark::DoNotOptimize(tracker->recent_entries);
    state.PauseTiming();
    tracker.reset();
    state.ResumeTiming();
  }
}

void BM_EntriesOverlappingWeek(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  const auto [from, to] = last_full_week_range();
  size_t found = 0;
  for (auto _ : state) {
    auto entries = entries_overlapping(tracker, from, to);
    if (!entries) state.SkipWithError("query failed");
    found = entries->size();
  }
  state.counters["entries"] = static_cast<double>(found);
}

// The plain statement over the same week, for comparison.
void BM_EntriesOverlappingWeekPlain(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  const auto [from, to] = last_full_week_range();
  for (auto _ : state) {
    auto entries = entries_overlapping(tracker.connection, from, to);
    if (!entries) state.SkipWithError("query failed");
    benchmark::DoNotOptimize(entries);
  }
}

// The Reports page's week: its entries, then the report over them.
void BM_WeekReport(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  const LocalDate week = last_full_week();
  const auto [from, to] = last_full_week_range();
  for (auto _ : state) {
    auto entries = entries_overlapping(tracker, from, to);
    if (!entries) state.SkipWithError("query failed");
    auto report = week_report(tracker, *entries, week, kNow);
    benchmark::DoNotOptimize(report);
  }
}

// The report alone, over the week's entries loaded once.
void BM_WeekReportOnly(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  const date::time_zone* zone = date::locate_zone(kZone);
  const LocalDate week = last_full_week();
  auto entries = entries_overlapping(tracker, day_start_timestamp(week, zone),
                                     day_start_timestamp(*add_days(week, 7), zone));
  if (!entries) std::abort();
  for (auto _ : state) {
    auto report = week_report(tracker, *entries, week, kNow);
    benchmark::DoNotOptimize(report);
  }
}

// The tracked time of every task, as the Projects page asks for it after a
// change of the Tracker: from the running totals, which read back the rows
// written since the last answer (none here).
void BM_TaskTotals(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  (void)task_totals(tracker, kNow);  // filled on first use
  size_t rows = 0;
  for (auto _ : state) {
    auto totals = task_totals(tracker, kNow);
    if (!totals) state.SkipWithError("totals failed");
    rows = totals->size();
  }
  if (!tracker.task_totals_cache().last_answered()) state.SkipWithError("statement answered");
  state.counters["rows"] = static_cast<double>(rows);
}

// The grouped statement alone, as every change ran it before.
void BM_TaskTotalsPlain(benchmark::State& state) {
  Tracker& tracker = shared_tracker(state.range(0));
  for (auto _ : state) {
    auto totals = task_totals(tracker.connection, kNow);
    if (!totals) state.SkipWithError("totals failed");
    benchmark::DoNotOptimize(totals);
  }
}

// The first answer of a session: the totals are filled by one scan.
void BM_TaskTotalsFirstUse(benchmark::State& state) {
  WorkCopy copy(program_db(state.range(0)), "totals");
  for (auto _ : state) {
    state.PauseTiming();
    auto tracker = open_tracker(copy.path);
    state.ResumeTiming();
    auto totals = task_totals(*tracker, kNow);
    benchmark::DoNotOptimize(totals);
    state.PauseTiming();
    tracker.reset();
    state.ResumeTiming();
  }
}

// The answer after the timer started (untimed): the two rows it wrote are
// read back.
void BM_TaskTotalsAfterStart(benchmark::State& state) {
  WorkCopy copy(program_db(state.range(0)), "totals-start");
  auto tracker = open_tracker(copy.path);
  const int64_t task = tracker->tasks.front().id;
  (void)task_totals(*tracker, kNow);
  for (auto _ : state) {
    state.PauseTiming();
    if (!tracker->start_entry("Benchmark run", task)) state.SkipWithError("start failed");
    state.ResumeTiming();
    auto totals = task_totals(*tracker, kNow);
    benchmark::DoNotOptimize(totals);
  }
  if (!tracker->task_totals_cache().last_answered()) state.SkipWithError("statement answered");
}

// For comparison only: statements run as given, rows counted.
void plain_scan(benchmark::State& state, const std::string& sql) {
  Tracker& tracker = shared_tracker(state.range(0));
  for (auto _ : state) {
    SQLite::Statement s(tracker.connection, sql);
    int64_t rows = 0;
    while (s.executeStep()) ++rows;
    benchmark::DoNotOptimize(rows);
  }
}
// The search statement as the planner picks it by itself: a walk down the
// start index that stops after 200 matches.
std::string index_walk_search(const char* text) {
  return std::string(
             "SELECT id, description, task_id, start_ts, end_ts FROM entry WHERE description "
             "LIKE '%") +
         text + "%' ESCAPE '\\' ORDER BY start_ts DESC, id DESC LIMIT 200";
}
void BM_IndexWalkSearchCommon(benchmark::State& state) {
  plain_scan(state, index_walk_search("review"));
}
void BM_IndexWalkSearchAbsent(benchmark::State& state) {
  plain_scan(state, index_walk_search("no such words here"));
}
// The recent entries of a reload, kept off the start index.
void BM_PlainScanRecentEntries(benchmark::State& state) {
  const date::time_zone* zone = date::locate_zone(kZone);
  const int64_t from = day_start_timestamp(*add_days(today_local(kNow, zone), -14), zone);
  plain_scan(state,
             "SELECT id, description, task_id, start_ts, end_ts FROM entry NOT INDEXED WHERE "
             "start_ts < 9223372036854775807 AND (end_ts IS NULL OR end_ts > " +
                 std::to_string(from) + " OR (end_ts = start_ts AND start_ts >= " +
                 std::to_string(from) + ")) ORDER BY start_ts DESC, id DESC");
}

// Imports `source` into a copy of the empty database, once per run; `counted`
// is the number the summary's `field` must reach.
void time_import(benchmark::State& state, const fs::path& source, uint64_t ImportSummary::*field,
                 uint64_t counted) {
  const fs::path empty = program_db(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = std::make_unique<WorkCopy>(empty, "import");
    auto tracker = open_tracker(copy->path);
    state.ResumeTiming();
    auto summary = tracker->import_tracker_database(source);
    state.PauseTiming();
    if (!summary || (*summary).*field != counted) state.SkipWithError("import failed");
    tracker.reset();
    copy.reset();
    state.ResumeTiming();
  }
}

// A source of 100,000 or 1,000,000 ordinary entries into a new, empty database.
void BM_Import(benchmark::State& state) {
  time_import(state, source_db(state.range(0)), &ImportSummary::entries,
              static_cast<uint64_t>(state.range(0)));
}

// A previous tracker's database of one project with `tasks` tasks, every
// other one without a colour, generated once.
fs::path one_project_source(int64_t tasks) {
  return generated(versioned("tracker-one-project", tasks), [&](const fs::path& tmp) {
    SQLite::Database s(tmp.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    s.exec(
        "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
        "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT NOT "
        "NULL, color INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id "
        "INTEGER, start_ts INTEGER NOT NULL, end_ts INTEGER);"
        "INSERT INTO projects VALUES (1, 'Client Alpha');"
        "BEGIN");
    SQLite::Statement ins(s, "INSERT INTO tasks (project_id, name, color) VALUES (1, ?1, ?2)");
    for (int64_t i = 0; i < tasks; ++i) {
      ins.reset();
      ins.bind(1, "Ticket " + std::to_string(i));
      ins.bind(2, static_cast<int64_t>(i % 2 == 0 ? 0 : 0x336699));
      ins.exec();
    }
    s.exec("COMMIT");
  });
}

// Many tasks into one project of an empty database: each new task goes after
// the project's last one.
void BM_ImportTasksIntoOneProject(benchmark::State& state) {
  time_import(state, one_project_source(state.range(0)), &ImportSummary::tasks,
              static_cast<uint64_t>(state.range(0)));
}

// A previous tracker's database whose `entries` entries all start at one
// instant, each with a description of its own, generated once: none is a
// duplicate of another, and each is compared with all the others.
fs::path one_start_source(int64_t entries) {
  return generated(versioned("tracker-one-start", entries), [&](const fs::path& tmp) {
    SQLite::Database s(tmp.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    s.exec(
        "CREATE TABLE projects (id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
        "CREATE TABLE tasks (id INTEGER PRIMARY KEY, project_id INTEGER NOT NULL, name TEXT NOT "
        "NULL);"
        "CREATE TABLE entries (id INTEGER PRIMARY KEY, description TEXT NOT NULL, task_id "
        "INTEGER, start_ts INTEGER NOT NULL, end_ts INTEGER);"
        "BEGIN");
    SQLite::Statement ins(s,
                          "INSERT INTO entries (description, start_ts, end_ts) VALUES (?1, ?2, "
                          "?2 + 3600)");
    for (int64_t i = 0; i < entries; ++i) {
      ins.reset();
      ins.bind(1, "Entry " + std::to_string(i));
      ins.bind(2, kNow - kDay);
      ins.exec();
    }
    s.exec("COMMIT");
  });
}

// Entries that share one start into an empty database.
void BM_ImportOneStart(benchmark::State& state) {
  time_import(state, one_start_source(state.range(0)), &ImportSummary::entries,
              static_cast<uint64_t>(state.range(0)));
}

constexpr int64_t kSmall = 100000;
constexpr int64_t kLarge = 1000000;

}  // namespace

BENCHMARK(BM_Reload)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartEntry)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchCommon)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAbsent)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Suggestions)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestionsFirstLetterR)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestionsFirstLetterE)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestionsNoPrefix)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestionsAbsent)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestionStatement)
    ->ArgsProduct({{kSmall, kLarge}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestionIndexBuild)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestionsAfterDeletingALatest)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndFirstReload)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntriesOverlappingWeek)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntriesOverlappingWeekPlain)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeekReport)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeekReportOnly)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaskTotals)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaskTotalsPlain)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskTotalsFirstUse)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskTotalsAfterStart)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexWalkSearchCommon)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexWalkSearchAbsent)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScanRecentEntries)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportOneStart)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ImportTasksIntoOneProject)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();

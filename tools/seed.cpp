// tolva-seed: writes demo data into a tolva database so that the pages have
// something real to show. Not part of the application.
//
//   tolva-seed --db FILE [--entries N] [--now UNIX_SECONDS]
//
// Two weeks of work-day entries ending with one running entry, plus older
// history until N entries exist in total (default: only the fortnight).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "clock/clock.h"
#include "store/database.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"

namespace {

using namespace tolva;

// One task to create under its project: the colour goes to add_task as written, and the
// descriptions are what its entries may carry; an empty string gives entries with an empty
// description.
struct TaskSpec {
  const char* name;
  uint32_t color;
  std::vector<const char*> descriptions;
};
struct ProjectSpec {
  const char* name;
  std::vector<TaskSpec> tasks;
};

// Created in this order, and picks keeps the same order, so picks[2][0] is the Reading task with
// "Papers on scheduling", which the Saturday sessions use.
const std::vector<ProjectSpec> kProjects = {
    {"Acme Website",
     {{"Design", 0x6366f1, {"Landing page layout", "Pricing table", "Icon review"}},
      {"Frontend", 0x0ea5e9, {"Checkout form", "Fix navigation on mobile", "Dark mode styles"}},
      {"Meetings", 0xf59e0b, {"Weekly sync with Acme", "Planning", ""}}}},
    {"Mobile App",
     {{"API", 0x10b981, {"Sync endpoint", "Auth tokens", "Rate limits"}},
      {"Testing", 0xef4444, {"Review pull requests", "Regression run", "Crash report triage"}},
      {"Release", 0x8b5cf6, {"Release notes 2.4", "Store screenshots"}}}},
    {"Research & Writing",
     {{"Reading", 0x14b8a6, {"Papers on scheduling", "Notes: time boxing"}},
      {"Drafts", 0xec4899, {"Blog post: focus & flow", "Outline for the talk"}}}},
    {"Internal",
     {{"Admin", 0x64748b, {"Invoices", "Email", "Expenses"}},
      {"Hiring", 0x84cc16, {"Interview: frontend role", "Review applications"}}}},
};

// A small deterministic generator so every run seeds the same data.
struct Lcg {
  // A fixed starting state, so runs with the same --now and time zone write the same entries.
  uint64_t state = 0x9e3779b97f4a7c15ull;
  // One linear congruential step, wrapping modulo 2^64; shifting by 33 returns the top 31 bits.
  uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  // Both ends are included: range(15, 50) is 15 plus next() % 36.
  int range(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
  }
};

// One pick per description, so within a project a task with three descriptions is drawn more often
// than one with two.
struct Pick {
  int64_t task_id;
  const char* description;
};

// The whole text must be a decimal integer: "", "12x" and out-of-range values give nullopt.
std::optional<int64_t> parse_i64(std::string_view s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

int usage() {
  std::fprintf(stderr, "usage: tolva-seed --db FILE [--entries N] [--now UNIX_SECONDS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string db_path;
  int64_t total_entries = 0;
  int64_t now = now_timestamp();
  // Options come as flag and value; a flag without a value, or an unknown flag, ends in usage.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (i + 1 >= argc) return usage();
    std::string_view v = argv[++i];
    if (a == "--db") {
      db_path = std::string(v);
    } else if (a == "--entries") {
      auto n = parse_i64(v);
      // Zero is allowed and means only the fortnight is written.
      if (!n || *n < 0) return usage();
      total_entries = *n;
    } else if (a == "--now") {
      auto n = parse_i64(v);
      if (!n) return usage();
      now = *n;
    } else {
      return usage();
    }
  }
  if (db_path.empty()) return usage();

  auto opened = open_database(db_path);
  if (!opened) {
    std::fprintf(stderr, "cannot open %s: %s\n", db_path.c_str(), opened.error().text.c_str());
    return 1;
  }
  auto settings = load_settings(*opened);
  if (!settings) return 1;
  TrackerClock clock;
  // The Tracker's clock reads the fixed or current now, so today and the running entry match what
  // --now says.
  clock.now = [&now] { return now; };
  Tracker tracker(std::move(opened).value(), *settings, clock);
  if (!tracker.reload()) return 1;

  // Projects and tasks through the Tracker, so names follow its rules.
  std::vector<std::vector<Pick>> picks;  // per project
  for (const ProjectSpec& p : kProjects) {
    // Any failure here exits before the transaction; projects and tasks added so far stay in the
    // database.
    auto project = tracker.add_project(p.name);
    if (!project) {
      std::fprintf(stderr, "project %s: %s\n", p.name, fmt_store_error(project.error()).c_str());
      return 1;
    }
    std::vector<Pick> project_picks;
    for (const TaskSpec& t : p.tasks) {
      auto task = tracker.add_task(*project, t.name, t.color);
      if (!task) {
        std::fprintf(stderr, "task %s: %s\n", t.name, fmt_store_error(task.error()).c_str());
        return 1;
      }
      for (const char* d : t.descriptions) project_picks.push_back({*task, d});
    }
    picks.push_back(std::move(project_picks));
  }

  Lcg rng;
  const Zone zone = local_zone();
  const LocalDate today = today_local(now, zone);
  int64_t written = 0;

  // Entries go in straight through the connection in one transaction; if an insert throws, the
  // uncommitted transaction is rolled back and no entries are kept.
  SQLite::Database& db = tracker.connection;
  SQLite::Transaction tx(db);
  SQLite::Statement insert(db,
                           "INSERT INTO entry (description, task_id, start_ts, end_ts) "
                           "VALUES (?1, ?2, ?3, ?4)");
  // A running entry gets NULL as its end; reset lets the one prepared statement be bound again for
  // the next row.
  auto add = [&](const Pick& pick, int64_t start, std::optional<int64_t> end) {
    insert.bind(1, pick.description);
    insert.bind(2, pick.task_id);
    insert.bind(3, start);
    if (end)
      insert.bind(4, *end);
    else
      insert.bind(4);
    insert.exec();
    insert.reset();
    ++written;
  };

  // One work day: entries from about 08:30 with short gaps and a lunch break;
  // on today, up to now, the last one left running.
  auto seed_day = [&](LocalDate day, bool is_today) {
    const int64_t day_start = day_start_timestamp(day, zone);
    // The day starts between 08:15 and 08:50, e.g. range 30 gives 08:30.
    int64_t t = day_start + 8 * 3600 + rng.range(15, 50) * 60;
    int64_t end_of_day = day_start + 17 * 3600 + rng.range(0, 60) * 60;
    if (is_today) {
      // Today's session ends with the running entry, whatever the hour.
      t = std::max(day_start + 60, std::min(t, now - 4 * 3600));
      // Past now, so today's loop ends only through the running entry below.
      end_of_day = now + 24 * 3600;
    }
    bool lunch = false;
    int project = rng.range(0, static_cast<int>(picks.size()) - 1);
    while (t < end_of_day) {
      if (rng.range(0, 3) == 0) project = rng.range(0, static_cast<int>(picks.size()) - 1);
      const auto& list = picks[project];
      const Pick& pick = list[rng.next() % list.size()];
      int64_t length = rng.range(20, 110) * 60 + rng.range(0, 59);
      // An entry that would reach the last minute before now is left running and ends the day.
      if (is_today && t + length >= now - 60) {
        add(pick, t, std::nullopt);
        return;
      }
      add(pick, t, t + length);
      t += length;
      // Mostly a short pause (closed as a transition), sometimes a real break.
      t += rng.range(0, 4) == 0 ? rng.range(5, 15) * 60 : rng.range(0, 50);
      // The first time the clock passes noon, one lunch break of 35 to 55 minutes, once per day.
      if (!lunch && t > day_start + 12 * 3600) {
        t += rng.range(35, 55) * 60;
        lunch = true;
      }
    }
  };

  // Oldest day first; today (offset 0) is seeded even on a weekend, always ending with the running
  // entry.
  for (int offset = 13; offset >= 0; --offset) {
    auto day = add_days(today, -offset);
    if (!day) continue;
    const uint8_t weekday = weekday_number(*day);
    if (weekday >= 5 && offset != 0) {
      // A short Saturday session now and then.
      if (weekday == 5 && offset % 2 == 1) {
        const int64_t s = day_start_timestamp(*day, zone) + 10 * 3600;
        // A session from 10:00 to 11:15 on odd offsets that fall on weekday 5.
        add(picks[2][0], s, s + 75 * 60);
      }
      continue;
    }
    seed_day(*day, offset == 0);
  }

  // Older history until the requested total.
  for (int offset = 14; written < total_entries; ++offset) {
    auto day = add_days(today, -offset);
    if (!day) break;
    if (weekday_number(*day) >= 5) continue;
    const int64_t day_start = day_start_timestamp(*day, zone);
    int64_t t = day_start + 8 * 3600 + rng.range(0, 60) * 60;
    // Up to twelve back-to-back entries of 10 to 50 minutes, gaps under two minutes, with the
    // project drawn uniformly.
    for (int n = 0; n < 12 && written < total_entries; ++n) {
      const auto& list = picks[rng.next() % picks.size()];
      const Pick& pick = list[rng.next() % list.size()];
      const int64_t length = rng.range(10, 50) * 60;
      add(pick, t, t + length);
      t += length + rng.range(0, 120);
    }
  }
  // The printed count includes the fortnight, so it can exceed --entries.
  tx.commit();
  std::printf("seeded %lld entries into %s\n", static_cast<long long>(written), db_path.c_str());
  return 0;
}

// The Tracker's suggestion index against the suggestion statement, row for
// row and in order, on a generated history: groups that differ only in the
// case of A-Z, letters outside A-Z, LIKE's special characters, NUL bytes,
// empty descriptions, many groups whose latest entries start in the same
// second, for first letters, whole words, texts no description starts with
// and texts found nowhere, before and after every kind of write.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "equivalence_support.h"
#include "store/rows.h"
#include "support/tracker_fixture.h"
#include "tracker/import.h"
#include "tracker/search.h"
#include "util/text.h"

namespace tolva::test {
namespace {

// Late in 2026, after both of its daylight-saving changes, so the year of
// entries before now holds them.
constexpr int64_t kLateNow = 1797325200;  // Tuesday 2026-12-15 10:00 in Berlin

using namespace std::string_literals;

constexpr int64_t kDay = 86400;

// The statement the index must agree with.
constexpr const char* kReference =
    "SELECT description, task_id FROM (\n"
    "  SELECT description, task_id, start_ts,\n"
    "  ROW_NUMBER() OVER (PARTITION BY lower(description) ORDER BY start_ts DESC, id DESC) AS "
    "latest\n"
    "  FROM entry WHERE description <> '' AND description LIKE ?1 ESCAPE '\\'\n"
    "  ) WHERE latest = 1\n"
    "  ORDER BY description LIKE ?2 ESCAPE '\\' DESC, start_ts DESC\n"
    "  LIMIT ?3";

const std::vector<std::string>& words() {
  static const std::vector<std::string> w = {"Review",
                                             "review",
                                             "REVIEW",
                                             "Refactor",
                                             "report",
                                             "Report #12",
                                             "Prepare",
                                             "prepare report",
                                             "Email",
                                             "email",
                                             "e",
                                             "E",
                                             "Deploy",
                                             "\u00c4rger",
                                             "\u00e4rger",
                                             "\u00dcber",
                                             "\u00fcber",
                                             "50% done",
                                             "50 done",
                                             "a_b",
                                             "axb",
                                             "back\\slash",
                                             "C:\\path",
                                             "na\u00efve",
                                             "NA\u00cfVE",
                                             "port",
                                             "Export",
                                             "x",
                                             " padded ",
                                             "tab\tin",
                                             "emoji \U0001F600",
                                             "\u65e5\u672c\u8a9e",
                                             "rev\0iew"s,
                                             "Rev\0X"s,
                                             "ab\0cd"s,
                                             "\0lead"s};
  return w;
}

std::vector<std::string> inputs() {
  std::vector<std::string> in = {
      "r",          "e",          "R",    "E",     "p",          "\u00e4", "\u00c4",
      "\u00fc",     "x",          "rev",  "Rev",   "review",     "REVIEW", "report",
      "rep",        "eview",      "port", "xport", "#1",         "#12",    "done",
      "zzz",        "qq",         "%",    "_",     "\\",         "50%",    "a_b",
      "50",         "iew",        "lead", "cd",    "\U0001F600", "\u65e5", "na\u00efve",
      "NA\u00efVE", "Report #12", "e #3", "in",    "padded",     "C:\\",   std::string(2000, 'r')};
  for (const std::string& w : words())
    if (!w.empty() && w.find('\0') == std::string::npos) in.push_back(w);
  return in;
}

class SuggestionEquivalence : public TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    now = kLateNow;
    ASSERT_TRUE(tracker->reload().ok());
    const int64_t p = project("P");
    for (const char* name : {"A", "B", "C"}) task_ids.push_back(task(p, name));
  }

  void insert(int64_t id, const std::string& description, std::optional<int64_t> task_id,
              int64_t start) {
    SQLite::Statement s(db(),
                        "INSERT INTO entry (id, description, task_id, start_ts, end_ts) VALUES "
                        "(?1, ?2, ?3, ?4, ?4 + 600)");
    bind_all(s, id, description, task_id, start);
    s.exec();
  }

  // Ids in no particular order of time, a fifth of the starts on a few
  // shared instants.
  void generate(int rows = 2500) {
    std::mt19937_64 rng(11);
    std::vector<int64_t> ids(rows * 2);
    std::iota(ids.begin(), ids.end(), 1);
    std::shuffle(ids.begin(), ids.end(), rng);
    std::uniform_int_distribution<size_t> word(0, words().size() - 1);
    std::uniform_int_distribution<int> ticket(-20, 30), task(-1, 2), tie(0, 4), shared(0, 19);
    std::uniform_int_distribution<int64_t> when(kLateNow - 400 * kDay, kLateNow - 60);
    sql("BEGIN");
    for (int i = 0; i < rows; ++i) {
      std::string d = words()[word(rng)];
      if (const int t = ticket(rng); t >= 0) d += " #" + std::to_string(t);
      if (i % 25 == 0) d.clear();
      const int k = task(rng);
      const int64_t start = tie(rng) == 0 ? kLateNow - 30 * kDay - shared(rng) * 3600 : when(rng);
      insert(ids[i], d, k < 0 ? std::nullopt : std::optional<int64_t>(task_ids[k]), start);
    }
    sql("COMMIT");
    next_id = rows * 2 + 1;
  }

  Result<std::vector<Suggestion>, StoreError> reference(const std::string& typed) {
    const std::string escaped = escape_like(typed);
    return query<Suggestion>(db(), kReference, map_suggestion_row, "%" + escaped + "%",
                             escaped + "%", kSuggestionLimit);
  }

  // Every input: the same rows or the same error; answered by the index
  // unless `by_index` is false.
  void expect_same_for_all(bool by_index = true) {
    for (const std::string& typed : inputs()) {
      SCOPED_TRACE(typed.substr(0, 20));
      auto fast = query_suggestions(*tracker, typed);
      const bool answered = tracker->suggestion_index().last_answered();
      auto expected = reference(typed);
      ASSERT_EQ(fast.ok(), expected.ok());
      if (fast.ok()) {
        ASSERT_EQ(*fast, *expected);
      } else {
        ASSERT_EQ(fast.error(), expected.error());
      }
      if (typed.size() <= 1000) {
        ASSERT_EQ(answered, by_index);
      } else {
        ASSERT_FALSE(answered);  // longer texts go to the statement
      }
    }
  }

  int64_t latest_of(const std::string& lowered) {
    SQLite::Statement s(db(),
                        "SELECT id FROM entry WHERE lower(description) = ?1 ORDER BY start_ts "
                        "DESC, id DESC LIMIT 1");
    s.bind(1, lowered);
    return s.executeStep() ? s.getColumn(0).getInt64() : -1;
  }
  int64_t members_of(const std::string& lowered) {
    SQLite::Statement s(db(), "SELECT COUNT(*) FROM entry WHERE lower(description) = ?1");
    s.bind(1, lowered);
    s.executeStep();
    return s.getColumn(0).getInt64();
  }
  Entry entry(int64_t id) { return stored_entry(db(), id); }

  std::vector<int64_t> task_ids;
  int64_t next_id = 1;
};

TEST_F(SuggestionEquivalence, GeneratedHistory) {
  generate();
  expect_same_for_all();
  EXPECT_TRUE(tracker->suggestion_index().built());
  // Any input at all, here the first letters of some descriptions, agrees too.
  for (const std::string& w : words()) {
    for (size_t n = 1; n <= std::min<size_t>(3, w.size()); ++n) {
      const std::string typed = w.substr(0, n);
      if (typed.find('\0') != std::string::npos || trim_whitespace(typed) != typed) continue;
      auto fast = query_suggestions(*tracker, typed);
      ASSERT_TRUE(fast.ok());
      EXPECT_EQ(*fast, *reference(typed)) << typed;
    }
  }
}

TEST_F(SuggestionEquivalence, EveryWriteOfTheTrackerKeepsItExact) {
  generate();
  expect_same_for_all();

  // A new latest entry for a group, in another case, and a new group.
  ASSERT_TRUE(tracker->add_entry("REVIEW #3", task_ids[1], kLateNow - 20, kLateNow - 10).ok());
  ASSERT_TRUE(
      tracker->add_entry("Zebra crossing", std::nullopt, kLateNow - 5000, kLateNow - 4000).ok());
  expect_same_for_all();

  // The latest entry of a group with other members moves a year back; the
  // latest of another changes its text to a third group's; one changes case.
  const int64_t moved = latest_of("review");
  ASSERT_GT(members_of("review"), 2);
  Entry e = entry(moved);
  e.start_ts -= 365 * kDay;
  e.end_ts = e.start_ts + 60;
  ASSERT_TRUE(tracker->update_entry(e).ok());
  expect_same_for_all();
  Entry f = entry(latest_of("email"));
  f.description = "Deploy";
  ASSERT_TRUE(tracker->update_entry(f).ok());
  expect_same_for_all();
  Entry g = entry(latest_of("deploy"));
  g.description = "DEPLOY";
  ASSERT_TRUE(tracker->update_entry(g).ok());
  expect_same_for_all();

  // The latest of a group with other members goes, and a group's only entry.
  ASSERT_TRUE(tracker->delete_entry(latest_of("refactor")).ok());
  ASSERT_TRUE(tracker->delete_entry(latest_of("zebra crossing")).ok());
  expect_same_for_all();

  // The timer.
  ASSERT_TRUE(tracker->start_entry("Review", task_ids[2]).ok());
  expect_same_for_all();
  now += 600;
  ASSERT_TRUE(tracker->start_entry("prepare report", std::nullopt).ok());
  now += 600;
  ASSERT_TRUE(tracker->stop_entry().ok());
  expect_same_for_all();

  // An import of new groups and new latest entries of old ones.
  const std::filesystem::path source = dir / "tracker.db";
  write_import_source(source, "('Imported review', " + std::to_string(kLateNow - 300) + ", " +
                                  std::to_string(kLateNow - 200) + "), ('EMAIL', " +
                                  std::to_string(kLateNow - 100) + ", " +
                                  std::to_string(kLateNow - 50) + ")");
  ASSERT_TRUE(tracker->import_tracker_database(source).ok());
  expect_same_for_all();
}

TEST_F(SuggestionEquivalence, StatementsOfOtherCodeAndOtherConnections) {
  generate();
  expect_same_for_all();
  sql("UPDATE entry SET description = lower(description) WHERE id % 3 = 0");
  expect_same_for_all();
  sql("UPDATE entry SET description = '' WHERE description LIKE 'e%'");
  sql("DELETE FROM entry WHERE id % 7 = 0");
  sql("INSERT INTO entry (description, start_ts, end_ts) VALUES ('Review', " +
      std::to_string(kLateNow - 30 * kDay - 3600) + ", " + std::to_string(kLateNow) + ")");
  expect_same_for_all();
  {
    SQLite::Database other(db_path.string(), SQLite::OPEN_READWRITE);
    other.exec("UPDATE entry SET description = 'Other connection' WHERE id % 5 = 1");
    other.exec("INSERT INTO entry (description, start_ts, end_ts) VALUES ('report', " +
               std::to_string(kLateNow - 10) + ", " + std::to_string(kLateNow) + ")");
  }
  expect_same_for_all();
  // More changes than are looked at one by one: the index is built again.
  for (int i = 0; i < 5; ++i) sql("UPDATE entry SET start_ts = start_ts - 1");
  expect_same_for_all();
}

TEST_F(SuggestionEquivalence, ManyGroupsComingAndGoing) {
  generate(500);
  expect_same_for_all();
  // Thousands of long distinct texts, then most of them removed again.
  sql("BEGIN");
  for (int i = 0; i < 4000; ++i)
    insert(next_id++, "Review a long description number " + std::to_string(i) + " of many",
           std::nullopt, kLateNow - (i % 50) * kDay);
  sql("COMMIT");
  expect_same_for_all();
  for (int64_t from = next_id - 4000; from < next_id; from += 800) {
    sql("DELETE FROM entry WHERE id >= " + std::to_string(from) + " AND id < " +
        std::to_string(from + 400));
    expect_same_for_all();
    EXPECT_EQ(
        static_cast<int64_t>(tracker->suggestion_index().groups()),
        scalar("SELECT COUNT(DISTINCT lower(description)) FROM entry WHERE description <> ''"));
  }
  // Newer entries of the groups that are left, and of every text again: each
  // must find its group, not start a second one.
  sql("BEGIN");
  for (int i = 0; i < 4000; i += 3)
    insert(next_id++, "REVIEW a long description number " + std::to_string(i) + " of many",
           std::nullopt, kLateNow - 30 - i);
  sql("COMMIT");
  expect_same_for_all();
  EXPECT_EQ(static_cast<int64_t>(tracker->suggestion_index().groups()),
            scalar("SELECT COUNT(DISTINCT lower(description)) FROM entry WHERE description <> ''"));
}

// In one batch of changes, the latest entry of "review" goes and the latest
// of "report" is renamed so that it becomes the latest of "review": the row
// leaves one group's lead and takes another's.
TEST_F(SuggestionEquivalence, ARowThatLeadsTwoGroupsInOneBatch) {
  insert(1, "review", std::nullopt, kLateNow - 5 * kDay);
  insert(3, "review", std::nullopt, kLateNow - 3 * kDay);
  insert(5, "report", std::nullopt, kLateNow - 1 * kDay);
  insert(6, "report", std::nullopt, kLateNow - 2 * kDay);
  {
    SCOPED_TRACE("before");
    expect_same_for_all();
  }
  sql("DELETE FROM entry WHERE id = 3");
  sql("UPDATE entry SET description = 'review' WHERE id = 5");
  expect_same_for_all();
  sql("DELETE FROM entry WHERE id = 1");
  expect_same_for_all();
  EXPECT_EQ(static_cast<int64_t>(tracker->suggestion_index().groups()), 2);
}

TEST_F(SuggestionEquivalence, ARolledBackChangeLeavesItExact) {
  generate();
  expect_same_for_all();
  sql("BEGIN");
  sql("UPDATE entry SET description = 'Rolled back' WHERE id % 2 = 0");
  expect_same_for_all(false);  // inside a transaction the statement answers
  sql("ROLLBACK");
  expect_same_for_all();
}

TEST_F(SuggestionEquivalence, RowsTheIndexCannotModelLeaveItToTheStatement) {
  generate();
  expect_same_for_all();
  for (const char* odd : {"X'526576696577'", "CAST(X'5265C3' AS TEXT)"}) {
    SCOPED_TRACE(odd);
    sql(std::string("INSERT INTO entry (id, description, start_ts, end_ts) VALUES (99999, ") + odd +
        ", " + std::to_string(kLateNow - 100) + ", " + std::to_string(kLateNow - 50) + ")");
    expect_same_for_all(false);
    sql("DELETE FROM entry WHERE id = 99999");
    expect_same_for_all();
  }
  sql("INSERT INTO entry (id, description, start_ts, end_ts) VALUES (99999, 'Review', 1.5, 2)");
  expect_same_for_all(false);
  sql("DELETE FROM entry WHERE id = 99999");
  expect_same_for_all();
  // A task id that does not read: the statement fails on that row, and so
  // does the index.
  sql("PRAGMA foreign_keys = 0");
  sql("INSERT INTO entry (id, description, task_id, start_ts, end_ts) VALUES (99999, 'Review', "
      "'x', " +
      std::to_string(kLateNow - 100) + ", " + std::to_string(kLateNow - 50) + ")");
  auto fast = query_suggestions(*tracker, "rev");
  ASSERT_FALSE(fast.ok());
  EXPECT_EQ(fast.error(), reference("rev").error());
}

}  // namespace
}  // namespace tolva::test

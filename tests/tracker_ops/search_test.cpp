/*
 * Tests search and suggestion reads through the Tracker against entries written straight into the
 * table. Each entry from add starts one minute after the one before and lasts 30 seconds, so
 * insertion order is also start order, and newest first is insertion order reversed. The found and
 * suggested helpers reduce results to descriptions so each case compares a plain list. The cases
 * cover escaping of LIKE wildcards, case rules, the cap on results with the running entry
 * included, ties on start, and which repeated descriptions are offered as suggestions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/tracker_fixture.h"
#include "tracker/search.h"

namespace tolva::test {
namespace {

class SearchTest : public TrackerFixture {
 protected:
  // Adds ended entries one minute apart, oldest first.
  void entries(std::initializer_list<std::string> descriptions) {
    for (const std::string& d : descriptions) add(d, std::nullopt);
  }
  // Binding the start once as ?3 gives every entry an end exactly 30 seconds after its start.
  void add(const std::string& description, std::optional<int64_t> task_id) {
    // Written directly so descriptions keep their blanks.
    SQLite::Statement s(db(),
                        "INSERT INTO entry (description, task_id, start_ts, end_ts) "
                        "VALUES (?1, ?2, ?3, ?3 + 30)");
    s.bind(1, description);
    if (task_id)
      s.bind(2, *task_id);
    else
      s.bind(2);
    s.bind(3, next_start);
    s.exec();
    // Stepping 60 seconds, more than an entry's 30, keeps each start distinct and each entry ended
    // before the next begins.
    next_start += 60;
  }
  std::vector<std::string> found(std::string_view text) {
    std::vector<std::string> out;
    for (const Entry& e : search_entries(*tracker, text)) out.push_back(e.description);
    return out;
  }
  std::vector<std::string> suggested(std::string_view typed,
                                     std::optional<int64_t> selected = std::nullopt) {
    std::vector<std::string> out;
    for (const Suggestion& s : load_suggestions(*tracker, typed, selected))
      out.push_back(s.description);
    return out;
  }
  // Starting a day before kNow keeps the few hundred added entries before now, so a running entry
  // started later is the newest.
  int64_t next_start = kNow - 86400;
};

using V = std::vector<std::string>;

// Backslashes are escaped before % and _, so the escapes added for wildcards are not doubled. For
// example, backslash then % becomes three backslashes then %.
TEST(EscapeLike, EscapesBackslashFirstThenWildcards) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"}, {"50%", "50\\%"},       {"a_b", "a\\_b"}, {"c:\\dir", "c:\\\\dir"},
      {"\\%", "\\\\\\%"}, {"%_\\", "\\%\\_\\\\"}, {"", ""},
  };
  for (auto [in, out] : cases) EXPECT_EQ(escape_like(in), out) << in;
}

TEST_F(SearchTest, TypedCharactersMatchOnlyThemselves) {
  entries({"50% done", "500 lines", "a_b test", "axb test", "path c:\\tmp", "path c:tmp", "Report",
           "REPORT draft", "Ärger", "ärger"});
  const std::pair<const char*, V> cases[] = {
      {"50%", V{"50% done"}},
      {"a_b", V{"a_b test"}},
      {"c:\\", V{"path c:\\tmp"}},
      {"%", V{"50% done"}},
      {"_", V{"a_b test"}},
      {"report", V{"REPORT draft", "Report"}},  // A-Z without regard to case, newest first
      {"ärger", V{"ärger"}},                    // other letters only in the same case
      {"  lines\t", V{"500 lines"}},
      {"   ", V{}},
      {"absent", V{}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(found(text), expected) << text;
}

// There are 206 matches: 205 ended entries plus the running one. The newest 200 are kept: the
// running entry, then match 204 down to match 6, which is 199 entries.
TEST_F(SearchTest, KeepsTheNewest200AndIncludesTheRunningEntry) {
  for (int i = 0; i < 205; ++i) add("match " + std::to_string(i), std::nullopt);
  now = next_start + 10;
  ASSERT_TRUE(tracker->start_entry("match running", std::nullopt).ok());
  auto results = search_entries(*tracker, "match");
  ASSERT_EQ(results.size(), 200u);
  EXPECT_EQ(results.front().description, "match running");
  EXPECT_EQ(results[1].description, "match 204");
  EXPECT_EQ(results.back().description, "match 6");
}

// Both rows share a start of 100, so the higher id, 9, comes first.
TEST_F(SearchTest, SameStartComesHigherIdFirst) {
  sql("INSERT INTO entry (id, description, start_ts, end_ts) VALUES (5, 'same', 100, 200), "
      "(9, 'same', 100, 200)");
  auto results = search_entries(*tracker, "same");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].id, 9);
  EXPECT_EQ(results[1].id, 5);
}

TEST_F(SearchTest, SuggestsLatestOfEachGroupPrefixFirst) {
  int64_t work = project("Work");
  int64_t b = task(work, "B");
  add("Report", std::nullopt);
  add("Prepare", std::nullopt);
  add("report", b);
  add("", std::nullopt);
  // The typed text is trimmed to "rep". Only the later of "Report" and "report" is offered, with
  // its task. The prefix match comes before "Prepare", which only contains the text. The empty
  // description is not offered.
  auto list = load_suggestions(*tracker, " rep ", std::nullopt);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (Suggestion{"report", b}));
  EXPECT_EQ(list[1], (Suggestion{"Prepare", std::nullopt}));
  EXPECT_EQ(suggested("   "), V{});
  // Wildcards are escaped in both patterns.
  add("100% sure", std::nullopt);
  add("1000 things", std::nullopt);
  // If % were a wildcard, "1000 things" would match as well.
  EXPECT_EQ(suggested("100%"), V{"100% sure"});
}

TEST_F(SearchTest, ExactRepeatIsKeptOnlyWhenItBringsAnotherActiveTask) {
  int64_t work = project("Work");
  int64_t active = task(work, "Active");
  int64_t archived = task(work, "Archived");
  ASSERT_TRUE(tracker->update_task({archived, work, "Archived", 0, true}).ok());
  int64_t old_project = project("Old");
  int64_t in_old = task(old_project, "InOld");
  ASSERT_TRUE(tracker->update_project({old_project, "Old", true}).ok());

  add("plain", std::nullopt);
  add("with active", active);
  add("with archived", archived);
  add("in archived project", in_old);
  // Turning foreign keys off lets the entry refer to task 9999, which does not exist.
  sql("PRAGMA foreign_keys = OFF");
  add("gone task", 9999);  // a task the Tracker does not know
  sql("PRAGMA foreign_keys = ON");

  EXPECT_EQ(suggested("plain"), V{});                     // no task
  EXPECT_EQ(suggested("with active"), V{"with active"});  // another active task
  EXPECT_EQ(suggested("with active", active), V{});       // already the current task
  EXPECT_EQ(suggested("with archived"), V{});             // archived task
  EXPECT_EQ(suggested("in archived project"), V{});       // archived project
  EXPECT_EQ(suggested("gone task"), V{});                 // unknown task
  EXPECT_EQ(suggested("With active"), V{"with active"});  // differs in case: kept
  EXPECT_EQ(suggested("with"), (V{"with archived", "with active"}));

  // While an entry runs, its task is the current one, whatever was selected.
  now = next_start + 10;
  ASSERT_TRUE(tracker->start_entry("other", active).ok());
  EXPECT_EQ(suggested("with active", std::nullopt), V{});
}

// Seven entries match, and only five come back. The limited set therefore held the six newest,
// including "ab" itself, which is then dropped as an exact repeat with no task, so "ab 1" never
// appears.
TEST_F(SearchTest, LimitAppliesBeforeTheFilter) {
  for (const char* d : {"ab 1", "ab 2", "ab 3", "ab 4", "ab 5", "ab 6"}) add(d, std::nullopt);
  add("ab", std::nullopt);  // newest, equal to the typed text, no task
  auto list = suggested("ab");
  EXPECT_EQ(list, (V{"ab 6", "ab 5", "ab 4", "ab 3", "ab 2"}));
}

}  // namespace
}  // namespace tolva::test

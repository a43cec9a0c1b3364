/*
 * Tests how settings are parsed, loaded, checked and saved. Numbers go through parse_setting_u32
 * or parse_setting_u8, then a range check that falls back to the setting's default; text settings
 * must match exactly. load_settings reads the setting table without writing to it, and
 * save_settings checks the values first, then writes all eleven keys in settings_keys order,
 * applies the language of the settings it keeps and notifies once, whether or not the save worked.
 * The fixture starts unloaded, and tests that change the language set English again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tracker_fixture.h"

namespace tolva {
namespace {

using TrackerFixture = test::UnloadedTrackerFixture;

// Only an optional single plus and ASCII digits are accepted, leading zeros allowed, up to
// 4294967295; spaces, a minus, decimals, exponents, hex, non-ASCII digits and no text at all give
// nullopt.
TEST(SettingNumbers, GrammarIsPlusDigitsOnly) {
  struct Case {
    std::optional<std::string> text;
    std::optional<uint32_t> value;
  };
  for (const Case& c : std::vector<Case>{
           {"0", 0u},
           {"480", 480u},
           {"+30", 30u},
           {"0480", 480u},
           {"4294967295", 4294967295u},
           {"4294967296", std::nullopt},
           {"99999999999999999999", std::nullopt},
           {"", std::nullopt},
           {"+", std::nullopt},
           {"++1", std::nullopt},
           {"-5", std::nullopt},
           {"-0", std::nullopt},
           {" 480", std::nullopt},
           {"480 ", std::nullopt},
           {"4 8", std::nullopt},
           {"1.0", std::nullopt},
           {"1e3", std::nullopt},
           {"0x10", std::nullopt},
           {"\xd9\xa3", std::nullopt},  // ARABIC-INDIC DIGIT THREE
           {std::nullopt, std::nullopt},
       }) {
    EXPECT_EQ(parse_setting_u32(c.text), c.value) << c.text.value_or("<none>");
  }
  // The u8 form keeps the same grammar with 255 as its ceiling.
  EXPECT_EQ(parse_setting_u8(std::string("255")), 255);
  EXPECT_EQ(parse_setting_u8(std::string("256")), std::nullopt);
  EXPECT_EQ(parse_setting_u8(std::string("+007")), 7);
}

class SettingsTest : public TrackerFixture {
 protected:
  // Writes one row straight to the table, asserting that the write worked.
  void store(const std::string& key, const std::string& value) {
    ASSERT_TRUE(set_setting(db(), key, value).ok());
  }
  // A failed load records a test failure and gives the defaults, so the caller still has values to
  // compare.
  SettingsValues load() {
    auto r = load_settings(db());
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : SettingsValues{};
  }
  // Rows sorted by key, so comparisons do not depend on the order of writes.
  std::vector<std::pair<std::string, std::string>> rows() {
    std::vector<std::pair<std::string, std::string>> out;
    SQLite::Statement s(db(), "SELECT key, value FROM setting ORDER BY key");
    while (s.executeStep())
      out.emplace_back(s.getColumn(0).getString(), s.getColumn(1).getString());
    return out;
  }
};

// With no rows, load_settings yields SettingsValues{}; the checks below fix what those defaults
// are.
TEST_F(SettingsTest, EmptyTableLoadsTheDefaults) {
  SettingsValues v = load();
  EXPECT_EQ(v, SettingsValues{});
  EXPECT_EQ(v.theme, ThemeSetting::System);
  EXPECT_EQ(v.target_minutes, 480u);
  EXPECT_EQ(v.transition_seconds, 60u);
  EXPECT_EQ(v.day_start_hour, 8u);
  EXPECT_EQ(v.day_end_hour, 18u);
  EXPECT_EQ(v.week_start, 0);
  EXPECT_EQ(v.work_days, 31);
  EXPECT_EQ(v.time_format, TimeFormat::HoursMinutes);
  EXPECT_EQ(v.clock_format, ClockFormat::H24);
  EXPECT_FALSE(v.sidebar_collapsed);
  EXPECT_EQ(v.language, std::nullopt);
  EXPECT_TRUE(rows().empty());  // nothing written back
}

TEST_F(SettingsTest, StoredValuesLoadWithRangesAndDefaults) {
  struct Case {
    const char* key;
    const char* stored;
    uint32_t expected;
  };
  // A value outside its range, or one that does not parse, falls back to the default, never to the
  // nearest bound: 1441 minutes gives 480, not 1440. A gap of 0 is allowed while a target of 0 is
  // not, and ' 480' gives 480 only because that is the default.
  for (const Case& c : {
           Case{"target_minutes", "1440", 1440},
           Case{"target_minutes", "1441", 480},
           Case{"target_minutes", "0", 480},
           Case{"target_minutes", "-5", 480},
           Case{"target_minutes", " 480", 480},
           Case{"target_minutes", "+30", 30},
           Case{"target_minutes", "0480", 480},
           Case{"target_minutes", "4294967296", 480},
           Case{"transition_seconds", "900", 900},
           Case{"transition_seconds", "901", 60},
           Case{"transition_seconds", "0", 0},
           Case{"work_days", "127", 127},
           Case{"work_days", "128", 31},
           Case{"work_days", "0", 31},
           Case{"work_days", "300", 31},
           Case{"week_start", "6", 6},
           Case{"week_start", "7", 0},
           Case{"week_start", "255", 0},
       }) {
    // Each case starts from an empty table, so only its own key is stored.
    sql("DELETE FROM setting");
    store(c.key, c.stored);
    SettingsValues v = load();
    uint32_t got = std::string(c.key) == "target_minutes"       ? v.target_minutes
                   : std::string(c.key) == "transition_seconds" ? v.transition_seconds
                   : std::string(c.key) == "work_days"          ? v.work_days
                                                                : v.week_start;
    EXPECT_EQ(got, c.expected) << c.key << " = '" << c.stored << "'";
  }
}

// The two hours are judged as a pair: a missing hour takes its default first, and unless start is
// below end the pair goes back to 8 and 18. Nothing and 20 gives 8 to 20; 20 and nothing gives 20
// to 18, which is no range, so 8 and 18.
TEST_F(SettingsTest, DayBarPairIsKeptOnlyWhenItIsARange) {
  struct Case {
    std::optional<std::string> start, end;
    uint32_t want_start, want_end;
  };
  for (const Case& c : std::vector<Case>{
           {"6", "24", 6, 24},
           {"0", "1", 0, 1},
           {"10", "10", 8, 18},
           {"20", std::nullopt, 8, 18},
           {"x", "7", 8, 18},
           {"23", "25", 8, 18},
           {std::nullopt, "20", 8, 20},
       }) {
    sql("DELETE FROM setting");
    if (c.start) store("day_start_hour", *c.start);
    if (c.end) store("day_end_hour", *c.end);
    SettingsValues v = load();
    EXPECT_EQ(v.day_start_hour, c.want_start)
        << c.start.value_or("-") << ", " << c.end.value_or("-");
    EXPECT_EQ(v.day_end_hour, c.want_end) << c.start.value_or("-") << ", " << c.end.value_or("-");
  }
}

// Matching is case-sensitive and does not trim: Dark and 12H are not recognised and keep their
// defaults, while decimal, 1 and fr are.
TEST_F(SettingsTest, TextSettingsMatchExactly) {
  store("theme", "Dark");
  store("time_format", "decimal");
  store("clock_format", "12H");
  store("sidebar_collapsed", "1");
  store("language", "fr");
  SettingsValues v = load();
  EXPECT_EQ(v.theme, ThemeSetting::System);
  EXPECT_EQ(v.time_format, TimeFormat::Decimal);
  EXPECT_EQ(v.clock_format, ClockFormat::H24);
  EXPECT_TRUE(v.sidebar_collapsed);
  EXPECT_EQ(v.language, Language::Fr);

  // Lowercase dark and 12h match, a trailing space undoes decimal, true does not set the flag, and
  // system or an unknown tag leaves the language unset.
  store("theme", "dark");
  store("time_format", "decimal ");
  store("clock_format", "12h");
  store("sidebar_collapsed", "true");
  store("language", "system");
  v = load();
  EXPECT_EQ(v.theme, ThemeSetting::Dark);
  EXPECT_EQ(v.time_format, TimeFormat::HoursMinutes);
  EXPECT_EQ(v.clock_format, ClockFormat::H12);
  EXPECT_FALSE(v.sidebar_collapsed);
  EXPECT_EQ(v.language, std::nullopt);
  store("language", "xx-yy-zz");
  EXPECT_EQ(load().language, std::nullopt);
  store("theme", "light");
  EXPECT_EQ(load().theme, ThemeSetting::Light);
}

TEST_F(SettingsTest, ValuesThatAreNotReadableTextLoadAsDefaults) {
  // Rows the program never writes itself: a blob, broken UTF-8, a number.
  sql("INSERT INTO setting (key, value) VALUES ('theme', X'6461726B')");
  // Text that is not valid UTF-8 is not taken as a language.
  sql("INSERT INTO setting (key, value) VALUES ('language', CAST(X'6465FF' AS TEXT))");
  sql("INSERT INTO setting (key, value) VALUES ('target_minutes', 300)");
  auto r = load_settings(db());
  ASSERT_TRUE(r.ok());
  // A blob value is not read as a theme, so theme stays at its default.
  EXPECT_EQ(r->theme, ThemeSetting::System);
  EXPECT_EQ(r->language, std::nullopt);
  EXPECT_EQ(r->target_minutes, 300u);  // an integer reads as its text
}

// Temporary triggers log the key of every insert and update on the setting table, so the test sees
// the order of writes.
TEST_F(SettingsTest, SaveWritesAllElevenRowsInOrder) {
  sql("CREATE TEMP TABLE log (seq INTEGER PRIMARY KEY, key TEXT)");
  sql("CREATE TEMP TRIGGER log_insert AFTER INSERT ON main.setting BEGIN "
      "INSERT INTO log (key) VALUES (new.key); END");
  sql("CREATE TEMP TRIGGER log_update AFTER UPDATE ON main.setting BEGIN "
      "INSERT INTO log (key) VALUES (new.key); END");
  ASSERT_TRUE(tracker->reload().ok());
  const uint64_t revision = tracker->revision;
  SettingsValues v;
  v.sidebar_collapsed = true;
  // A save notifies once and keeps the revision, since it does not reload.
  ASSERT_TRUE(tracker->save_settings(v).ok());
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(tracker->settings, v);
  EXPECT_EQ(tracker->revision, revision);
  // All eleven keys are written, defaults included, each in its stored text form.
  EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{
                        {"clock_format", "24h"},
                        {"day_end_hour", "18"},
                        {"day_start_hour", "8"},
                        {"language", "system"},
                        {"sidebar_collapsed", "1"},
                        {"target_minutes", "480"},
                        {"theme", "system"},
                        {"time_format", "hours-minutes"},
                        {"transition_seconds", "60"},
                        {"week_start", "0"},
                        {"work_days", "31"},
                    }));
  v.theme = ThemeSetting::Dark;
  v.target_minutes = 450;
  v.time_format = TimeFormat::Decimal;
  v.clock_format = ClockFormat::H12;
  v.language = Language::Es;
  v.week_start = 6;
  ASSERT_TRUE(tracker->save_settings(v).ok());
  std::vector<std::string> order;
  SQLite::Statement s(db(), "SELECT key FROM log ORDER BY seq");
  while (s.executeStep()) order.push_back(s.getColumn(0).getString());
  // Eleven inserts from the first save, then eleven updates from the second, both in settings_keys
  // order.
  ASSERT_EQ(order.size(), 22u);
  for (size_t i = 0; i < 22; ++i) EXPECT_EQ(order[i], settings_keys[i % 11]) << i;
  auto loaded = load_settings(db());
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(*loaded, v);
  // The save applied Spanish; English is set again for the tests that follow.
  apply_language(Language::En);
}

// Checks run in a fixed order and stop at the first failure; nothing is written and the settings
// stay, yet observers are still told once.
TEST_F(SettingsTest, ValidationOrderAndNothingWritten) {
  struct Case {
    const char* name;
    void (*change)(SettingsValues&);
  };
  SettingsValues base;
  // Each failing save must notify once, leave the table empty and the settings at their defaults;
  // the lambda returns the error text to compare.
  auto check = [&](SettingsValues v) {
    notified = 0;
    auto r = tracker->save_settings(v);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(tracker->settings, base);
    return r.ok() ? std::string() : fmt_store_error(r.error());
  };
  auto text = [](const char* key) { return fmt_store_error(StoreError::message(key)); };
  SettingsValues v;
  // Both the gap and the target are out of range; the target error wins, so the target is checked
  // first.
  v.transition_seconds = 901;
  v.target_minutes = 0;
  EXPECT_EQ(check(v), text("error.target_range"));
  v = {};
  v.target_minutes = 1441;
  EXPECT_EQ(check(v), text("error.target_range"));
  v = {};
  // A bad gap is reported before a bad day-bar end.
  v.transition_seconds = 901;
  v.day_end_hour = 30;
  EXPECT_EQ(check(v), text("error.gap_range"));
  v = {};
  // Start 18 with the default end 18 is no range, and that is reported before the missing work
  // days.
  v.day_start_hour = 18;
  v.work_days = 0;
  EXPECT_EQ(check(v), text("error.day_bar_range"));
  v = {};
  // An end of 25 fails even with a start below it.
  v.day_end_hour = 25;
  v.day_start_hour = 24;
  EXPECT_EQ(check(v), text("error.day_bar_range"));
  v = {};
  // No work day at all gets an error of its own.
  v.work_days = 0;
  EXPECT_EQ(check(v), text("error.work_day_needed"));
}

// Unlike the other numbers, a week start outside 0 to 6 does not fail the save; it is stored as 0.
TEST_F(SettingsTest, WeekStartOutsideTheWeekIsStoredAsMonday) {
  SettingsValues v;
  v.week_start = 7;
  ASSERT_TRUE(tracker->save_settings(v).ok());
  EXPECT_EQ(tracker->settings.week_start, 0);
  EXPECT_EQ(*get_setting(db(), "week_start"), std::optional<std::string>("0"));
  v.week_start = 200;
  ASSERT_TRUE(tracker->save_settings(v).ok());
  EXPECT_EQ(tracker->settings.week_start, 0);
}

// A temporary trigger aborts the insert of week_start, so the save fails partway through its
// writes.
TEST_F(SettingsTest, FailedWriteKeepsEarlierRowsAndOldValues) {
  sql("CREATE TEMP TRIGGER no_week AFTER INSERT ON main.setting WHEN new.key = 'week_start' "
      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
  apply_language(Language::En);
  SettingsValues v;
  v.target_minutes = 300;
  v.language = Language::De;
  Language seen = Language::Fr;
  auto sub = tracker->observe([&] { seen = current_language(); });
  auto r = tracker->save_settings(v);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("disk says no"), std::string::npos)
      << fmt_store_error(r.error());
  // The Tracker keeps the old settings when a write fails.
  EXPECT_EQ(tracker->settings, SettingsValues{});
  EXPECT_EQ(seen, Language::En);  // the unchanged settings' language, applied before notifying
  EXPECT_EQ(notified, 1);
  // The rows written before week_start stay in the file, target_minutes among them.
  EXPECT_EQ(rows().size(), 5u);
  EXPECT_EQ(*get_setting(db(), "target_minutes"), std::optional<std::string>("300"));
}

// Observers run after the new language is in place, so they read French.
TEST_F(SettingsTest, NewLanguageIsAppliedBeforeObserversRun) {
  apply_language(Language::En);
  SettingsValues v;
  v.language = Language::Fr;
  Language seen = Language::En;
  auto sub = tracker->observe([&] { seen = current_language(); });
  ASSERT_TRUE(tracker->save_settings(v).ok());
  EXPECT_EQ(seen, Language::Fr);
  apply_language(Language::En);
}

// A second connection holds the write lock, and a 20 ms busy timeout makes the save give up
// quickly with a locked error.
TEST_F(SettingsTest, LockedDatabaseFailsTheSave) {
  Connection other(db_path.string(), SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  db().setBusyTimeout(20);
  auto r = tracker->save_settings(SettingsValues{});
  ASSERT_FALSE(r.ok());
  EXPECT_NE(fmt_store_error(r.error()).find("locked"), std::string::npos)
      << fmt_store_error(r.error());
  // With the lock released the table is still empty: the failed save left no row behind.
  other.exec("ROLLBACK");
  EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace tolva

/*
 * Tests for the clock functions. They cover how the local zone follows TZ, reading the current
 * second, and turning timestamps into local date and time in tzdb zones. They also cover day and
 * week starts across daylight-saving changes and the edges of the calendar, plus the duration,
 * hour and name texts, some of them in German and French. The zones, dates and UTC timestamps come
 * from the helpers zone, ymd and utc_ts. The ClockTexts fixture pins the language to English
 * around each test that switches it.
 */
#include "clock/clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "i18n/i18n.h"
#include "support/local_time.h"

namespace tolva {
namespace {

using date::year;

using test::utc_ts;
using test::ymd;
using test::zone;

class ClockTexts : public ::testing::Test {
 protected:
  void SetUp() override { apply_language(Language::En); }
  // Resetting after the test keeps a switch to German or French, as in the tests below, from
  // reaching later tests.
  void TearDown() override { apply_language(Language::En); }
};

// Changes TZ for the whole process; the saved value is put back at the end.
TEST(LocalZone, FollowsTzAndFallsBackToTheSystemZone) {
  const char* saved = std::getenv("TZ");
  const std::string restore = saved ? saved : "";

  setenv("TZ", "Europe/Berlin", 1);
  ASSERT_FALSE(local_zone().is_utc());
  EXPECT_EQ(local_zone().name(), "Europe/Berlin");

  // A leading colon in TZ is accepted and does not become part of the name.
  setenv("TZ", ":America/Santiago", 1);
  ASSERT_FALSE(local_zone().is_utc());
  EXPECT_EQ(local_zone().name(), "America/Santiago");

  // An unknown zone name gives the same zone as date::current_zone() rather than failing.
  setenv("TZ", "Nowhere/Atlantis", 1);
  EXPECT_FALSE(local_zone().is_utc());  // the system's zone (or UTC), never an exception
  EXPECT_EQ(local_zone(), date::current_zone());

  // Without TZ the system's zone is asked again at every call.
  unsetenv("TZ");
  EXPECT_EQ(local_zone(), date::current_zone());
  setenv("TZ", "Europe/Berlin", 1);
  EXPECT_EQ(local_zone().name(), "Europe/Berlin");

  // An empty TZ selects the database zone named UTC, and is_utc() is still false for it.
  setenv("TZ", "", 1);
  ASSERT_FALSE(local_zone().is_utc());
  EXPECT_EQ(local_zone().name(), "UTC");

  if (saved) {
    setenv("TZ", restore.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

TEST(NowTimestamp, IsTheCurrentWholeSecond) {
  // Read as precisely as the program reads it: glibc's time() takes the
  // coarse clock, which may still show the last second for a few ms.
  auto unix_seconds = [] {
    timespec ts{};
    timespec_get(&ts, TIME_UTC);
    return static_cast<int64_t>(ts.tv_sec);
  };
  const int64_t before = unix_seconds();
  const int64_t now = now_timestamp();
  const int64_t after = unix_seconds();
  // The call must fall between the two surrounding reads, with equality allowed, since all three
  // may land in the same second.
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(LocalDatetime, ShowsLocalTimeAndOffset) {
  const auto* berlin = zone("Europe/Berlin");
  // The repeated hour of 2024-10-27: the same wall clock, two offsets.
  EXPECT_EQ(local_datetime_from_ts(utc_ts(2024, 10, 27, 0, 30), berlin),
            (LocalDateTime{ymd(2024, 10, 27), 2, 30, 0, 7200}));
  EXPECT_EQ(local_datetime_from_ts(utc_ts(2024, 10, 27, 1, 30), berlin),
            (LocalDateTime{ymd(2024, 10, 27), 2, 30, 0, 3600}));
  // Before 1970 the date still floors to the right day.
  EXPECT_EQ(local_datetime_from_ts(-1, zone("UTC")),
            (LocalDateTime{ymd(1969, 12, 31), 23, 59, 59, 0}));
  // 23:30 UTC on 2024-03-30 is 00:30 in Berlin, already the next day.
  EXPECT_EQ(today_local(utc_ts(2024, 3, 30, 23, 30), berlin), ymd(2024, 3, 31));
}

TEST(LocalDatetime, OutOfRangeStampsShowTheEpoch) {
  const auto* berlin = zone("Europe/Berlin");
  const LocalDateTime epoch{ymd(1970, 1, 1), 1, 0, 0, 3600};
  // All of these stamps show the Unix epoch in Berlin, which is 01:00 at +3600.
  for (int64_t ts : {INT64_MIN, INT64_MIN + 1, INT64_MAX, INT64_MAX - 3600, int64_t{1} << 50}) {
    EXPECT_EQ(local_datetime_from_ts(ts, berlin), epoch) << ts;
    EXPECT_EQ(format_time_of_day(ts, false, berlin), "01:00") << ts;
  }
  // Without any zone everything is UTC.
  EXPECT_EQ(local_datetime_from_ts(INT64_MAX, nullptr),
            (LocalDateTime{ymd(1970, 1, 1), 0, 0, 0, 0}));
}

TEST(DayStart, FirstExistingHourOfTheLocalDay) {
  const auto* berlin = zone("Europe/Berlin");
  const auto* santiago = zone("America/Santiago");
  const auto* havana = zone("America/Havana");
  struct Case {
    const date::time_zone* zone;
    LocalDate date;
    int64_t start;
    int64_t hours;  // length of the day
  };
  // Each start is the UTC time of the local midnight, or of the first hour that exists. Berlin at
  // UTC+1 starts 2024-01-15 at 23:00 UTC the day before.
  const Case cases[] = {
      {berlin, ymd(2024, 1, 15), utc_ts(2024, 1, 14, 23), 24},
      {berlin, ymd(2024, 3, 31), utc_ts(2024, 3, 30, 23), 23},    // 02:00 skipped
      {berlin, ymd(2024, 10, 27), utc_ts(2024, 10, 26, 22), 25},  // 02:00 twice
      // Santiago's clocks jump from 00:00 to 01:00: the day begins at 01:00.
      {santiago, ymd(2024, 9, 7), utc_ts(2024, 9, 7, 4), 24},
      {santiago, ymd(2024, 9, 8), utc_ts(2024, 9, 8, 4), 23},
      // Clocks go back at 24:00 to 23:00: that day has 25 hours.
      {santiago, ymd(2024, 4, 6), utc_ts(2024, 4, 6, 3), 25},
      {santiago, ymd(2024, 4, 7), utc_ts(2024, 4, 7, 4), 24},
      // Havana falls back from 01:00 to 00:00: the day begins at the first 00:00.
      {havana, ymd(2024, 11, 3), utc_ts(2024, 11, 3, 4), 25},
  };
  for (const Case& c : cases) {
    const int64_t start = day_start_timestamp(c.date, c.zone);
    EXPECT_EQ(start, c.start) << c.zone->name() << " " << c.date;
    // The length of a day is measured as the gap to the next day's start; add_days returns an
    // optional, which is in range for these dates.
    const int64_t next = day_start_timestamp(*add_days(c.date, 1), c.zone);
    EXPECT_EQ(next - start, c.hours * 3600) << c.zone->name() << " " << c.date;
  }
}

TEST(DayStart, EveryZoneStartsEachDayOfAYearOnThatDay) {
  ASSERT_GT(date::get_tzdb().zones.size(), 300u);
  // Walks every day of the leap year 2024 in every tzdb zone. Each start must map back to its own
  // date, and consecutive starts must lie 22 to 26 hours apart. ASSERT stops at the first failure
  // rather than repeating it for each later day.
  for (const date::time_zone& z : date::get_tzdb().zones) {
    int64_t previous = day_start_timestamp(ymd(2023, 12, 31), &z);
    for (int d = 0; d < 366; ++d) {
      const LocalDate date = *add_days(ymd(2024, 1, 1), d);
      const int64_t start = day_start_timestamp(date, &z);
      ASSERT_EQ(local_date_from_ts(start, &z), date) << z.name() << " " << date;
      const int64_t length = start - previous;
      ASSERT_GE(length, 22 * 3600) << z.name() << " " << date;
      ASSERT_LE(length, 26 * 3600) << z.name() << " " << date;
      previous = start;
    }
  }
}

TEST(DayStart, EdgesOfTheCalendarDoNotCrash) {
  const auto* berlin = zone("Europe/Berlin");
  // Without a zone: the UTC midnight.
  EXPECT_EQ(day_start_timestamp(ymd(2024, 3, 31), nullptr), utc_ts(2024, 3, 31));
  // The first and last dates of the date library's calendar must still give ordered starts.
  const LocalDate first = year::min() / 1 / 1;
  const LocalDate last = year::max() / 12 / 31;
  EXPECT_LT(day_start_timestamp(first, berlin), day_start_timestamp(last, berlin));
  // Dates outside the calendar fall back to their UTC midnight.
  const LocalDate beyond = LocalDate{year{-32768}, date::month{1}, date::day{1}};
  // A date outside the calendar takes its UTC midnight: its day count since the epoch times 86400.
  EXPECT_EQ(day_start_timestamp(beyond, berlin),
            date::sys_days{beyond}.time_since_epoch().count() * int64_t{86400});
  // add_days gives no value instead of leaving the calendar, even for offsets of INT64_MAX or
  // INT64_MIN.
  EXPECT_FALSE(add_days(last, 1).has_value());
  EXPECT_FALSE(add_days(first, -1).has_value());
  EXPECT_FALSE(add_days(first, INT64_MAX).has_value());
  EXPECT_FALSE(add_days(last, INT64_MIN).has_value());
  // 2024 is a leap year, so two days after February 28 is March 1.
  EXPECT_EQ(add_days(ymd(2024, 2, 28), 2), ymd(2024, 3, 1));
}

TEST(WeekStart, EveryFirstWeekday) {
  // 2024-01-15 is a Monday.
  EXPECT_EQ(weekday_number(ymd(2024, 1, 15)), 0);
  // Days are numbered 0 for Monday to 6 for Sunday.
  EXPECT_EQ(weekday_number(ymd(2024, 1, 21)), 6);
  EXPECT_EQ(week_start_date(ymd(2024, 1, 17), 0), ymd(2024, 1, 15));  // Wednesday
  EXPECT_EQ(week_start_date(ymd(2024, 1, 15), 0), ymd(2024, 1, 15));
  EXPECT_EQ(week_start_date(ymd(2024, 1, 20), 6), ymd(2024, 1, 14));  // Saturday, Sunday first
  // For each first weekday ws and 14 days around a year end, the week start has weekday ws and
  // lies 0 to 6 days back. It is the date itself exactly when the date already falls on ws.
  for (uint8_t ws = 0; ws <= 6; ++ws) {
    for (int d = 0; d < 14; ++d) {
      const LocalDate date = *add_days(ymd(2023, 12, 28), d);  // across a year end
      const LocalDate start = week_start_date(date, ws);
      EXPECT_EQ(weekday_number(start), ws);
      const int64_t back = (date::sys_days{date} - date::sys_days{start}).count();
      EXPECT_GE(back, 0);
      EXPECT_LT(back, 7);
      EXPECT_EQ(back == 0, weekday_number(date) == ws);
    }
  }
  // The calendar's first day has no earlier week start.
  const LocalDate first = year::min() / 1 / 1;
  // At the calendar's first date no earlier week exists; only that the start is not after that
  // date is required.
  for (uint8_t ws = 0; ws <= 6; ++ws) EXPECT_LE(week_start_date(first, ws), first);
}

TEST(IsoDate, YearMonthDay) {
  EXPECT_EQ(format_iso_date(ymd(2024, 3, 5)), "2024-03-05");
  // The year is padded to four digits.
  EXPECT_EQ(format_iso_date(ymd(987, 12, 31)), "0987-12-31");
}

TEST_F(ClockTexts, FormatDuration) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {-5, "0m"},      {INT64_MIN, "0m"}, {0, "0m"},         {59, "0m"},
      {60, "1m"},      {3599, "59m"},     {3600, "1h 00"},   {3660, "1h 01"},
      {5400, "1h 30"}, {86399, "23h 59"}, {90000, "25h 00"}, {INT64_MAX, "2562047788015215h 30"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_duration(c.seconds), c.text) << c.seconds;
  apply_language(Language::De);
  // German uses its own minutes-only form, while the hour form stays the same.
  EXPECT_EQ(format_duration(120), "2 min");
  EXPECT_EQ(format_duration(3660), "1h 01");
}

// The same INT64_MAX split as above shows its remaining 1807 seconds as 30:07, and 309 seconds
// shows as 0:05:09.
TEST(FormatElapsed, HoursUnpaddedMinutesAndSecondsPadded) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "0:00:00"},         {309, "0:05:09"},
      {3661, "1:01:01"},      {3909, "1:05:09"},
      {36000, "10:00:00"},    {43200, "12:00:00"},
      {360000, "100:00:00"},  {-5, "0:00:00"},
      {INT64_MIN, "0:00:00"}, {INT64_MAX, "2562047788015215:30:07"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_elapsed(c.seconds), c.text) << c.seconds;
}

TEST_F(ClockTexts, FormatHoursDecimalRoundsHalfToEven) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "0"},      {-100, "0"},     {INT64_MIN, "0"}, {17, "0"},      {30, "0.01"},  {60, "0.02"},
      {450, "0.12"}, {1350, "0.38"},  {2250, "0.62"},   {3150, "0.88"}, {5400, "1.5"}, {7200, "2"},
      {36000, "10"}, {360000, "100"}, {3618, "1"},      {3636, "1.01"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_hours_decimal(c.seconds), c.text) << c.seconds;
  // INT64_MAX seconds is about 2562047788015215.5 hours; only its leading digits are compared.
  EXPECT_EQ(format_hours_decimal(INT64_MAX).substr(0, 14), "25620477880152");
  apply_language(Language::Fr);
  // French writes the decimal comma.
  EXPECT_EQ(format_hours_decimal(5400), "1,5");
  EXPECT_EQ(format_hours_decimal(7200), "2");
}

TEST(FormatTimeOfDay, TwentyFourAndTwelveHourClocks) {
  const auto* berlin = zone("Europe/Berlin");
  // Berlin is UTC+1 in January.
  const struct {
    int h, m;
    const char* h24;
    const char* h12;
  } cases[] = {
      {0, 7, "00:07", "12:07 AM"},   {0, 30, "00:30", "12:30 AM"},  {9, 5, "09:05", "9:05 AM"},
      {11, 59, "11:59", "11:59 AM"}, {12, 0, "12:00", "12:00 PM"},  {12, 30, "12:30", "12:30 PM"},
      {14, 30, "14:30", "2:30 PM"},  {23, 59, "23:59", "11:59 PM"},
  };
  for (const auto& c : cases) {
    // Berlin is one hour ahead in January, so subtracting an hour from the UTC midnight makes h
    // the Berlin hour: h 0 is 23:00 UTC the day before.
    const int64_t ts = utc_ts(2024, 1, 15, 0, 0) + (c.h - 1) * 3600 + c.m * 60;
    EXPECT_EQ(format_time_of_day(ts, false, berlin), c.h24);
    EXPECT_EQ(format_time_of_day(ts, true, berlin), c.h12);
  }
  // The gap of 2024-03-31: 01:59 is followed by 03:00.
  EXPECT_EQ(format_time_of_day(utc_ts(2024, 3, 31, 0, 59), false, berlin), "01:59");
  EXPECT_EQ(format_time_of_day(utc_ts(2024, 3, 31, 1, 0), false, berlin), "03:00");
}

TEST(FormatHour, SettingsHours) {
  const struct {
    uint32_t hour;
    bool twelve;
    const char* text;
  } cases[] = {
      {0, false, "0"},
      {8, false, "8"},
      {18, false, "18"},
      {24, false, "24"},
      {0, true, "12 AM"},
      {8, true, "8 AM"},
      {11, true, "11 AM"},
      {12, true, "12 PM"},
      {18, true, "6 PM"},
      {23, true, "11 PM"},
      {24, true, "12 AM"},
      {UINT32_MAX, true, "3 PM"},
      {UINT32_MAX, false, "4294967295"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_hour(c.hour, c.twelve), c.text) << c.hour;
}

TEST(ParseHourInput, ValidAndInvalidHours) {
  const struct {
    const char* text;
    uint32_t max;
    std::optional<uint32_t> hour;
  } cases[] = {
      {"8", 23, 8},
      {"  8 PM  ", 23, 20},
      {"8PM", 23, 20},
      {"8 pM", 23, 20},
      {"+7", 23, 7},
      {"08", 23, 8},
      {"0", 23, 0},
      {"12pm", 23, 12},
      {"12am", 23, 0},
      {"12am", 24, 24},
      {"12 AM", 24, 24},
      {"11pm", 23, 23},
      {"1am", 23, 1},
      {"+8 am", 23, 8},
      {"24", 24, 24},
      {"\xC2\xA0"
       "8pm\xE2\x80\x83",
       23, 20},  // no-break space, em space
      {"0am", 23, std::nullopt},
      {"13pm", 23, std::nullopt},
      {"am", 23, std::nullopt},
      {"pm", 24, std::nullopt},
      {"24", 23, std::nullopt},
      {"-1", 23, std::nullopt},
      {"-0", 23, std::nullopt},
      {"7:00", 23, std::nullopt},
      {"", 23, std::nullopt},
      {"   ", 23, std::nullopt},
      {"+", 23, std::nullopt},
      {"++7", 23, std::nullopt},
      {"+ 7", 23, std::nullopt},
      {"8 p m", 23, std::nullopt},
      {"8.5", 23, std::nullopt},
      {"0x8", 23, std::nullopt},
      {"4294967295", UINT32_MAX, UINT32_MAX},
      {"4294967296", UINT32_MAX, std::nullopt},
      {"99999999999999999999pm", 24, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_hour_input(c.text, c.max), c.hour) << '"' << c.text << "\" max " << c.max;
  }
}

TEST_F(ClockTexts, MonthAndWeekdayNames) {
  EXPECT_EQ(month_name(ymd(2024, 1, 5)), "Jan");
  EXPECT_EQ(month_name(ymd(2024, 12, 5)), "Dec");
  EXPECT_EQ(weekday_name(0), "Mon");
  EXPECT_EQ(weekday_name(6), "Sun");
  EXPECT_EQ(weekday_name(7), "");
  // A weekday number of 7 or a month of 13 gives an empty name.
  EXPECT_EQ(month_name(LocalDate{year{2024}, date::month{13}, date::day{1}}), "");
  apply_language(Language::De);
  // German and French use their own names and abbreviations, as shown.
  EXPECT_EQ(month_name(ymd(2024, 3, 1)), "März");
  EXPECT_EQ(weekday_name(0), "Mo");
  apply_language(Language::Fr);
  EXPECT_EQ(month_name(ymd(2024, 1, 1)), "janv.");
  EXPECT_EQ(weekday_name(0), "lun.");
}

}  // namespace
}  // namespace tolva

// Zones written as rules, as TZ holds them, and TZ read as the C library
// reads it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "report/report.h"
#include "support/env.h"
#include "support/local_time.h"

namespace tolva {
namespace {

using test::utc_ts;
using test::ymd;

// Parses a TZ rule and, if it is not one, records a failure naming the text but still returns the
// default Zone, so the calling test can go on to its remaining checks.
Zone rule(const char* text) {
  const std::optional<Zone> zone = Zone::from_rule(text);
  EXPECT_TRUE(zone.has_value()) << text;
  return zone.value_or(Zone());
}

// POSIX offsets count hours west of UTC, so -1 means one hour east. Summer time starts on the last
// Sunday (week 5, day 0) of March at the default 02:00 and ends on the last Sunday of October at
// 03:00 summer time.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Each case pairs a UTC instant with the local date, time and offset that the C library derives
// from the rule. For example, in Central Europe at 01:00 UTC on the spring change day, 02:00 local
// never happens, so the reading is 03:00 with offset 7200.
TEST(ZoneFromRule, GivesTheLocalTimesTheCLibraryGives) {
  struct Case {
    const char* rule;
    int64_t utc;
    // Date, hour, minute, second and the offset in seconds east of UTC.
    LocalDateTime local;
  };
  // A time after "/" may fall outside 0 to 24. In "M3.4.4/26", the change comes 26 hours after the
  // fourth Thursday of March begins, which is 02:00 on the Friday. At UTC+2 that is midnight UTC,
  // so one second earlier still reads 01:59:59 standard time on the Friday.
  const Case cases[] = {
      // Central Europe: the last Sundays of March and October.
      {kCentralEurope, utc_ts(2024, 1, 15, 12), {ymd(2024, 1, 15), 13, 0, 0, 3600}},
      {kCentralEurope, utc_ts(2024, 7, 1, 12), {ymd(2024, 7, 1), 14, 0, 0, 7200}},
      {kCentralEurope, utc_ts(2024, 3, 31, 0, 59, 59), {ymd(2024, 3, 31), 1, 59, 59, 3600}},
      {kCentralEurope, utc_ts(2024, 3, 31, 1), {ymd(2024, 3, 31), 3, 0, 0, 7200}},
      {kCentralEurope, utc_ts(2024, 10, 27, 0, 59, 59), {ymd(2024, 10, 27), 2, 59, 59, 7200}},
      {kCentralEurope, utc_ts(2024, 10, 27, 1), {ymd(2024, 10, 27), 2, 0, 0, 3600}},
      // No daylight saving time; offsets with minutes and seconds.
      {"JST-9", utc_ts(2024, 7, 1, 12), {ymd(2024, 7, 1), 21, 0, 0, 32400}},
      {"<+0545>-5:45", utc_ts(2024, 7, 1, 12), {ymd(2024, 7, 1), 17, 45, 0, 20700}},
      {"LMT-0:53:28", utc_ts(2024, 7, 1, 12), {ymd(2024, 7, 1), 12, 53, 28, 3208}},
      {"NST3:30NDT,M3.2.0,M11.1.0", utc_ts(2024, 7, 1, 12), {ymd(2024, 7, 1), 9, 30, 0, -9000}},
      {"NST3:30NDT,M3.2.0,M11.1.0", utc_ts(2024, 1, 1, 12), {ymd(2024, 1, 1), 8, 30, 0, -12600}},
      // West of UTC across midnight.
      {"XST5XDT,M3.2.0,M11.1.0", utc_ts(2024, 3, 10, 3), {ymd(2024, 3, 9), 22, 0, 0, -18000}},
      // The southern hemisphere: summer time over the new year.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc_ts(2024, 1, 15), {ymd(2024, 1, 15), 11, 0, 0, 39600}},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc_ts(2024, 7, 1), {ymd(2024, 7, 1), 10, 0, 0, 36000}},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3",
       utc_ts(2024, 4, 6, 15, 59, 59),
       {ymd(2024, 4, 7), 2, 59, 59, 39600}},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc_ts(2024, 4, 6, 16), {ymd(2024, 4, 7), 2, 0, 0, 36000}},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3",
       utc_ts(2024, 10, 5, 15, 59, 59),
       {ymd(2024, 10, 6), 1, 59, 59, 36000}},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc_ts(2024, 10, 5, 16), {ymd(2024, 10, 6), 3, 0, 0, 39600}},
      // An explicit summer offset.
      {"NZST-12NZDT-13,M9.5.0,M4.1.0/3", utc_ts(2024, 1, 15), {ymd(2024, 1, 15), 13, 0, 0, 46800}},
      {"NZST-12NZDT-13,M9.5.0,M4.1.0/3", utc_ts(2024, 7, 1), {ymd(2024, 7, 1), 12, 0, 0, 43200}},
      // Julian days never count February 29: J60 is March 1, J300 October 27.
      {"XST5XDT4,J60/2,J300/2",
       utc_ts(2024, 3, 1, 6, 59, 59),
       {ymd(2024, 3, 1), 1, 59, 59, -18000}},
      {"XST5XDT4,J60/2,J300/2", utc_ts(2024, 3, 1, 7), {ymd(2024, 3, 1), 3, 0, 0, -14400}},
      {"XST5XDT4,J60/2,J300/2",
       utc_ts(2024, 10, 27, 5, 59, 59),
       {ymd(2024, 10, 27), 1, 59, 59, -14400}},
      {"XST5XDT4,J60/2,J300/2", utc_ts(2024, 10, 27, 6), {ymd(2024, 10, 27), 1, 0, 0, -18000}},
      // Days counted from 0 do count it: day 59 is February 29 of a leap year.
      {"XST5XDT,59,300", utc_ts(2024, 2, 29, 6, 59, 59), {ymd(2024, 2, 29), 1, 59, 59, -18000}},
      {"XST5XDT,59,300", utc_ts(2024, 2, 29, 7), {ymd(2024, 2, 29), 3, 0, 0, -14400}},
      {"XST5XDT,59,300", utc_ts(2023, 2, 28, 12), {ymd(2023, 2, 28), 7, 0, 0, -18000}},
      {"XST5XDT,59,300", utc_ts(2023, 3, 1, 7), {ymd(2023, 3, 1), 3, 0, 0, -14400}},
      // Times before the day and past its end.
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       utc_ts(2024, 3, 31, 0, 59, 59),
       {ymd(2024, 3, 30), 22, 59, 59, -7200}},
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       utc_ts(2024, 3, 31, 1),
       {ymd(2024, 3, 31), 0, 0, 0, -3600}},
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       utc_ts(2024, 10, 27, 0, 59, 59),
       {ymd(2024, 10, 26), 23, 59, 59, -3600}},
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       utc_ts(2024, 10, 27, 1),
       {ymd(2024, 10, 26), 23, 0, 0, -7200}},
      {"IST-2IDT,M3.4.4/26,M10.5.0",
       utc_ts(2024, 3, 28, 23, 59, 59),
       {ymd(2024, 3, 29), 1, 59, 59, 7200}},
      {"IST-2IDT,M3.4.4/26,M10.5.0", utc_ts(2024, 3, 29), {ymd(2024, 3, 29), 3, 0, 0, 10800}},
      // "Summer" time with the smaller offset.
      {"IST-1GMT0,M10.5.0,M3.5.0/1", utc_ts(2024, 1, 15, 12), {ymd(2024, 1, 15), 12, 0, 0, 0}},
      {"IST-1GMT0,M10.5.0,M3.5.0/1", utc_ts(2024, 7, 1, 12), {ymd(2024, 7, 1), 13, 0, 0, 3600}},
      // A summer name without changes takes the US rules.
      {"XST5XDT", utc_ts(2024, 7, 1, 12), {ymd(2024, 7, 1), 8, 0, 0, -14400}},
      {"XST5XDT", utc_ts(2024, 3, 10, 6, 59, 59), {ymd(2024, 3, 10), 1, 59, 59, -18000}},
      {"XST5XDT", utc_ts(2024, 3, 10, 7), {ymd(2024, 3, 10), 3, 0, 0, -14400}},
  };
  // EXPECT rather than ASSERT, so that every case runs; the rule and the instant identify the case
  // that failed.
  for (const Case& c : cases) {
    EXPECT_EQ(local_datetime_from_ts(c.utc, rule(c.rule)), c.local) << c.rule << " " << c.utc;
  }
}

// get_info on a local time gives nonexistent inside the spring gap and ambiguous inside the
// repeated autumn hour. In both cases first and second hold the two offsets that meet at the
// change.
TEST(ZoneFromRule, TellsGapsAndRepeatedHoursAsTheDatabaseDoes) {
  const Zone cet = rule(kCentralEurope);
  // Builds a zone-free local time from a date plus hours and minutes; the zone is only applied by
  // get_info.
  auto info = [&](LocalDate day, int h, int m) {
    return cet.get_info(date::local_days{day} + std::chrono::hours{h} + std::chrono::minutes{m});
  };
  const date::local_info gap = info(ymd(2024, 3, 31), 2, 30);
  EXPECT_EQ(gap.result, date::local_info::nonexistent);
  EXPECT_EQ(gap.first.offset.count(), 3600);   // before the gap
  EXPECT_EQ(gap.second.offset.count(), 7200);  // after it
  const date::local_info twice = info(ymd(2024, 10, 27), 2, 30);
  EXPECT_EQ(twice.result, date::local_info::ambiguous);
  EXPECT_EQ(twice.first.offset.count(), 7200);  // the earlier reading first
  EXPECT_EQ(twice.second.offset.count(), 3600);
  const date::local_info once = info(ymd(2024, 10, 27), 3, 0);
  EXPECT_EQ(once.result, date::local_info::unique);
  EXPECT_EQ(once.first.offset.count(), 3600);

  // So days have 23 and 25 hours, and a day whose midnight is skipped starts at 01:00.
  EXPECT_EQ(day_start_timestamp(ymd(2024, 4, 1), cet) - day_start_timestamp(ymd(2024, 3, 31), cet),
            23 * 3600);
  // Both bounds come from the same day, so the difference counts the repeated 02:00 to 03:00 hour
  // twice.
  EXPECT_EQ(day_bounds(ymd(2024, 10, 27), cet).end - day_bounds(ymd(2024, 10, 27), cet).start,
            25 * 3600);
  // "/24" puts the spring change at 24:00 of the first Saturday of September, which is the
  // midnight that starts Sunday. Clocks jump from 00:00 at -04 to 01:00 at -03, so Sunday starts
  // at 01:00 local, which is 04:00 UTC.
  const Zone santiago = rule("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
  EXPECT_EQ(day_start_timestamp(ymd(2024, 9, 8), santiago), utc_ts(2024, 9, 8, 4));
}

// A rule and the database's zone that follows it agree on everything the
// program asks of a zone, through a whole year.
TEST(ZoneFromRule, AgreesWithTheDatabaseZoneOfTheSameRules) {
  // A rule text and the database zone name expected to follow the same rules throughout 2024.
  struct Pair {
    const char* rule;
    const char* named;
  };
  for (const Pair& p : {Pair{kCentralEurope, "Europe/Berlin"},
                        Pair{"AEST-10AEDT,M10.1.0,M4.1.0/3", "Australia/Sydney"},
                        Pair{"<-04>4<-03>,M9.1.6/24,M4.1.6/24", "America/Santiago"},
                        Pair{"EST5EDT,M3.2.0,M11.1.0", "America/New_York"}}) {
    SCOPED_TRACE(p.rule);
    const Zone a = rule(p.rule);
    // Zone is built from the date library's time_zone pointer; locate_zone throws if the database
    // does not know the name.
    const Zone b = date::locate_zone(p.named);
    // 2024 is a leap year, so 366 days cover all of it.
    for (int d = 0; d < 366; ++d) {
      const LocalDate day = *add_days(ymd(2024, 1, 1), d);
      ASSERT_EQ(day_start_timestamp(day, a), day_start_timestamp(day, b)) << day;
      for (int half_hour = 0; half_hour < 48; ++half_hour) {
        // Half-hour steps land on 02:30, inside both the gaps and the repeated hours of these
        // zones.
        const auto local = date::local_days{day} + std::chrono::minutes{30 * half_hour};
        const date::local_info x = a.get_info(local), y = b.get_info(local);
        ASSERT_EQ(x.result, y.result) << local;
        ASSERT_EQ(x.first.offset, y.first.offset) << local;
        // second only carries an offset for nonexistent or ambiguous times.
        if (x.result != date::local_info::unique) {
          ASSERT_EQ(x.second.offset, y.second.offset) << local;
        }
        // The int64_t factor makes the product 64-bit. The instant walks UTC in the same half-hour
        // steps that the local loop walks local time.
        const int64_t instant = utc_ts(2024, 1, 1) + (d * 48 + half_hour) * int64_t{1800};
        ASSERT_EQ(local_datetime_from_ts(instant, a), local_datetime_from_ts(instant, b))
            << instant;
      }
    }
  }
}

// Against the C library itself, hour by hour over three years and at every
// minute around each change.
TEST(ZoneFromRule, AgreesWithTheCLibraryHourByHour) {
  // Held in an optional so that TZ can be put back at 202, before the final tzset rereads it.
  std::optional<test::EnvGuard> tz(std::in_place, "TZ");
  // Besides month-week-day rules, these cover Julian and zero-based days, change times outside the
  // day, a summer offset below standard, and a rule whose summer period ends at 25:00 of day 365,
  // past the end of the year.
  for (const char* text :
       {kCentralEurope, "AEST-10AEDT,M10.1.0,M4.1.0/3", "XST5XDT4,J60/2,J300/2", "XST5XDT,59,300",
        "<-02>2<-01>,M3.5.0/-1,M10.5.0/0", "IST-2IDT,M3.4.4/26,M10.5.0",
        "IST-1GMT0,M10.5.0,M3.5.0/1", "NZST-12NZDT-13,M9.5.0,M4.1.0/3", "<+0545>-5:45",
        "<-04>4<-03>,M9.1.6/24,M4.1.6/24", "ABC+3DEF+2,J1/0,J365/25"}) {
    SCOPED_TRACE(text);
    // localtime_r need not reread TZ by itself, so tzset must follow every change of TZ.
    test::set_env("TZ", text);
    tzset();
    const Zone zone = rule(text);
    // tm_gmtoff holds seconds east of UTC, the same sign as utc_offset.
    auto c_offset = [](int64_t t) {
      const std::time_t tt = static_cast<std::time_t>(t);
      std::tm tm{};
      localtime_r(&tt, &tm);
      return static_cast<int64_t>(tm.tm_gmtoff);
    };
    // Seeded with the first hour, so the first iteration does not count as a change.
    int64_t previous = c_offset(utc_ts(2023, 1, 1));
    for (int64_t t = utc_ts(2023, 1, 1); t < utc_ts(2026, 1, 1); t += 3600) {
      const int64_t expected = c_offset(t);
      ASSERT_EQ(local_datetime_from_ts(t, zone).utc_offset, expected) << t;
      // When the offset differs from the previous hour, a change lies between the two. Every
      // minute within three hours on either side is then compared, to catch changes that do not
      // fall on the hour.
      if (expected != previous) {
        for (int64_t m = t - 3 * 3600; m < t + 3 * 3600; m += 60)
          ASSERT_EQ(local_datetime_from_ts(m, zone).utc_offset, c_offset(m)) << m;
      }
      previous = expected;
    }
  }
  // TZ is restored first so that tzset loads the original setting and later tests see it.
  tz.reset();
  tzset();
}

// Rejected texts include names shorter than three letters or containing digits, a missing offset,
// months, weeks, weekdays or day numbers out of range, a single change, extra or trailing
// characters, minutes of 60, an offset of 25 hours, and change times of 168 hours. A database zone
// name is not a rule either.
TEST(ZoneFromRule, TextsThatAreNoRule) {
  for (const char* text : {"",
                           "CET",
                           "AB5",
                           "CET-1CEST,M13.5.0,M10.5.0",
                           "CET-1CEST,M3.0.0,M10.5.0",
                           "CET-1CEST,M3.6.0,M10.5.0",
                           "CET-1CEST,M3.5.7,M10.5.0",
                           "CET-1CEST,J0,J100",
                           "CET-1CEST,366,100",
                           "CET-1CEST,M3.5.0",
                           "CET-1CEST,M3.5.0,M10.5.0,",
                           "CET-1:60",
                           "CET25",
                           "CET-1CEST,M3.5.0/168,M10.5.0",
                           "CET-1CEST,M3.5.0/24:60,M10.5.0",
                           "CET-1CEST,M3.5.0,M10.5.0/3 ",
                           "<CE>-1",
                           "<CET-1",
                           "C3T-1",
                           "Nowhere/Atlantis"}) {
    EXPECT_FALSE(Zone::from_rule(text)) << text;
  }
  // The same text is one zone; its name is the text.
  EXPECT_EQ(rule(kCentralEurope), rule(kCentralEurope));
  // Zones compare by name, and a rule's name is its exact text. Writing out the default "/2"
  // therefore gives a different zone, even though the offsets match.
  EXPECT_NE(rule(kCentralEurope), rule("CET-1CEST,M3.5.0/2,M10.5.0/3"));
  EXPECT_EQ(rule(kCentralEurope).name(), kCentralEurope);
  EXPECT_EQ(Zone().name(), "UTC");
}

// local_zone reads TZ anew on each call. A leading ":" is dropped, and a path under the zoneinfo
// folder resolves to the name that follows it.
TEST(LocalZone, ReadsARuleInTzAndSaysOnceWhenTzIsNeitherNameNorRule) {
  test::EnvGuard tz("TZ");
  test::set_env("TZ", kCentralEurope);
  EXPECT_EQ(local_zone(), rule(kCentralEurope));
  // At 12:00 UTC in July, Central European summer time is UTC+2, so the local time is 14:00. At
  // 23:00 UTC it is already 01:00 on the next local day.
  EXPECT_EQ(format_time_of_day(utc_ts(2024, 7, 1, 12), false), "14:00");
  EXPECT_EQ(today_local(utc_ts(2024, 7, 1, 23), local_zone()), ymd(2024, 7, 2));
  test::set_env("TZ", std::string(":") + kCentralEurope);
  EXPECT_EQ(local_zone(), rule(kCentralEurope));
  // A path into the database's folder names its zone.
  test::set_env("TZ", "/usr/share/zoneinfo/Asia/Tokyo");
  EXPECT_EQ(local_zone().name(), "Asia/Tokyo");

  for (const char* unreadable : {"Nowhere/Atlantis", "CET-1CEST,M13.5.0,M10.5.0"}) {
    test::set_env("TZ", unreadable);
    ::testing::internal::CaptureStderr();
    // Two calls with the same unreadable TZ must produce a single message and the same fallback
    // zone.
    const Zone first = local_zone();
    const Zone again = local_zone();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, Zone(date::current_zone())) << unreadable;
    EXPECT_EQ(again, first);
    EXPECT_EQ(said, std::string("TZ=\"") + unreadable +
                        "\" is neither a known time zone nor a zone rule; the system's time zone "
                        "is used\n");
  }
  // A name and a rule say nothing.
  ::testing::internal::CaptureStderr();
  test::set_env("TZ", "Europe/Berlin");
  (void)local_zone();
  test::set_env("TZ", "JST-9");
  (void)local_zone();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Where the system's zone cannot be read, the times are UTC and it is said
// once, however often the zone is asked for.
TEST(LocalZone, SaysOnceWhenTheSystemZoneCannotBeRead) {
  // A reader either throws or returns nullptr. The message quotes the exception's text for the
  // first and "no zone is set" for the second.
  struct Case {
    SystemZoneReader reader;
    const char* why;
    const char* tz;  // names nothing
  };
  const Case cases[] = {
      {[]() -> const date::time_zone* { throw std::runtime_error("no /etc/localtime"); },
       "no /etc/localtime", "Nowhere/Lemuria"},
      {[]() -> const date::time_zone* { return nullptr; }, "no zone is set", "Nowhere/Mu"},
  };
  test::EnvGuard tz("TZ");
  unsetenv("TZ");
  for (const Case& c : cases) {
    // The previous reader is returned and is put back at 294, so that later cases and the check at
    // 305 use the library's own reader.
    const SystemZoneReader library = set_system_zone_reader(c.reader);
    ::testing::internal::CaptureStderr();
    const Zone first = local_zone();
    const Zone again = local_zone();
    // A TZ that names nothing falls back to it without a second word on it.
    test::set_env("TZ", c.tz);
    // Falls back to the UTC zone chosen above and adds only the TZ message; the system zone
    // message is not repeated.
    const Zone fallback = local_zone();
    unsetenv("TZ");
    const std::string said = ::testing::internal::GetCapturedStderr();
    set_system_zone_reader(library);
    EXPECT_EQ(first.name(), "UTC") << c.why;
    EXPECT_EQ(again, first);
    EXPECT_EQ(fallback, first);
    EXPECT_EQ(said, std::string("The system's time zone cannot be read (") + c.why +
                        "); UTC is used\nTZ=\"" + c.tz +
                        "\" is neither a known time zone nor a zone rule; the system's time "
                        "zone is used\n");
  }
  // Readable again: the system's zone, without a word.
  ::testing::internal::CaptureStderr();
  // The unreadable state is not kept: once the reader works again, the system zone is returned
  // without a message.
  EXPECT_EQ(local_zone(), Zone(date::current_zone()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tolva

/*
 * Checks the updater's version parsing and ordering, and its RFC 3339 date-time check, against
 * tables of cases. The order helper parses both texts, records a test failure for either one that
 * does not parse, and reduces compare_semver's result to -1, 0 or 1, so each case states only the
 * sign it expects.
 */
#include <gtest/gtest.h>

#include "updater/version.h"

namespace tolva {
namespace {

int order(const char* a, const char* b) {
  auto x = parse_semver(a);
  auto y = parse_semver(b);
  EXPECT_TRUE(x.ok()) << a;
  EXPECT_TRUE(y.ok()) << b;
  auto c = compare_semver(*x, *y);
  // Only the sign counts: a comparison result of -7 becomes -1, and 3 becomes 1.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TEST(SemanticVersion, OrdersByNumbersThenPreReleaseThenBuild) {
  struct Case {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"1.1.0", "1.1.0", 0},
      {"1.2.0", "1.1.0", 1},
      {"1.1.1", "1.1.0", 1},
      {"2.0.0", "1.99.99", 1},
      {"1.10.0", "1.9.0", 1},  // numbers, not text
      {"1.1.0-beta.1", "1.1.0", -1},
      {"1.1.0-alpha", "1.1.0-beta", -1},
      {"1.1.0-beta.2", "1.1.0-beta.11", -1},
      {"1.1.0-beta", "1.1.0-beta.1", -1},
      {"1.1.0-1", "1.1.0-alpha", -1},  // numeric identifiers rank lower
      {"1.1.0+build.1", "1.1.0", 1},
      {"1.1.0+build.2", "1.1.0+build.10", -1},
      {"1.1.1-rc.1", "1.1.0+zzz", 1},
      {"18446744073709551615.0.0", "1.0.0", 1},
  };
  // Each pair is checked in the listed direction only; the reverse order is not asserted.
  for (const auto& c : cases) EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(SemanticVersion, RejectsMalformedText) {
  for (const char* bad :
       {"", "1", "1.1", "1.1.0.0", "v1.1.0", "01.1.0", "1.1.x", "1.1.0-", "1.1.0-beta..1",
        "1.1.0-01", "1.1.0+", "1.1.0-beta_1", " 1.1.0", "18446744073709551616.0.0"}) {
    // Each text here must fail, including a missing or fourth number, a leading zero, an empty
    // identifier, a zero-led numeric pre-release and a major one above the largest 64-bit unsigned
    // value.
    EXPECT_FALSE(parse_semver(bad).ok()) << bad;
  }
  // Pre-release and build parts come back split at the dots, in order, without their leading - and
  // + signs.
  auto v = parse_semver("1.2.3-rc.1+exp.sha.5114f85");
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(v->major, 1u);
  EXPECT_EQ(v->pre, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(v->build, (std::vector<std::string>{"exp", "sha", "5114f85"}));
}

TEST(Rfc3339, AcceptsDateTimesWithOffsetsAndFractions) {
  // Lower-case t and z, a leap second, a fraction and offsets on either side of UTC are all
  // accepted.
  for (const char* good : {"2026-12-15T03:00:00Z", "2026-12-15t03:00:00z", "2024-02-29T23:59:60Z",
                           "2026-01-01T00:00:00.123456+01:00", "2026-06-30T12:00:00-05:30"}) {
    EXPECT_TRUE(check_rfc3339(good).ok()) << good;
  }
  for (const char* bad : {"", "2026-12-15", "2026-12-15 03:00:00Z", "2026-12-15T03:00:00",
                          "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2026-04-31T00:00:00Z",
                          "2026-12-15T24:00:00Z", "2026-12-15T03:00:00+0100",
                          "2026-12-15T03:00:00.Z", "2026-12-15T03:00:00Zjunk", "yesterday"}) {
    EXPECT_FALSE(check_rfc3339(bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace tolva

// Semantic versions and RFC 3339 time stamps as the manifest carries them.
#include <algorithm>
#include <charconv>

#include "updater/version.h"

namespace tolva {

namespace {

// Only the ASCII digits 0 to 9 count, for version numbers and for time stamps alike.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The characters a pre-release or build identifier may hold: ASCII letters, digits and the hyphen.
bool is_ident_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

// An empty string is not all digits, so an empty part, such as the middle of "1..2", fails as an
// invalid number instead of reading as zero.
bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), is_digit);
}

// Checks run in a fixed order, so the error names the first problem. Non-digits come first, then a
// leading zero ("01" fails, "0" passes), then overflow: from_chars reports out of range for
// "18446744073709551616", one above the largest std::uint64_t.
Result<std::uint64_t> parse_number(std::string_view part, const char* what) {
  if (!all_digits(part)) return make_err(std::string("invalid ") + what + " version number");
  if (part.size() > 1 && part[0] == '0')
    return make_err(std::string("invalid leading zero in ") + what + " version number");
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
  if (ec != std::errc() || p != part.data() + part.size())
    return make_err(std::string("value of ") + what + " version number exceeds u64::MAX");
  return v;
}

// Splits at every dot, and each piece must be non-empty, so "rc..1", ".rc" and "rc." all fail.
// Only numeric pre-release identifiers refuse leading zeros: "-01" fails, while "+01" is accepted
// as build metadata.
Result<std::vector<std::string>> parse_idents(std::string_view s, bool pre) {
  std::vector<std::string> out;
  const char* what = pre ? "pre-release" : "build metadata";
  std::size_t start = 0;
  while (true) {
    std::size_t dot = s.find('.', start);
    std::string_view id = s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
    if (id.empty()) return make_err(std::string("empty identifier segment in ") + what);
    if (!std::all_of(id.begin(), id.end(), is_ident_char))
      return make_err(std::string("unexpected character in ") + what + " identifier");
    if (pre && all_digits(id) && id.size() > 1 && id[0] == '0')
      return make_err(std::string("invalid leading zero in pre-release identifier"));
    out.emplace_back(id);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return out;
}

// Dot-separated identifiers: numeric ones by value and below alphanumeric
// ones, alphanumeric ones by ASCII, a shorter prefix first.
std::strong_ordering compare_idents(const std::vector<std::string>& a,
                                    const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const std::string& x = a[i];
    const std::string& y = b[i];
    bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      std::string_view xs = x, ys = y;
      // Leading zeros are stripped before comparing by value. For "000", find_first_not_of gives
      // npos, and the min with the size strips it to an empty view.
      xs.remove_prefix(std::min(xs.find_first_not_of('0'), xs.size()));
      ys.remove_prefix(std::min(ys.find_first_not_of('0'), ys.size()));
      // Once leading zeros are gone, the longer digit string is the larger number, so "10" ranks
      // above "9" at any length without converting.
      if (xs.size() != ys.size()) return xs.size() <=> ys.size();
      if (auto c = xs.compare(ys); c != 0) return c <=> 0;
      // Equal values spelled differently, as "01" and "1" in build metadata, still order by length
      // ("01" above "1"). So two different identifiers never compare equal.
      if (auto c = x.size() <=> y.size(); c != 0) return c;
    } else if (xn != yn) {
      // A numeric identifier ranks below an alphanumeric one: "1" < "alpha".
      return xn ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = x.compare(y); c != 0) {
      return c <=> 0;
    }
  }
  // When all shared identifiers are equal, the shorter list ranks lower ("alpha" < "alpha.1"); two
  // empty lists are equal.
  return a.size() <=> b.size();
}

}  // namespace

Result<SemVer> parse_semver(std::string_view text) {
  if (text.empty()) return make_err(std::string("empty string, expected a semver version"));
  SemVer v;
  std::string_view core = text;
  // The '+' is split off first because '-' may appear inside identifiers: "1.0.0-rc+b-5" gives pre
  // "rc" and build "b-5". The first '-' of the rest then starts the pre-release, so "1.0.0-rc-1"
  // gives pre "rc-1".
  std::size_t plus = core.find('+');
  std::string_view build, pre;
  bool has_build = plus != std::string_view::npos;
  if (has_build) {
    build = core.substr(plus + 1);
    core = core.substr(0, plus);
  }
  std::size_t dash = core.find('-');
  bool has_pre = dash != std::string_view::npos;
  if (has_pre) {
    pre = core.substr(dash + 1);
    core = core.substr(0, dash);
  }
  std::size_t d1 = core.find('.');
  std::size_t d2 = d1 == std::string_view::npos ? d1 : core.find('.', d1 + 1);
  if (d1 == std::string_view::npos || d2 == std::string_view::npos ||
      core.find('.', d2 + 1) != std::string_view::npos)
    return make_err(std::string("expected major.minor.patch"));
  // Each TOLVA_TRY returns at the first failing part, so major is reported before minor and minor
  // before patch.
  TOLVA_TRY(major, parse_number(core.substr(0, d1), "major"));
  TOLVA_TRY(minor, parse_number(core.substr(d1 + 1, d2 - d1 - 1), "minor"));
  TOLVA_TRY(patch, parse_number(core.substr(d2 + 1), "patch"));
  v.major = major;
  v.minor = minor;
  v.patch = patch;
  if (has_pre) {
    TOLVA_TRY(ids, parse_idents(pre, true));
    v.pre = std::move(ids);
  }
  if (has_build) {
    TOLVA_TRY(ids, parse_idents(build, false));
    v.build = std::move(ids);
  }
  return v;
}

std::strong_ordering compare_semver(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release ranks above its own pre-releases: 1.0.0 > 1.0.0-rc.1.
  if (a.pre.empty() != b.pre.empty())
    return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (auto c = compare_idents(a.pre, b.pre); c != 0) return c;
  // Build metadata also decides the order: 1.0.0 < 1.0.0+5 < 1.0.0+6. Two versions compare equal
  // only when all of their parts are the same strings.
  if (a.build.empty() != b.build.empty())
    return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  return compare_idents(a.build, b.build);
}

Result<void> check_rfc3339(std::string_view s) {
  std::size_t i = 0;
  // Reads exactly n ASCII digits at i as a number, with no sign or space allowed, and advances i
  // only when all n are digits.
  auto digits = [&](std::size_t n, int& out) -> bool {
    if (i + n > s.size()) return false;
    out = 0;
    for (std::size_t k = 0; k < n; ++k) {
      char c = s[i + k];
      if (!is_digit(c)) return false;
      out = out * 10 + (c - '0');
    }
    i += n;
    return true;
  };
  // Consumes one character equal to a, or to b when b is given. The `b &&` test keeps the default
  // 0 from matching a NUL in the text.
  auto expect = [&](char a, char b = 0) -> bool {
    if (i < s.size() && (s[i] == a || (b && s[i] == b))) {
      ++i;
      return true;
    }
    return false;
  };
  int year, month, day, hour, minute, second;
  if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day))
    return make_err(std::string("the date is not in the form YYYY-MM-DD"));
  if (month < 1 || month > 12)
    return make_err(std::string("the 'month' component is out of range"));
  // The month was checked to lie in 1 to 12 just above, so days[month - 1] stays inside the table.
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap years: 2024 and 2000 are leap years and 1900 is not, so "1900-02-29" fails and
  // "2000-02-29" passes.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int max_day = days[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day < 1 || day > max_day) return make_err(std::string("the 'day' component is out of range"));
  if (!expect('T', 't')) return make_err(std::string("a 'T' separator must follow the date"));
  if (!digits(2, hour) || !expect(':') || !digits(2, minute) || !expect(':') || !digits(2, second))
    return make_err(std::string("the time is not in the form HH:MM:SS"));
  if (hour > 23) return make_err(std::string("the 'hour' component is out of range"));
  if (minute > 59) return make_err(std::string("the 'minute' component is out of range"));
  // A second of 60 is accepted, for a leap second.
  if (second > 60) return make_err(std::string("the 'second' component is out of range"));
  // A fraction may have any number of digits, but at least one: ".5" and ".000001" pass, while a
  // bare "." fails.
  if (expect('.')) {
    std::size_t start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    if (i == start) return make_err(std::string("a fraction of a second needs digits"));
  }
  // Without Z or z, an offset is required: a sign, then HH:MM, as in "+01:00". A time with neither
  // fails.
  if (!expect('Z', 'z')) {
    if (i >= s.size() || (s[i] != '+' && s[i] != '-'))
      return make_err(std::string("the UTC offset is missing"));
    ++i;
    int oh, om;
    if (!digits(2, oh) || !expect(':') || !digits(2, om))
      return make_err(std::string("the UTC offset is not in the form +HH:MM"));
    if (oh > 23 || om > 59) return make_err(std::string("the 'offset' component is out of range"));
  }
  // Anything after a complete time stamp, even a space, fails.
  if (i != s.size()) return make_err(std::string("unexpected trailing characters"));
  return {};
}

}  // namespace tolva

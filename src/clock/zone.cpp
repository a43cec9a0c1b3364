#include "clock/zone.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace tolva {

using std::chrono::seconds;

namespace {

constexpr int64_t kHour = 3600;

// When in a year a change happens.
struct ChangeRule {
  enum class Kind { Julian, Day, MonthWeek };
  Kind kind = Kind::MonthWeek;
  unsigned day = 0;  // Julian: 1..365; Day: 0..365
  unsigned month = 1, week = 1, weekday = 0;
  int64_t time = 2 * kHour;  // seconds after the local midnight of that day

  date::local_seconds in(date::year y) const {
    date::local_days d;
    switch (kind) {
      case Kind::Julian:
        // February 29 is never counted: J60 is March 1 in every year.
        d = date::local_days{y / 1 / 1} +
            date::days{static_cast<int>(day) - 1 + (y.is_leap() && day >= 60 ? 1 : 0)};
        break;
      case Kind::Day:
        d = date::local_days{y / 1 / 1} + date::days{static_cast<int>(day)};
        break;
      case Kind::MonthWeek: {
        const date::weekday wd{weekday};
        const date::month m{month};
        d = week == 5 ? date::local_days{y / m / wd[date::last]}
                      : date::local_days{y / m / wd[week]};
        break;
      }
    }
    return date::local_seconds{d} + seconds{time};
  }
};

// A rule as read, offsets in seconds east of UTC.
struct RuleFields {
  std::string std_abbrev;
  int64_t std_offset = 0;
  bool has_dst = false;
  std::string dst_abbrev;
  int64_t dst_offset = 0;
  ChangeRule start, end;
};

// A strict reader of the rule's text; each step returns false on a mistake.
class RuleReader {
 public:
  explicit RuleReader(std::string_view text) : s_(text) {}

  std::optional<RuleFields> read() {
    RuleFields fields;
    if (!name(fields.std_abbrev) || !offset(fields.std_offset)) return std::nullopt;
    if (done()) return fields;
    fields.has_dst = true;
    if (!name(fields.dst_abbrev)) return std::nullopt;
    fields.dst_offset = fields.std_offset + kHour;
    if (!done() && peek() != ',' && !offset(fields.dst_offset)) return std::nullopt;
    if (done()) {
      // No changes given: those of the US, as the C library assumes.
      fields.start = {ChangeRule::Kind::MonthWeek, 0, 3, 2, 0, 2 * kHour};
      fields.end = {ChangeRule::Kind::MonthWeek, 0, 11, 1, 0, 2 * kHour};
      return fields;
    }
    if (!take(',') || !change(fields.start) || !take(',') || !change(fields.end) || !done())
      return std::nullopt;
    return fields;
  }

 private:
  bool done() const { return i_ == s_.size(); }
  char peek() const { return done() ? '\0' : s_[i_]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  static bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // Three or more letters, or <...> of letters, digits, '+' and '-'.
  bool name(std::string& out) {
    const size_t begin = i_;
    if (take('<')) {
      while (!done() && (is_alpha(peek()) || is_digit(peek()) || peek() == '+' || peek() == '-'))
        ++i_;
      out = std::string(s_.substr(begin + 1, i_ - begin - 1));
      return take('>') && out.size() >= 3;
    }
    while (!done() && is_alpha(peek())) ++i_;
    out = std::string(s_.substr(begin, i_ - begin));
    return out.size() >= 3;
  }

  // 1 to `digits` digits, at most `max`.
  bool number(unsigned digits, unsigned max, unsigned& out) {
    unsigned value = 0, n = 0;
    while (n < digits && is_digit(peek())) {
      value = value * 10 + static_cast<unsigned>(peek() - '0');
      ++i_;
      ++n;
    }
    if (n == 0 || is_digit(peek()) || value > max) return false;
    out = value;
    return true;
  }

  // [+-]h[h...][:mm[:ss]] with at most `max_hours` hours, in seconds.
  bool duration(unsigned hour_digits, unsigned max_hours, int64_t& out) {
    const bool negative = take('-');
    if (!negative) take('+');
    unsigned h = 0, m = 0, sec = 0;
    if (!number(hour_digits, max_hours, h)) return false;
    if (take(':')) {
      if (!number(2, 59, m)) return false;
      if (take(':') && !number(2, 59, sec)) return false;
    }
    const int64_t value = int64_t{h} * kHour + int64_t{m} * 60 + sec;
    out = negative ? -value : value;
    return true;
  }

  // The offset as written is west of UTC; kept east of it.
  bool offset(int64_t& east) {
    int64_t west = 0;
    if (!duration(2, 24, west)) return false;
    east = -west;
    return true;
  }

  bool change(ChangeRule& rule) {
    unsigned a = 0, b = 0, c = 0;
    if (take('J')) {
      if (!number(3, 365, a) || a == 0) return false;
      rule.kind = ChangeRule::Kind::Julian;
      rule.day = a;
    } else if (take('M')) {
      if (!number(2, 12, a) || a == 0 || !take('.') || !number(1, 5, b) || b == 0 || !take('.') ||
          !number(1, 6, c))
        return false;
      rule.kind = ChangeRule::Kind::MonthWeek;
      rule.month = a;
      rule.week = b;
      rule.weekday = c;
    } else {
      if (!number(3, 365, a)) return false;
      rule.kind = ChangeRule::Kind::Day;
      rule.day = a;
    }
    rule.time = 2 * kHour;
    return !take('/') || duration(3, 167, rule.time);
  }

  std::string_view s_;
  size_t i_ = 0;
};

constexpr int64_t kFirstYear = static_cast<int>(date::year::min()) + 2;
constexpr int64_t kLastYear = static_cast<int>(date::year::max()) - 2;

date::sys_info constant_info(int64_t offset, const std::string& abbrev) {
  date::sys_info info{};
  info.begin = date::sys_days{date::year::min() / 1 / 1};
  info.end = date::sys_days{date::year::max() / 12 / 31};
  info.offset = seconds{offset};
  info.save = std::chrono::minutes{0};
  info.abbrev = abbrev;
  return info;
}

}  // namespace

// The zone a rule describes: the rule as written, its fields, and the
// instants of its changes computed from them.
struct RuleBasedZone {
  std::string text;
  RuleFields fields;

  // The instants daylight saving time starts and ends in year y.
  int64_t start_in(int64_t y) const {
    return (fields.start.in(date::year{static_cast<int>(y)}) - seconds{fields.std_offset})
        .time_since_epoch()
        .count();
  }
  int64_t end_in(int64_t y) const {
    return (fields.end.in(date::year{static_cast<int>(y)}) - seconds{fields.dst_offset})
        .time_since_epoch()
        .count();
  }

  // Whether daylight saving time is in force at t, decided in t's UTC year
  // as the C library decides it: from the start to the end, or, where the
  // end comes first in the year (the southern hemisphere), outside of them.
  bool dst_at(int64_t t, int64_t y) const {
    const int64_t start = start_in(y), end = end_in(y);
    return start > end ? (t < end || t >= start) : (t >= start && t < end);
  }

  date::sys_info info_at(date::sys_seconds instant) const {
    const int64_t t = instant.time_since_epoch().count();
    const int64_t y =
        static_cast<int>(date::year_month_day{date::floor<date::days>(instant)}.year());
    if (!fields.has_dst || y < kFirstYear || y > kLastYear)
      return constant_info(fields.std_offset, fields.std_abbrev);
    const bool dst = dst_at(t, y);
    date::sys_info info{};
    info.offset = seconds{dst ? fields.dst_offset : fields.std_offset};
    info.save = std::chrono::duration_cast<std::chrono::minutes>(
        seconds{dst ? fields.dst_offset - fields.std_offset : 0});
    info.abbrev = dst ? fields.dst_abbrev : fields.std_abbrev;
    // The changes nearest before and after t.
    std::array<int64_t, 6> changes{start_in(y - 1), end_in(y - 1),   start_in(y),
                                   end_in(y),       start_in(y + 1), end_in(y + 1)};
    std::sort(changes.begin(), changes.end());
    auto after = std::upper_bound(changes.begin(), changes.end(), t);
    const int64_t begin = after == changes.begin() ? changes.front() : *(after - 1);
    const int64_t end = after == changes.end() ? changes.back() : *after;
    info.begin = date::sys_seconds{seconds{begin}};
    info.end = date::sys_seconds{seconds{end}};
    return info;
  }

  date::local_info info_at(date::local_seconds local) const {
    date::local_info result{};
    const int64_t l = local.time_since_epoch().count();
    if (!fields.has_dst) {
      result.result = date::local_info::unique;
      result.first = info_at(date::sys_seconds{seconds{l - fields.std_offset}});
      return result;
    }
    // The local time read with the larger offset is the earlier instant.
    const int64_t larger = std::max(fields.std_offset, fields.dst_offset);
    const int64_t smaller = std::min(fields.std_offset, fields.dst_offset);
    const date::sys_info earlier = info_at(date::sys_seconds{seconds{l - larger}});
    const date::sys_info later = info_at(date::sys_seconds{seconds{l - smaller}});
    const bool earlier_holds = earlier.offset.count() == larger;
    const bool later_holds = later.offset.count() == smaller;
    if (earlier_holds && later_holds && larger != smaller) {
      result.result = date::local_info::ambiguous;
      result.first = earlier;
      result.second = later;
    } else if (earlier_holds || later_holds) {
      result.result = date::local_info::unique;
      result.first = earlier_holds ? earlier : later;
    } else {
      // Skipped by the clocks: before the gap, then after it.
      result.result = date::local_info::nonexistent;
      result.first = earlier;
      result.second = later;
    }
    return result;
  }
};

std::optional<Zone> Zone::from_rule(std::string_view rule) {
  std::optional<RuleFields> fields = RuleReader(rule).read();
  if (!fields) return std::nullopt;
  // One zone for each text, kept for the life of the process as the
  // database's zones are; a process meets few.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<RuleBasedZone>, std::less<>> zones;
  std::lock_guard lock(mutex);
  auto it = zones.find(rule);
  if (it == zones.end()) {
    auto made =
        std::make_unique<RuleBasedZone>(RuleBasedZone{std::string(rule), std::move(*fields)});
    it = zones.emplace(std::string(rule), std::move(made)).first;
  }
  Zone zone;
  zone.rule_ = it->second.get();
  return zone;
}

date::sys_info Zone::get_info(date::sys_seconds instant) const {
  if (named_) return named_->get_info(instant);
  if (rule_) return rule_->info_at(instant);
  return constant_info(0, "UTC");
}

date::local_info Zone::get_info(date::local_seconds local) const {
  if (named_) return named_->get_info(local);
  if (rule_) return rule_->info_at(local);
  date::local_info result{};
  result.result = date::local_info::unique;
  result.first = constant_info(0, "UTC");
  return result;
}

std::string Zone::name() const {
  if (named_) return named_->name();
  if (rule_) return rule_->text;
  return "UTC";
}

}  // namespace tolva

#pragma once
// The local zone as every local-time computation of the program uses it: a
// zone of the tz database, a zone written as a rule in the form TZ takes
// ("CET-1CEST,M3.5.0,M10.5.0/3"), or UTC.
#include <optional>
#include <string>
#include <string_view>

#include <date/tz.h>

namespace tolva {

struct RuleBasedZone;

// A small value: a database zone or a rule, each living as long as the
// process. Asked as date::time_zone is: get_info of an instant gives the
// offset in force; get_info of a local time says whether it exists once,
// twice (ambiguous, the earlier reading first) or not at all (nonexistent).
class Zone {
 public:
  // UTC.
  Zone() = default;
  // A zone of the tz database; null is UTC.
  Zone(const date::time_zone* named) : named_(named) {}  // NOLINT: implicit on purpose
  // A zone written as a rule: std offset [dst [offset] [,start[/time],end[/time]]]
  // with names of three or more letters (or <+0330>), offsets of up to 24
  // hours west of UTC (negative: east), and changes given as Jn (day 1 to
  // 365, never February 29), n (day 0 to 365) or Mm.w.d (the d-th weekday of
  // week w of month m, 5 the last) at a time of -167 to 167 hours, 2:00 by
  // default. A daylight-saving name without changes takes the US rules.
  // None when the text is not such a rule.
  static std::optional<Zone> from_rule(std::string_view rule);

  date::sys_info get_info(date::sys_seconds instant) const;
  date::local_info get_info(date::local_seconds local) const;

  // The database's name, the rule as written, or "UTC".
  std::string name() const;

  // Whether this is the UTC of Zone(), with no zone data behind it (a zone
  // of the database named "UTC" is not).
  bool is_utc() const { return named_ == nullptr && rule_ == nullptr; }

  friend bool operator==(const Zone&, const Zone&) = default;

 private:
  const date::time_zone* named_ = nullptr;
  const RuleBasedZone* rule_ = nullptr;
};

}  // namespace tolva

#pragma once
// The running version, semantic versions and the RFC 3339 time stamps the
// release manifest carries.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace tolva {

// The running version.
inline constexpr std::string_view app_version = "1.1.0";

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;    // dot-separated pre-release identifiers
  std::vector<std::string> build;  // dot-separated build identifiers
};

// Strict major.minor.patch[-pre][+build]; the error says what is wrong.
Result<SemVer> parse_semver(std::string_view text);
// Precedence of major, minor, patch, then pre-release (none ranks above any),
// then build metadata (none ranks below any).
std::strong_ordering compare_semver(const SemVer& a, const SemVer& b);

// RFC 3339 date and time ("2026-12-15T03:00:00Z", "…+01:00", fractions).
Result<void> check_rfc3339(std::string_view text);

}  // namespace tolva

#pragma once
// Texts of the status bar that do not depend on the toolkit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "store/records.h"

namespace tolva {

// "H:MM:SS" of the running time, hours unpadded; negative counts as zero.
std::string format_elapsed(int64_t seconds);

// Seconds of a running or finished entry up to now, never negative.
int64_t entry_elapsed(const Entry& entry, int64_t now);

// Worked seconds inside the local day `day`, counted from the entries after
// closing gaps of at most `transition_seconds`; a running entry counts to now.
int64_t worked_seconds_on(const std::vector<Entry>& entries, LocalDate day, int64_t now,
                          uint32_t transition_seconds, const date::time_zone* zone = local_zone());

}  // namespace tolva

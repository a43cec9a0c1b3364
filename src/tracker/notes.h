#pragma once
// Week notes: one free text per week in table `note`, keyed by the ISO date of
// the week's first day. Read and written on the Tracker's connection without a
// reload, a new revision or a notification.
#include <string>
#include <string_view>
#include <utility>

#include "clock/clock.h"
#include "store/database.h"
#include "store/store_error.h"
#include "util/result.h"

namespace tolva {

// (first day - 3 days, first day + 3 days) as ISO dates; a bound outside the
// calendar is the day itself. Keys of equal length sort like dates, so this
// is used directly as BETWEEN bounds.
std::pair<std::string, std::string> note_key_window(LocalDate date);

// Stores `text` exactly as typed for the week starting `week_start`. A blank
// text deletes the week's rows instead (one statement). Otherwise, in one
// transaction, every row of the window is replaced by one row under the key
// already used in the window (the exact first day preferred, else the
// earliest), or under the first day. Text that is not UTF-8 is refused before
// anything is written.
Result<void, StoreError> save_week_note(Connection& db, LocalDate week_start,
                                        std::string_view text);

// The bodies of the window's rows in key order, joined by a blank line; the
// empty text when there is none.
Result<std::string, StoreError> load_week_notes(const Connection& db, LocalDate week_start);

}  // namespace tolva

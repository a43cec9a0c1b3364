#pragma once
// The plain statement the later entries are checked against: the rows of the
// Tracker's range, newest first (?1 from, ?2 to).
namespace tolva::test {

inline constexpr const char* kLaterReference =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry WHERE start_ts < ?2 AND "
    "(end_ts IS NULL OR end_ts > ?1 OR (end_ts = start_ts AND start_ts >= ?1)) ORDER BY "
    "start_ts DESC, id DESC";

}  // namespace tolva::test

#include "store/rows.h"
#include "store/transaction.h"
#include "tracker/tracker.h"
#include "util/text.h"

namespace tolva {

namespace {
constexpr const char* kCloseRunning =
    "UPDATE entry SET end_ts = MAX(?1, start_ts) WHERE end_ts IS NULL";
constexpr const char* kStartSql =
    "INSERT INTO entry (description, task_id, start_ts) VALUES (?1, ?2, ?3)";
}  // namespace

Result<void, StoreError> Tracker::start_entry(std::string_view description,
                                              std::optional<int64_t> task_id) {
  NotifyGuard notify_at_end(*this);
  const int64_t now_ts = now();
  const std::string text = trim_whitespace(description);
  // A stored invalid description would fail every later reload, start-up included.
  if (auto bad = invalid_text_error(text, "description")) return make_err(*bad);
  TOLVA_TRY(tx, Transaction::begin(connection));
  // A running entry that starts after now (the clock went back) ends at its
  // start. On any failure the transaction rolls back.
  TOLVA_RETURN_IF_ERROR(execute(connection, kCloseRunning, now_ts));
  TOLVA_RETURN_IF_ERROR(execute(connection, kStartSql, text, task_id, now_ts));
  TOLVA_RETURN_IF_ERROR(tx.commit());
  return reload_after({});
}

Result<void, StoreError> Tracker::stop_entry() {
  NotifyGuard notify_at_end(*this);
  TOLVA_RETURN_IF_ERROR(execute(connection, kCloseRunning, now()));
  return reload_after({});
}

void Tracker::tick() {
  if (today_now() != today) {
    (void)reload();  // a failed reload at the change of date is dropped
    notify();
  } else if (running) {
    notify();
  }
}

void Tracker::show_older_entries() {
  NotifyGuard notify_at_end(*this);
  shown_days = shown_days > UINT64_MAX - 14 ? UINT64_MAX : shown_days + 14;
  (void)reload();
}

}  // namespace tolva

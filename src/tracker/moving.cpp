/*
 * Moves a task into a project at a chosen place and renumbers the positions of that project's
 * tasks in one transaction, then reloads. Only the receiving project is renumbered.
 */
#include "tracker/moving.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <vector>

#include "store/rows.h"
#include "store/transaction.h"
#include "tracker/tracker.h"

namespace tolva {

namespace {

constexpr const char* kOtherTasksSql =
    "SELECT id FROM task WHERE project_id = ?1 AND id != ?2 ORDER BY position, id";
constexpr const char* kSetProjectSql = "UPDATE task SET project_id = ?1 WHERE id = ?2";
constexpr const char* kSetPositionSql = "UPDATE task SET position = ?1 WHERE id = ?2";

Result<int64_t, StoreError> map_id_row(const SQLite::Statement& row) {
  return column_i64(row, 0, "id");
}

// Everything but the transaction itself: the new order of the target project.
Result<void, StoreError> write_move(Connection& db, int64_t task_id, const DropTarget& target) {
  // The target's other tasks in their current order, with the moved task left out so it is not
  // listed twice.
  TOLVA_TRY(ids, query<int64_t>(db, kOtherTasksSql, map_id_row, target.project_id, task_id));
  auto at = ids.end();
  // A before_task not found in the project leaves `at` at the end, so the task is appended.
  if (target.before_task) at = std::find(ids.begin(), ids.end(), *target.before_task);
  ids.insert(at, task_id);

  TOLVA_RETURN_IF_ERROR(execute(db, kSetProjectSql, target.project_id, task_id));
  return guarded([&] {
    SQLite::Statement s(db, kSetPositionSql);
    // Writes positions 0..n-1 in the new order, reusing one statement reset for each row.
    for (size_t i = 0; i < ids.size(); ++i) {
      s.reset();
      bind_all(s, static_cast<int64_t>(i), ids[i]);
      s.exec();
    }
  });
}

}  // namespace

Result<void, StoreError> Tracker::move_task(int64_t task_id, const DropTarget& target) {
  NotifyGuard notify_at_end(*this);
  // Dropping a task right before itself changes nothing, so no transaction is opened.
  if (target.before_task && *target.before_task == task_id) return reload_after({});
  TOLVA_TRY(tx, Transaction::begin(connection));
  auto written = write_move(connection, task_id, target);
  // Rolls back so a changed project_id never stays without the matching positions.
  if (!written) {
    tx.rollback();
    return make_err(written.error());
  }
  return reload_after(tx.commit());
}

}  // namespace tolva

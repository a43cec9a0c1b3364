/*
 * Builds the Tracker's state from the database and passes every row change of the entry table on
 * to the three entry caches. The constructor installs the engine's pre-update hook and the
 * destructor removes it. on_row_changing keeps only main.entry and hands each change to the spans,
 * the suggestion index and the task totals, in that order. reload rebuilds projects, tasks, the
 * running entry and the recent entries from queries. Observers live in shared slots that notify
 * walks through a snapshot copy of, while a Subscription holds only weak pointers, so either side
 * may be destroyed first.
 */
#include "tracker/tracker.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

#include "store/rows.h"
#include "tracker/later.h"
#include "tracker/queries.h"

namespace tolva {

namespace {

constexpr const char* kProjectsSql =
    "SELECT id, name, archived FROM project ORDER BY archived, name COLLATE NOCASE";
constexpr const char* kTasksSql =
    "SELECT id, project_id, name, color, archived FROM task ORDER BY position, id";
constexpr const char* kRunningSql =
    "SELECT id, description, task_id, start_ts, end_ts FROM entry WHERE end_ts IS NULL";

}  // namespace

Result<std::vector<Entry>, StoreError> entries_overlapping(const Tracker& tracker, int64_t from,
                                                           int64_t to) {
  return tracker.spans_.overlapping(tracker.connection, from, to);
}

Tracker::Tracker(Connection conn, SettingsValues values, TrackerClock clock)
    : connection(std::move(conn)), settings(values), clock_(std::move(clock)) {
  today = today_now();
  // The hook receives `this` as its context pointer, which is why the Tracker must stay at one
  // address: its copy constructor is deleted, and so it has no implicit move either.
  sqlite3_preupdate_hook(connection.getHandle(), &Tracker::on_row_changing, this);
}

// Removing the hook before the members are destroyed keeps the engine from calling into a Tracker
// that is being torn down.
Tracker::~Tracker() { sqlite3_preupdate_hook(connection.getHandle(), nullptr, nullptr); }

// The hook signature uses long long for rowids; this check makes sure that matches the engine's
// own rowid type.
static_assert(std::is_same_v<sqlite3_int64, long long>);

void Tracker::on_row_changing(void* tracker, sqlite3* db, int op, const char* schema,
                              const char* table, long long old_rowid, long long new_rowid) {
  // Changes to other tables, or to an entry table in an attached schema, are ignored, so the
  // caches only ever see main.entry.
  if (std::strcmp(table, "entry") != 0 || std::strcmp(schema, "main") != 0) return;
  auto* t = static_cast<Tracker*>(tracker);
  const RowChange change{db, op, old_rowid, new_rowid};
  t->spans_.note_change(change);
  t->suggestion_index_.note_change(change);
  t->task_totals_.note_change(change);
}

Result<void, StoreError> Tracker::reload() {
  today = today_now();
  ++revision;

  TOLVA_TRY(new_projects, query<Project>(connection, kProjectsSql, map_project_row));
  projects = std::move(new_projects);

  TOLVA_TRY(new_tasks, query<Task>(connection, kTasksSql, map_task_row));
  tasks = std::move(new_tasks);

  TOLVA_TRY(new_running, guarded([&]() -> Result<std::optional<Entry>, StoreError> {
              SQLite::Statement s(connection, kRunningSql);
              // Only the first row is read. No row means no running entry, which is an empty
              // optional rather than an error.
              if (!s.executeStep()) return std::optional<Entry>();
              TOLVA_TRY(e, map_entry_row(s));
              return std::optional<Entry>(std::move(e));
            }));
  running = std::move(new_running);

  const int64_t from = day_start_timestamp(first_shown_day(today, shown_days), zone());
  const std::optional<LocalDate> tomorrow = add_days(today, 1);
  // An entry that starts more than the longest gap after today adds nothing to it.
  const int64_t later = day_start_timestamp(tomorrow.value_or(today), zone()) + kLongestGapSeconds;
  TOLVA_TRY(held_later, few_later_entries(connection, from, later, kHeldLater));
  TOLVA_TRY(recent, entries_overlapping(*this, from, later));
  std::vector<Entry> list;
  // held_later is present only when at most kHeldLater entries start at or after `later`. Those
  // newest entries then head the list. Otherwise only a running entry that late is put first,
  // because `recent` stops before `later`.
  if (held_later) {
    list = std::move(*held_later);
  } else if (running && running->start_ts >= later) {
    list.push_back(*running);  // the list's newest; it stays where the sums read it
  }
  list.reserve(list.size() + recent.size());
  for (Entry& e : recent) list.push_back(std::move(e));
  // The list is built completely before it replaces recent_entries, so a query that fails above
  // leaves the old list in place.
  recent_entries = std::move(list);
  later_from = later;
  later_held = held_later.has_value();
  return {};
}

std::optional<std::string> Tracker::task_label(std::optional<int64_t> task_id) const {
  if (!task_id) return std::nullopt;
  auto task =
      std::find_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t.id == *task_id; });
  if (task == tasks.end()) return std::nullopt;
  auto project = std::find_if(projects.begin(), projects.end(),
                              [&](const Project& p) { return p.id == task->project_id; });
  // A task whose project is not loaded is labelled by its own name alone.
  if (project == projects.end()) return task->name;
  return project_task_label(project->name, task->name);
}

Tracker::Subscription Tracker::observe(Observer callback) {
  auto slot = std::make_shared<Slot>();
  slot->callback = std::move(callback);
  // The list holds the strong reference to the slot, and the Subscription only weak ones.
  observers_->slot_list.push_back(slot);
  return Subscription(observers_, slot);
}

void Tracker::notify() {
  // A snapshot keeps every slot alive while its callback runs, even when the
  // callback drops its own subscription.
  auto snapshot = observers_->slot_list;
  for (const auto& slot : snapshot) {
    // A slot removed during this loop is still in the snapshot, but reset has already cleared its
    // flag, so it is skipped.
    if (slot->active && slot->callback) slot->callback();
  }
}

Tracker::Subscription& Tracker::Subscription::operator=(Subscription&& other) noexcept {
  // Without this check, moving a subscription onto itself would reset it and end its observation.
  if (this != &other) {
    reset();
    list_ = std::move(other.list_);
    slot_ = std::move(other.slot_);
  }
  return *this;
}

void Tracker::Subscription::reset() {
  auto slot = slot_.lock();
  auto list = list_.lock();
  // The flag is cleared even when the Tracker is gone, so a notification already running skips
  // this slot.
  if (slot) slot->active = false;
  if (slot && list) {
    auto& slots = list->slot_list;
    slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
  }
  slot_.reset();
  list_.reset();
}

bool Tracker::Subscription::active() const {
  auto slot = slot_.lock();
  return slot && slot->active && !list_.expired();
}

Result<void, StoreError> Tracker::reload_after(const Result<void, StoreError>& write) {
  // A failed write returns its own error and skips the reload.
  TOLVA_RETURN_IF_ERROR(write);
  return reload();
}

}  // namespace tolva

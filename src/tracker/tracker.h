#pragma once
// The one model of the program: it owns the database connection and the
// cached data every page reads, performs every change, and tells its
// observers after each operation.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "model/records.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tracker/closed_recent.h"
#include "tracker/overlap.h"
#include "tracker/settings.h"
#include "tracker/suggestion_index.h"
#include "tracker/task_totals.h"
#include "util/result.h"

namespace tolva {

class Tracker;

// entries_overlapping on the Tracker's connection, the same rows in the same
// order, without reading the whole history: what pages call.
Result<std::vector<Entry>, StoreError> entries_overlapping(const Tracker& tracker, int64_t from,
                                                           int64_t to);

// Where the Tracker reads now and the local zone; tests replace both.
struct TrackerClock {
  std::function<int64_t()> now = [] { return now_timestamp(); };
  std::function<Zone()> zone = [] { return local_zone(); };
};

class Tracker {
 public:
  using Observer = std::function<void()>;

 private:
  struct Slot {
    Observer callback;
    bool active = true;
  };
  struct ObserverList {
    std::vector<std::shared_ptr<Slot>> slot_list;  // not "slots": a Qt macro
  };

 public:
  // Ends its observation when destroyed or reset, also during a notification;
  // outliving the Tracker is harmless.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset();
    bool active() const;

   private:
    friend class Tracker;
    Subscription(std::weak_ptr<ObserverList> list, std::weak_ptr<Slot> slot)
        : list_(std::move(list)), slot_(std::move(slot)) {}
    std::weak_ptr<ObserverList> list_;
    std::weak_ptr<Slot> slot_;
  };

  // Notifies once when it goes out of scope: operations create one first so
  // that every path, early returns included, ends with one notification.
  class NotifyGuard {
   public:
    explicit NotifyGuard(Tracker& t) : t_(t) {}
    ~NotifyGuard() { t_.notify(); }
    NotifyGuard(const NotifyGuard&) = delete;
    NotifyGuard& operator=(const NotifyGuard&) = delete;

   private:
    Tracker& t_;
  };

  // `today` starts as the local date of the clock's now; nothing is loaded
  // until the first reload.
  Tracker(Connection connection, SettingsValues settings, TrackerClock clock = {});
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;
  ~Tracker();

  // --- state (pages read these; only the Tracker's operations change them) ---
  Connection connection;
  SettingsValues settings;
  std::vector<Project> projects;  // active first, then by name (ASCII case ignored)
  std::vector<Task> tasks;        // by position, then id
  std::optional<Entry> running;
  std::vector<Entry> recent_entries;  // from the start of today - shown_days, newest first
  // The entries of that range that start at or after later_from (past the
  // end of today and the longest gap that closing can bridge) are held in
  // recent_entries only while there are at most kHeldLater of them. With
  // more, later_held is false and recent_entries stops before later_from
  // (the running entry is always in it): today and the days before, all that
  // the sums of today and the last days read. The Today list then reads the
  // later ones a page at a time (tracker/later.h).
  static constexpr size_t kHeldLater = 1000;
  int64_t later_from = 0;
  bool later_held = true;
  LocalDate today;
  uint64_t shown_days = 14;
  uint64_t revision = 0;

  // Sets today, raises the revision, then replaces projects, tasks, the
  // running entry and the recent entries in turn; stops at the first failing
  // query, keeping what the earlier steps replaced. Does not notify.
  Result<void, StoreError> reload();

  // "{project} › {task}"; the task's name alone when its project is not
  // loaded; none for no task or an unknown id.
  std::optional<std::string> task_label(std::optional<int64_t> task_id) const;

  // The recent entries with short gaps closed as of `now`, descriptions left
  // empty: closed once a revision, second and gap setting (tracker/closed_recent.h).
  const std::vector<Entry>& closed_recent_entries(int64_t now) const;
  const ClosedRecent& closed_recent() const { return closed_recent_; }

  // --- observers ---
  [[nodiscard]] Subscription observe(Observer callback);
  // Calls every observer once. Observers added during the call are not
  // called; observers removed during the call are not called any more.
  void notify();

  // --- clock ---
  int64_t now() const { return clock_.now(); }
  Zone zone() const { return clock_.zone(); }
  LocalDate today_now() const { return today_local(now(), zone()); }

  // --- helpers for operations ---
  // After a write: on failure its error; on success the reload's result.
  // Does not notify.
  Result<void, StoreError> reload_after(const Result<void, StoreError>& write);

  // --- settings ---
  // Validates (target, gaps, day bar, working days), writes the eleven rows
  // in order without a transaction, takes the values over, applies the
  // language and notifies, also on failure. Never reloads.
  Result<void, StoreError> save_settings(const SettingsValues& values);

  // --- timer ---
  // Closes the running entry at the later of now and its start and inserts a
  // new running entry, in one transaction; the description is trimmed.
  Result<void, StoreError> start_entry(std::string_view description,
                                       std::optional<int64_t> task_id);
  // Ends the running entry (if any) at the later of now and its start.
  Result<void, StoreError> stop_entry();
  // Once a second: reloads when the local date changed (errors dropped) and
  // notifies; otherwise notifies only while an entry runs.
  void tick();
  // Reaches 14 days further back; reload errors are dropped.
  void show_older_entries();

  // --- entries, projects and tasks, moving, import ---
  // Each checks its input, runs its statements, reloads after a successful
  // write and notifies on every path. The error keeps its kind (a used name
  // is the message "error.name_used", a failure of the database a database
  // error); fmt_store_error gives the text to show. Descriptions and names
  // are trimmed; a name that then shows nothing (see shows_nothing) is
  // refused as blank. See tracker/editing.h for the entry form's save.
  // Adds an ended entry; end == start is allowed.
  Result<void, StoreError> add_entry(std::string_view description, std::optional<int64_t> task_id,
                                     int64_t start, int64_t end);
  // Rewrites description, task, start and end of the entry with that id; no
  // end keeps (or makes) it running.
  Result<void, StoreError> update_entry(const Entry& entry);
  Result<void, StoreError> delete_entry(int64_t id);
  // The new project's id.
  Result<int64_t, StoreError> add_project(std::string_view name);
  // Name and archived flag.
  Result<void, StoreError> update_project(const Project& project);
  // Deletes its tasks too; their entries stay without a task.
  Result<void, StoreError> delete_project(int64_t id);
  // Appends the task after every task of the project; returns its id.
  Result<int64_t, StoreError> add_task(int64_t project_id, std::string_view name, uint32_t color);
  // Project, name, colour and archived flag; a task given another project
  // goes after that project's tasks.
  Result<void, StoreError> update_task(const Task& task);
  // Its entries stay without a task.
  Result<void, StoreError> delete_task(int64_t id);
  // Places the task in the target project before `before_task` (or at its
  // end) and numbers that project's tasks 0, 1, 2 ... in one transaction.
  // DropTarget: tracker/moving.h.
  Result<void, StoreError> move_task(int64_t task_id, const struct DropTarget& target);
  // Copies a previous tracker's database in one transaction and reloads.
  // ImportSummary: tracker/import.h.
  Result<struct ImportSummary, StoreError> import_tracker_database(
      const std::filesystem::path& path);

  // What the caches of entry data know; for tests and benchmarks.
  const EntrySpans& entry_spans() const { return spans_; }
  const SuggestionIndex& suggestion_index() const { return suggestion_index_; }
  const TaskTotalsCache& task_totals_cache() const { return task_totals_; }

 private:
  friend Result<std::vector<Entry>, StoreError> entries_overlapping(const Tracker&, int64_t,
                                                                    int64_t);
  friend Result<std::vector<Suggestion>, StoreError> query_suggestions(const Tracker&,
                                                                       std::string_view);
  friend Result<std::vector<TaskTotal>, StoreError> task_totals(const Tracker&, int64_t);
  // Every row of `entry` this connection writes, as the engine reports it
  // just before the change, whichever code runs the statement.
  static void on_row_changing(void* tracker, sqlite3* db, int op, const char* schema,
                              const char* table, long long old_rowid, long long new_rowid);

  TrackerClock clock_;
  std::shared_ptr<ObserverList> observers_ = std::make_shared<ObserverList>();
  // Caches of the connection's entries; reading them keeps them current
  // (tracker/entry_watch.h).
  mutable EntrySpans spans_;
  mutable SuggestionIndex suggestion_index_;
  mutable TaskTotalsCache task_totals_;
  // The closed copy of recent_entries that the readers of one tick share.
  mutable ClosedRecent closed_recent_;
};

}  // namespace tolva

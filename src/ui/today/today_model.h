#pragma once
// What the Today page shows, worked out from plain values: day groups, day
// totals, the day bar, the texts of entry rows, the dashboard and the chart of
// the last seven days. No Qt here, so every rule can be tested as a table.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "clock/clock.h"
#include "model/records.h"
#include "report/report.h"

namespace tolva::today {

// Label of a task with its project ("Writing › Book"), none when unknown.
using TaskLabelFn = std::function<std::optional<std::string>(std::optional<int64_t>)>;

// --- page width ---------------------------------------------------------

inline constexpr int kDashboardWidth = 360;
inline constexpr int kMainMinWidth = 480;

// Whether the dashboard column fits beside the main column in a window of that
// width beside a sidebar of that width (kit::Sidebar::width_for).
bool dashboard_fits(double window_width, int sidebar_width);

// A search text that is more than white space.
bool is_searching(std::string_view search_text);

// --- days ---------------------------------------------------------------

// For each day, the positions in `closed` of the entries that overlap it and
// the seconds they add to it. The days may come in any order: an entry whose
// start the calendar cannot represent groups under the epoch's day, wherever
// the list puts it.
struct DayOverlaps {
  std::vector<std::vector<size_t>> positions;  // per day, ascending
  std::vector<int64_t> totals;
  friend bool operator==(const DayOverlaps&, const DayOverlaps&) = default;
};
DayOverlaps day_overlaps(const std::vector<DayBounds>& days, const std::vector<Entry>& closed,
                         int64_t now);

// "Today", "Yesterday" or "Tue 5 Mar" in the current language; a day of
// another year than today's adds its year ("Sun 12 Aug 2035").
std::string day_label(LocalDate date, LocalDate today);

// Entry id -> start after the closing of short gaps.
std::unordered_map<int64_t, int64_t> shown_starts(const std::vector<Entry>& closed);

// Sum of the gap segments.
int64_t breaks_of(const std::vector<DaySegment>& segments);

// --- day bar ------------------------------------------------------------

struct BarWindow {
  int64_t start = 0;  // Unix seconds of the bar's left edge
  int64_t end = 0;
  float span = 0;  // end - start
  uint32_t from_hour = 0;
  uint32_t to_hour = 0;
  friend bool operator==(const BarWindow&, const BarWindow&) = default;
};

// The hours the bar covers: the settings' hours, widened to whole hours
// around every segment, never past the day's end.
BarWindow bar_window(const std::vector<DaySegment>& segments, DayBounds day,
                     uint32_t day_start_hour, uint32_t day_end_hour);

struct BarPiece {
  bool gap = false;
  std::optional<int64_t> task_id;
  int64_t start = 0;
  int64_t end = 0;
  float left = 0;   // fraction of the bar's width, 0 … 1
  float width = 0;  // fraction of the bar's width, not limited
};

// One piece per segment, in order. A bar without length has pieces of no width.
std::vector<BarPiece> bar_pieces(const std::vector<DaySegment>& segments, const BarWindow& bar);

// Day 1 is 1 January of year 1; segment ids are day_number * 1000 + index.
int64_t day_number(LocalDate date);

// "Writing › Book: 1h 05 (09:00–10:05)" or "Break (untracked): …".
std::string segment_tip(const BarPiece& piece, const TaskLabelFn& label, bool twelve_hour,
                        Zone zone);

// --- entry rows ---------------------------------------------------------

// What an entry row shows of its times.
struct EntryTimes {
  std::string range;     // "09:00–17:30", "22:00–01:30 +1d", "09:00–now"
  std::string duration;  // format_duration of end point - shown start
  std::string tip;       // the transition tip, empty when not moved
  int64_t seconds = 0;
  int64_t transition = 0;
};

EntryTimes entry_times(const Entry& entry, int64_t shown_start, int64_t now, bool twelve_hour,
                       Zone zone);

// What a screen reader reads for a row: what a sighted user reads on it, in
// the row's forms ("Email, Internal › Admin, 11:46–13:32, 1h 46"); a running
// row says that it runs ("…, 08:54–now, Running, 5m so far"). No task label:
// none in the text.
std::string entry_row_name(std::string_view description, std::string_view task_label,
                           std::string_view range, std::string_view duration, bool running);

// The text for an entry without description is the page's business; this
// says whether the row shows it.
inline bool shows_no_description(const Entry& e) { return e.description.empty(); }

// --- the list -----------------------------------------------------------
// The steps by which the list goes from the entries to its widgets: which
// entries it shows, which days they make, which days get widgets now and
// which widgets they take over, which row texts still hold, and how tall the
// spacers that stand for the rest are.

// What the list shows: the search results while a search runs; else, while
// the Tracker does not hold the entries after today, a window of them read
// from the file; else the Tracker's recent entries.
enum class ListSource { Search, Window, Recent };
ListSource list_source(bool searching, bool later_held);

// The closed list while windowed: the window's context with short gaps
// closed, then those of the Tracker's closed entries that are not in it.
std::vector<Entry> window_closed(const std::vector<Entry>& context,
                                 const std::vector<Entry>& closed_recent, int64_t now,
                                 uint32_t transition_seconds);

// One day of the list: its date, bounds, number and rows (positions in the
// list, in list order).
struct DayShape {
  LocalDate date;
  DayBounds bounds;
  int64_t day_number = 0;
  std::vector<size_t> rows;
  friend bool operator==(const DayShape&, const DayShape&) = default;
};

// The days of the list (newest first): a new day wherever the local date of
// an entry's start differs from the one before it.
std::vector<DayShape> day_shapes(const std::vector<Entry>& list, Zone zone);

// What a day takes in the list before it is built: its head, and a row per entry.
struct DayHeights {
  int head = 0;
  int row = 0;
};

// How many days from `from` on it takes to fill `budget_px` (the last one
// may reach past it); none for a budget of nothing.
size_t days_filling(const std::vector<DayShape>& days, size_t from, int budget_px, DayHeights h);

// The days that get widgets now: those built before and at least those that
// fill the screen; and those wanted once this is shown, a further `ahead_px`
// down.
struct BuildPlan {
  size_t now = 0;
  size_t ahead = 0;
  friend bool operator==(const BuildPlan&, const BuildPlan&) = default;
};
BuildPlan days_to_build(const std::vector<DayShape>& days, size_t built, int screen_px,
                        int ahead_px, DayHeights h);

// Whether a running entry is among the day's rows or overlaps it (positions
// in `closed`): only such a day changes while nothing but the time moves.
bool day_runs(const DayShape& day, const std::vector<Entry>& list,
              const std::vector<size_t>& overlapping, const std::vector<Entry>& closed);

// For each day shown now, the place among the widgets shown before of the
// one it takes over: the first not yet taken of the same day number (a date
// may head two groups); none where a new one is built.
std::vector<std::optional<size_t>> kept_days(const std::vector<int64_t>& before,
                                             const std::vector<int64_t>& now);

// The row listed right after the entry `id` (the first one an "older" load
// added after it): its day among `days` and its entry; none when `id` is not
// listed or is the last.
struct RowPlace {
  size_t day = 0;
  int64_t entry_id = 0;
  friend bool operator==(const RowPlace&, const RowPlace&) = default;
};
std::optional<RowPlace> row_after(const std::vector<Entry>& list, const std::vector<DayShape>& days,
                                  int64_t id);

// What a row's texts were made from besides its entry.
struct RowSource {
  int64_t shown_start = 0;
  uint64_t revision = 0;    // of the list
  uint64_t generation = 0;  // of the search results, 0 for the recent entries
  friend bool operator==(const RowSource&, const RowSource&) = default;
};
// Whether the texts of an ended row, made from `made_from` and `made`, still
// hold for `entry` and `now`: the same shown start, and the same list (within
// a revision its entries stay as they are) or the same entry.
bool row_texts_hold(const RowSource& made, const Entry& made_from, const RowSource& now,
                    const Entry& entry);

// What the spacers add up to at most (a widget is at most 16777215 px high).
inline constexpr double kMostSpacerHeight = 4'000'000;

struct SpacerInput {
  DayHeights heights;
  const std::vector<DayShape>* days = nullptr;
  size_t built = 0;  // the first days, which have their widgets
  // While windowed: the later entries outside the window and the Tracker's
  // below it are spacers too.
  bool windowed = false;
  size_t list_size = 0;
  uint64_t later_count = 0;
  size_t recent_count = 0;
  uint64_t window_start = 0;
  size_t window_size = 0;
  bool reaches_end = false;
};
struct Spacers {
  int above = 0;                    // the later entries above the window
  int below = 0;                    // the days not built, and the entries below the window
  std::optional<double> per_entry;  // while windowed: the height of one entry outside it
  friend bool operator==(const Spacers&, const Spacers&) = default;
};
// The days not built keep their place in the scroll range. While windowed,
// the spacers stand for the entries outside the window at the height a day's
// rows and head take per entry, scaled down to stay within kMostSpacerHeight.
Spacers spacer_heights(const SpacerInput& in);

// --- timer row ----------------------------------------------------------

// Seconds the running entry has run, counting the transition that closing
// the gap before it adds; 0 when nothing runs.
int64_t running_elapsed(const std::optional<Entry>& running, const std::vector<Entry>& closed,
                        int64_t now);

// Whether a suggestion's task may be taken over: known, active, in an active
// known project.
bool task_usable(std::optional<int64_t> task_id, const std::vector<Task>& tasks,
                 const std::vector<Project>& projects);

// The colour of a known task (archived ones too), none otherwise.
std::optional<uint32_t> task_color(std::optional<int64_t> task_id, const std::vector<Task>& tasks);

// Moves the suggestion highlight for Up (-1) or Down (+1) over n suggestions.
std::optional<size_t> move_highlight(std::optional<size_t> highlight, size_t n, int direction);

// --- dashboard ----------------------------------------------------------

struct WhereItem {
  std::optional<int64_t> task_id;
  std::string label;
  int64_t seconds = 0;
  std::optional<uint32_t> color;  // none: the muted colour
};

struct ChartDay {
  std::string label;
  double hours = 0;
  friend bool operator==(const ChartDay&, const ChartDay&) = default;
};

struct Dashboard {
  int64_t worked = 0;
  int64_t target = 0;
  int64_t breaks = 0;
  float progress = 0;  // 0 … 100
  bool reached = false;
  std::string worked_text;     // "5h 00"
  std::string of_target_text;  // "of 8h 00"
  std::string balance_text;    // "3h 00 to go" or "10m over the target"
  std::string breaks_text;     // empty when there are no breaks
  std::vector<WhereItem> where;
  std::vector<ChartDay> chart;
};

struct DashboardInput {
  LocalDate today;
  int64_t now = 0;
  uint32_t target_minutes = 480;
  uint8_t work_days = 31;
  const std::vector<Entry>* closed = nullptr;
  const std::vector<Task>* tasks = nullptr;
  TaskLabelFn label;
  Zone zone{};
};

Dashboard dashboard(const DashboardInput& in);

std::vector<WhereItem> where_items(const std::vector<Entry>& closed, DayBounds today, int64_t now,
                                   const std::vector<Task>& tasks, const TaskLabelFn& label);

std::vector<ChartDay> week_chart_days(LocalDate today, const std::vector<Entry>& closed,
                                      int64_t now, uint8_t work_days, Zone zone);

// "8", "7.5" ("7,5" in German).
std::string format_hours_label(double hours);
// "7.5 h (target 8.0 h)".
std::string chart_tip_text(double target_hours, double hours);

}  // namespace tolva::today

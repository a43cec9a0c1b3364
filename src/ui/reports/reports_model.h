#pragma once
// What the Reports page shows, worked out from plain values: the week's range
// and summary, the days that get a column, the wide or narrow layout, the
// texts and tones of the table's cells, and the outline the notes can be
// filled with. No Qt here, so every rule can be tested as a table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "i18n/i18n.h"
#include "model/records.h"
#include "report/report.h"

namespace tolva::reports {

// --- header ---------------------------------------------------------------

// "29 Dec – 4 Jan 2026": the year is that of the week's last day.
std::string range_text(LocalDate week_start);

// The ISO 8601 week that holds the middle of the week (week_start + 3 days),
// so a week starting on Sunday or Saturday is numbered like its Thursday.
unsigned iso_week_number(LocalDate week_start);

// The daily target times the number of working days, in seconds.
int64_t week_target(uint32_t target_minutes, uint8_t work_days);

// The week's total over the days that have time (whole seconds), none when
// no day has any.
std::optional<int64_t> daily_average(const WeekReport& report);

// A duration as the summary line writes it: "7h 30", or "7.5 h" in decimal.
std::string duration_text(int64_t seconds, bool decimal);

// "Week 10 · 7h 30 of 40h 00 · 3h 45 a day on average".
std::string summary_text(const WeekReport& report, uint32_t target_minutes, uint8_t work_days,
                         bool decimal);

// --- columns and layout -----------------------------------------------------

// Day i (0 … 6) of the week gets a column when it is a working day or holds time.
bool report_day_shown(LocalDate week_start, size_t day, uint8_t work_days,
                      const WeekReport& report);
std::vector<size_t> shown_days(LocalDate week_start, uint8_t work_days, const WeekReport& report);

inline constexpr int kDayColumnWidth = 64;
inline constexpr int kWideTotalWidth = 112;
inline constexpr int kNarrowTotalWidth = 76;

struct Layout {
  bool wide = true;
  int total_column_width = kWideTotalWidth;
  friend bool operator==(const Layout&, const Layout&) = default;
};

// The wide layout (bars beside the totals) when what the window's content
// leaves after the sidebar, the page's padding and the columns is 180 px or more.
Layout width_rule(float content_width, int sidebar_width, size_t shown_day_count);

// --- cells ------------------------------------------------------------------

// How a figure is drawn: faded (muted at half opacity), muted, or in the
// foreground colour.
enum class Tone : uint8_t { Faded, Muted, Strong };

struct CellText {
  std::string text;
  Tone tone = Tone::Faded;
  friend bool operator==(const CellText&, const CellText&) = default;
};

// A table figure, never with a unit: "–" for no time, else "7h 30" or "7.5".
std::string table_figure(int64_t seconds, bool decimal);

// How a figure cell is drawn: in decimal hours or hours and minutes, and
// strong (a project row, a day total) or muted (a task row).
struct CellStyle {
  bool decimal = false;
  bool strong = false;
};

// A day of a project row or task row.
CellText duration_cell(int64_t seconds, CellStyle style);

// What every total cell of one draw shares.
struct ReportCellContext {
  const WeekReport* report = nullptr;  // its total is the scale of every bar
  bool wide_layout = true;
  bool decimal = false;
};

// A row's share of the week, 0 … 1; 0 when the week has no time.
float bar_fraction(int64_t seconds, int64_t scale);

struct BarCell {
  CellText label;
  std::optional<float> fill;  // the bar, in the wide layout only
  friend bool operator==(const BarCell&, const BarCell&) = default;
};

BarCell bar_cell(const ReportCellContext& context, int64_t seconds, bool strong);

// The totals row: each shown day with its bar against the daily target, and
// the week's total, which shows the zero duration rather than "–".
struct TargetBar {
  float fill = 0;
  bool reached = false;  // drawn in the success colour
  friend bool operator==(const TargetBar&, const TargetBar&) = default;
};
CellText day_total_cell(int64_t seconds, bool decimal);
TargetBar target_bar(int64_t seconds, uint32_t target_minutes);
// What the bars under the day totals stand against, as a screen reader
// reads it beside a day's total: "of 8h 00" ("of 8 h" in decimal); empty
// without a daily target.
std::string day_target_text(uint32_t target_minutes, bool decimal);
CellText week_total_cell(int64_t total, bool decimal);

// --- names ------------------------------------------------------------------

// The first project (or task) with that id; the "common.no_project" /
// "common.no_task" text when there is none.
std::string project_name(std::span<const Project> projects, std::optional<int64_t> id);
const Task* find_task(std::span<const Task> tasks, std::optional<int64_t> id);
std::string task_name(std::span<const Task> tasks, std::optional<int64_t> id);

// --- the whole table ----------------------------------------------------------

struct DayColumn {
  size_t day = 0;     // 0 … 6 from the week's first day
  std::string label;  // "Mon 3"
  bool today = false;
  friend bool operator==(const DayColumn&, const DayColumn&) = default;
};

struct TotalsRow {
  std::vector<CellText> days;  // one per column
  std::vector<TargetBar> bars;
  std::string target;  // day_target_text
  CellText total;
  friend bool operator==(const TotalsRow&, const TotalsRow&) = default;
};

struct TableRow {
  enum class Kind : uint8_t { Project, Task };
  Kind kind = Kind::Project;
  std::optional<int64_t> id;  // the project's or the task's
  std::string name;
  // A task row's colour (0xRRGGBB); none draws muted. Project rows have none
  // and draw their bar in the muted foreground.
  std::optional<uint32_t> color;
  std::vector<CellText> days;  // one per column
  BarCell total;
  friend bool operator==(const TableRow&, const TableRow&) = default;
};

struct WeekTable {
  std::vector<DayColumn> columns;
  TotalsRow totals;
  std::vector<TableRow> rows;  // project rows, each followed by its task rows
  Layout layout;
  friend bool operator==(const WeekTable&, const WeekTable&) = default;
};

struct TableInputs {
  LocalDate week_start{};
  LocalDate today{};
  uint32_t target_minutes = 480;
  uint8_t work_days = 31;
  bool decimal = false;
  Layout layout;
  std::span<const Project> projects;
  std::span<const Task> tasks;
};

// The table of the week: its columns by the day rule, the totals row, then
// each project (the group without a project has no task rows).
WeekTable week_table(const WeekReport& report, const TableInputs& in);

// --- notes ------------------------------------------------------------------

// The outline of the week: "- project", "  - task", "    - description", each
// line ended by "\n"; descriptions without a task at the top level. Empty when
// the week has no time.
std::string notes_outline(const WeekReport& report, std::span<const Project> projects,
                          std::span<const Task> tasks);

// "reports.generate" for blank notes, else "reports.regenerate".
std::string_view generate_label_key_for_blank(bool blank);

}  // namespace tolva::reports

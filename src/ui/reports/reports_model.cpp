/*
 * Turns a WeekReport and plain settings into the strings, tones, bar fractions and layout choice
 * the Reports page draws, with no widget code. Date helpers feed range_text and iso_week_number.
 * Durations go through figure or duration_text. Cell builders such as duration_cell, bar_cell and
 * target_bar feed week_table, which assembles columns, a totals row and project and task rows from
 * the days shown_days picks. notes_outline walks the same groups to write a plain-text outline.
 * Every function is free and keeps no state, and localized text comes from translate_key.
 */
#include "ui/reports/reports_model.h"

#include <algorithm>
#include <bit>
#include <climits>

#include <date/iso_week.h>

namespace tolva::reports {

namespace {

// Shown in place of a figure for a zero or negative duration in table cells.
constexpr std::string_view kNoTime = "\u2013";

std::string day_of_month(LocalDate date) {
  return std::to_string(static_cast<unsigned>(date.day()));
}

// Falls back to the given date when add_days yields nothing, so callers always get a usable date;
// range_text then shows the start date as its own end.
LocalDate shifted_or_same(LocalDate date, int64_t days) {
  auto shifted = add_days(date, days);
  return shifted ? *shifted : date;
}

// A bare figure without the " h" suffix that duration_text adds in decimal mode; table cells use
// this one.
std::string figure(int64_t seconds, bool decimal) {
  return decimal ? format_hours_decimal(seconds) : format_duration(seconds);
}

}  // namespace

std::string range_text(LocalDate week_start) {
  // The end day is week_start + 6, and the year printed is the end day's, so a week from 29 Dec to
  // 4 Jan carries the later year.
  const LocalDate to = shifted_or_same(week_start, 6);
  const std::string from_day = day_of_month(week_start);
  const std::string from_month = month_name(week_start);
  const std::string to_day = day_of_month(to);
  const std::string to_month = month_name(to);
  const std::string year = std::to_string(static_cast<int>(to.year()));
  return translate_key("date.range", {{"from_day", from_day},
                                      {"from_month", from_month},
                                      {"to_day", to_day},
                                      {"to_month", to_month},
                                      {"year", year}});
}

unsigned iso_week_number(LocalDate week_start) {
  // Numbering the week by its fourth day gives the ISO week that holds most of its seven days,
  // whichever weekday it starts on.
  const LocalDate middle = shifted_or_same(week_start, 3);
  const iso_week::year_weeknum_weekday iso{date::sys_days{middle}};
  return static_cast<unsigned>(iso.weeknum());
}

int64_t week_target(uint32_t target_minutes, uint8_t work_days) {
  // Counts the set bits of work_days; e.g. 480 minutes with work_days 31 (five bits set) gives 480
  // × 5 × 60 = 144000 s.
  return static_cast<int64_t>(target_minutes) * std::popcount(work_days) * 60;
}

std::optional<int64_t> daily_average(const WeekReport& report) {
  const auto count = std::count_if(report.day_totals.begin(), report.day_totals.end(),
                                   [](int64_t v) { return v > 0; });
  if (count == 0) return std::nullopt;
  // Integer division truncates, and it divides report.total, not the sum of day_totals; e.g. a
  // total of 10800 over two days with time gives 5400.
  return report.total / count;
}

std::string duration_text(int64_t seconds, bool decimal) {
  return decimal ? format_hours_decimal(seconds) + " h" : format_duration(seconds);
}

std::string summary_text(const WeekReport& report, uint32_t target_minutes, uint8_t work_days,
                         bool decimal) {
  const std::string week = std::to_string(iso_week_number(report.week_start));
  const std::string worked = duration_text(report.total, decimal);
  const std::string target = duration_text(week_target(target_minutes, work_days), decimal);
  std::string text =
      translate_key("reports.summary", {{"week", week}, {"worked", worked}, {"target", target}});
  // The average part is appended only when some day has time, so an empty week's summary ends
  // after the target.
  if (auto average = daily_average(report)) {
    const std::string time = duration_text(*average, decimal);
    text += " · ";
    text += translate_key("reports.average", {{"time", time}});
  }
  return text;
}

bool report_day_shown(LocalDate week_start, size_t day, uint8_t work_days,
                      const WeekReport& report) {
  // An index past day_totals is never shown, which also guards the access below.
  if (day >= report.day_totals.size()) return false;
  // A day with recorded time shows even when it is not a working day.
  if (report.day_totals[day] > 0) return true;
  auto date = add_days(week_start, static_cast<int64_t>(day));
  if (!date) return false;
  // Bit weekday_number(date) of work_days decides the remaining days; a date that add_days cannot
  // produce is hidden.
  return (work_days >> weekday_number(*date)) & 1u;
}

std::vector<size_t> shown_days(LocalDate week_start, uint8_t work_days, const WeekReport& report) {
  std::vector<size_t> days;
  // Indices come out in ascending order, and week_table uses that order for its columns and every
  // row's cells.
  for (size_t i = 0; i < 7; ++i) {
    if (report_day_shown(week_start, i, work_days, report)) days.push_back(i);
  }
  return days;
}

Layout width_rule(float content_width, int sidebar_width, size_t shown_day_count) {
  // The wide total width is always subtracted, whatever the result; e.g. 1200 − 200 − 34 − 5 × 64
  // − 112 = 534 ≥ 180, so five days in 1200 of content with a 200 sidebar are wide.
  const float x = content_width - static_cast<float>(sidebar_width) - 34.0f -
                  static_cast<float>(kDayColumnWidth) * static_cast<float>(shown_day_count) -
                  static_cast<float>(kWideTotalWidth);
  Layout layout;
  layout.wide = x >= 180.0f;
  layout.total_column_width = layout.wide ? kWideTotalWidth : kNarrowTotalWidth;
  return layout;
}

std::string table_figure(int64_t seconds, bool decimal) {
  if (seconds <= 0) return std::string(kNoTime);
  return figure(seconds, decimal);
}

CellText duration_cell(int64_t seconds, CellStyle style) {
  CellText cell;
  cell.text = table_figure(seconds, style.decimal);
  // The tone uses the same test as the text, so a dash is always faded.
  if (seconds <= 0) {
    cell.tone = Tone::Faded;
  } else {
    cell.tone = style.strong ? Tone::Strong : Tone::Muted;
  }
  return cell;
}

float bar_fraction(int64_t seconds, int64_t scale) {
  // A zero or negative scale, such as an empty week or a null report, gives an empty bar instead
  // of dividing by zero.
  if (scale <= 0) return 0.0f;
  const float f = static_cast<float>(seconds) / static_cast<float>(scale);
  // e.g. 1800 of 7200 gives 0.25; negative seconds clamp to 0 and seconds above the scale to 1.
  return std::clamp(f, 0.0f, 1.0f);
}

BarCell bar_cell(const ReportCellContext& context, int64_t seconds, bool strong) {
  BarCell cell;
  cell.label = duration_cell(seconds, {.decimal = context.decimal, .strong = strong});
  // In the narrow layout fill stays empty, so no bar is drawn at all rather than a zero-length
  // one.
  if (context.wide_layout) {
    cell.fill = bar_fraction(seconds, context.report ? context.report->total : 0);
  }
  return cell;
}

CellText day_total_cell(int64_t seconds, bool decimal) {
  return duration_cell(seconds, {.decimal = decimal, .strong = true});
}

TargetBar target_bar(int64_t seconds, uint32_t target_minutes) {
  TargetBar bar;
  // Without a daily target the bar stays empty and never reached.
  if (target_minutes == 0) return bar;
  const int64_t target = static_cast<int64_t>(target_minutes) * 60;
  // e.g. 480 minutes is 28800 s, so a day of 14400 s fills half the bar and is not reached.
  bar.fill = std::clamp(static_cast<float>(seconds) / static_cast<float>(target), 0.0f, 1.0f);
  // The seconds > 0 test keeps a zero day from counting as reached.
  bar.reached = seconds > 0 && seconds >= target;
  return bar;
}

std::string day_target_text(uint32_t target_minutes, bool decimal) {
  if (target_minutes == 0) return {};
  const std::string target = duration_text(static_cast<int64_t>(target_minutes) * 60, decimal);
  return translate_key("reports.of_target", {{"target", target}});
}

CellText week_total_cell(int64_t total, bool decimal) {
  // Uses figure directly rather than table_figure, so a zero or negative total still shows a
  // duration, faded when not positive.
  return {figure(total, decimal), total > 0 ? Tone::Strong : Tone::Faded};
}

std::string project_name(std::span<const Project> projects, std::optional<int64_t> id) {
  if (id) {
    // Linear search; with duplicate ids the first match wins.
    auto it = std::find_if(projects.begin(), projects.end(),
                           [&](const Project& p) { return p.id == *id; });
    if (it != projects.end()) return it->name;
  }
  return translate_key("common.no_project");
}

const Task* find_task(std::span<const Task> tasks, std::optional<int64_t> id) {
  if (!id) return nullptr;
  auto it = std::find_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t.id == *id; });
  // The pointer points into the caller's span and stays valid only as long as that storage does.
  return it != tasks.end() ? &*it : nullptr;
}

std::string task_name(std::span<const Task> tasks, std::optional<int64_t> id) {
  if (const Task* task = find_task(tasks, id)) return task->name;
  return translate_key("common.no_task");
}

WeekTable week_table(const WeekReport& report, const TableInputs& in) {
  WeekTable table;
  table.layout = in.layout;
  // This one day list drives the columns, the totals row and every row's cells, so all of them
  // hold one entry per column.
  const std::vector<size_t> days = shown_days(in.week_start, in.work_days, report);

  table.columns.reserve(days.size());
  for (size_t day : days) {
    // Used for the header label and compared with in.today to mark today's column.
    const LocalDate date = shifted_or_same(in.week_start, static_cast<int64_t>(day));
    const std::string weekday = weekday_name(weekday_number(date));
    const std::string number = day_of_month(date);
    table.columns.push_back({day,
                             translate_key("date.column", {{"weekday", weekday}, {"day", number}}),
                             date == in.today});
  }

  for (size_t day : days) {
    table.totals.days.push_back(day_total_cell(report.day_totals[day], in.decimal));
    table.totals.bars.push_back(target_bar(report.day_totals[day], in.target_minutes));
  }
  table.totals.target = day_target_text(in.target_minutes, in.decimal);
  table.totals.total = week_total_cell(report.total, in.decimal);

  ReportCellContext context;
  context.report = &report;
  context.wide_layout = in.layout.wide;
  context.decimal = in.decimal;

  // Picks the shown days out of a seven-day total array, keeping column order.
  auto cells = [&](const std::array<int64_t, 7>& totals, bool strong) {
    std::vector<CellText> out;
    out.reserve(days.size());
    for (size_t day : days)
      out.push_back(duration_cell(totals[day], {.decimal = in.decimal, .strong = strong}));
    return out;
  };

  for (const ReportGroup& group : report.groups) {
    TableRow project;
    project.kind = TableRow::Kind::Project;
    project.id = group.project_id;
    project.name = project_name(in.projects, group.project_id);
    project.days = cells(group.day_totals, true);
    // Bars are scaled by the week total through context, so each row's fill is its share of the
    // whole week.
    project.total = bar_cell(context, group.total, true);
    table.rows.push_back(std::move(project));
    // The group without a project gets its project row only; its task rows are not listed.
    if (!group.project_id) continue;
    for (const ReportRow& row : group.rows) {
      TableRow task;
      task.kind = TableRow::Kind::Task;
      task.id = row.task_id;
      const Task* known = find_task(in.tasks, row.task_id);
      // An unknown or missing task id gives the no-task text and leaves color empty.
      task.name = known ? known->name : translate_key("common.no_task");
      // Keeps only the low 24 bits, the 0xRRGGBB part.
      if (known) task.color = known->color & 0xFFFFFFu;
      task.days = cells(row.day_totals, false);
      task.total = bar_cell(context, row.total, false);
      table.rows.push_back(std::move(task));
    }
  }
  return table;
}

std::string notes_outline(const WeekReport& report, std::span<const Project> projects,
                          std::span<const Task> tasks) {
  std::string text;
  auto line = [&text](std::string_view prefix, std::string_view body) {
    text += prefix;
    text += body;
    text += '\n';
  };
  for (const ReportGroup& group : report.groups) {
    // Descriptions of the group without a project go straight to the top level, with no project or
    // task line above them.
    if (!group.project_id) {
      for (const ReportRow& row : group.rows) {
        for (const DescriptionTotal& d : row.descriptions) line("- ", d.description);
      }
      continue;
    }
    line("- ", project_name(projects, group.project_id));
    for (const ReportRow& row : group.rows) {
      line("  - ", task_name(tasks, row.task_id));
      // Indentation grows by two spaces per level.
      for (const DescriptionTotal& d : row.descriptions) line("    - ", d.description);
    }
  }
  return text;
}

std::string_view generate_label_key_for_blank(bool blank) {
  return blank ? "reports.generate" : "reports.regenerate";
}

}  // namespace tolva::reports

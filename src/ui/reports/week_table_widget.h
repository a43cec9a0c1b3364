#pragma once
// The week table of the Reports page: a framed grid of kept labels (header,
// day totals against the target, one row per project and task). It takes a
// WeekTable value and changes only what differs, so the one-second redraw of
// a running entry touches a few figures and nothing else. Rows are reused by
// position; rows no longer needed are hidden and kept for later.
//
// To the keyboard and to screen readers it is one table (week_table_access.h)
// and one Tab stop. Its rows are the totals row and then the project and task
// rows as shown, its columns the shown days and then the total; the day
// labels and "Total" head the columns, the names head the rows. The arrow
// keys move the focused cell, which the focus ring marks.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QFrame>
#include <QRect>

#include "ui/reports/reports_model.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tolva::kit {
class ColorDot;
class ElidedLabel;
class FigureLabel;
}  // namespace tolva::kit

namespace tolva::reports {

class TrackBar;

class WeekTableWidget : public QFrame {
  Q_OBJECT
 public:
  explicit WeekTableWidget(QWidget* parent = nullptr);
  // Brings every row up to date; the project and total head texts are set
  // again only when `texts_changed` (a new language).
  void apply(const WeekTable& table, bool texts_changed);
  const WeekTable& shown() const { return shown_; }

  // The table as the keyboard and screen readers have it. Row -1 is the
  // header row and column -1 the names' column; the other places are cells.
  int row_count() const;
  int column_count() const;
  // Heads and cells are the table's children row by row, from the header
  // row and the names' column on.
  int child_index(int row, int column) const;
  // A head's text as shown ("Project" heads the names' column).
  QString head_text(int row, int column) const;
  // A task row's head is described by its project.
  QString head_description(int row) const;
  // A cell's figure as shown; "–" is read as what it means.
  QString cell_text(int row, int column) const;
  // A day's total is read with the daily target its bar stands against.
  QString cell_description(int row, int column) const;
  // Where a head or cell is, in the table's coordinates; empty when it is
  // not in the table.
  QRect place_rect(int row, int column) const;
  // The head or cell at `pos` (the table's coordinates), if any.
  std::optional<std::pair<int, int>> place_at(QPoint pos) const;

  int focused_row() const { return focus_row_; }
  int focused_column() const { return focus_column_; }
  // Moves the focused cell (kept inside the table); says so to screen
  // readers while the table has the focus, and scrolls it into sight.
  void focus_cell(int row, int column);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Header {
    QWidget* row = nullptr;
    kit::FigureLabel* name = nullptr;
    std::array<kit::FigureLabel*, 7> days{};
    kit::FigureLabel* total = nullptr;
  };
  struct Totals {
    QWidget* row = nullptr;
    QLabel* name = nullptr;
    std::array<QWidget*, 7> cells{};
    std::array<kit::FigureLabel*, 7> days{};
    std::array<TrackBar*, 7> bars{};
    kit::FigureLabel* total = nullptr;
  };
  struct Body {
    QWidget* row = nullptr;
    QWidget* name_cell = nullptr;
    QHBoxLayout* name_box = nullptr;
    kit::ColorDot* dot = nullptr;
    kit::ElidedLabel* name = nullptr;
    std::array<kit::FigureLabel*, 7> days{};
    QWidget* total_cell = nullptr;
    TrackBar* bar = nullptr;
    kit::FigureLabel* total = nullptr;
    std::optional<TableRow> shown;
  };
  // What the focused cell shows, to find it again after the rows changed:
  // its row (none: the totals row) and its day (none: the total).
  struct FocusKey {
    std::optional<std::pair<TableRow::Kind, std::optional<int64_t>>> row;
    std::optional<size_t> day;
  };

  void build_header();
  void build_totals();
  Body make_body();
  void apply_columns(const WeekTable& table);
  void apply_header(const WeekTable& table, bool texts_changed);
  void apply_totals(const WeekTable& table, bool texts_changed);
  void apply_body(Body& body, const TableRow& row, const WeekTable& table);
  void apply_total_width(int width);
  // The day columns, and the row totals and their column, as wide as their
  // texts need.
  void fit_days();
  void fit_totals(const Layout& layout);
  void set_cell(kit::FigureLabel* label, const CellText& cell);
  void recolor();

  // The widget that shows a place, and the label of a cell's figure.
  QWidget* place_widget(int row, int column) const;
  QLabel* figure_at(int row, int column) const;
  // The day of column `column`, none for the total.
  std::optional<size_t> column_day(int column) const;
  FocusKey focus_key() const;
  void restore_focus(const FocusKey& key);
  // Moves the focused cell, kept inside the table, and tells screen readers
  // while the table has the focus; false where it stays.
  bool move_focus(int row, int column);
  // Tells screen readers which cell has the focus.
  void announce_focus();
  void show_focused_cell();

  QVBoxLayout* layout_ = nullptr;
  Header header_;
  Totals totals_;
  std::vector<Body> bodies_;
  size_t used_bodies_ = 0;
  std::array<bool, 7> shown_days_{};
  std::array<int, 7> day_widths_ = {kDayColumnWidth, kDayColumnWidth, kDayColumnWidth,
                                    kDayColumnWidth, kDayColumnWidth, kDayColumnWidth,
                                    kDayColumnWidth};
  bool columns_set_ = false;
  int total_width_ = 0;
  int focus_row_ = 0;
  int focus_column_ = 0;
  WeekTable shown_;
};

}  // namespace tolva::reports

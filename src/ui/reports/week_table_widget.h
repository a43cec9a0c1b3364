#pragma once
// The week table of the Reports page: a framed grid of kept labels (header,
// day totals against the target, one row per project and task). It takes a
// WeekTable value and changes only what differs, so the one-second redraw of
// a running entry touches a few figures and nothing else. Rows are reused by
// position; rows no longer needed are hidden and kept for later.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QFrame>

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

 protected:
  void paintEvent(QPaintEvent*) override;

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
    QHBoxLayout* name_box = nullptr;
    kit::ColorDot* dot = nullptr;
    kit::ElidedLabel* name = nullptr;
    std::array<kit::FigureLabel*, 7> days{};
    QWidget* total_cell = nullptr;
    TrackBar* bar = nullptr;
    kit::FigureLabel* total = nullptr;
    std::optional<TableRow> shown;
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
  WeekTable shown_;
};

}  // namespace tolva::reports

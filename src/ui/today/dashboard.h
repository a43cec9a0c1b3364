#pragma once
// The Today page's dashboard column: today's worked time against the daily
// target with the breaks, where the time went (a pie and a row per task), and
// the hours of the last seven days.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/records.h"
#include "ui/today/edged.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tolva {
class Tracker;
namespace kit {
class BarChart;
class Card;
class ColorDot;
class FigureLabel;
class PieChart;
class ProgressBar;
}  // namespace kit
}  // namespace tolva

namespace tolva::today {

class DashboardColumn : public Edged {
  Q_OBJECT
 public:
  explicit DashboardColumn(QWidget* parent = nullptr);

  // The texts that are the same in every render but change with the language.
  void render_texts();
  // Today, where the time went and the week, from the recent entries with
  // short gaps closed.
  void render(const Tracker& tracker, const std::vector<Entry>& closed_recent, int64_t now);

 private:
  QScrollArea* dashboard_ = nullptr;
  kit::Card* today_card_ = nullptr;
  kit::FigureLabel* worked_ = nullptr;
  QLabel* of_target_ = nullptr;
  kit::ProgressBar* progress_ = nullptr;
  QLabel* balance_ = nullptr;
  QLabel* breaks_ = nullptr;
  kit::Card* where_card_ = nullptr;
  QLabel* nothing_today_ = nullptr;
  QWidget* where_body_ = nullptr;
  kit::PieChart* pie_ = nullptr;
  QVBoxLayout* where_list_ = nullptr;
  struct WhereRow {
    std::optional<int64_t> task_id;
    QWidget* row;
    QLabel* label;
    QLabel* time;
    kit::ColorDot* swatch;
  };
  std::vector<WhereRow> where_rows_;
  kit::Card* week_card_ = nullptr;
  kit::BarChart* week_chart_ = nullptr;
};

}  // namespace tolva::today

#pragma once
// One day of the Today list: its head (label, breaks, total and day bar)
// above its entry rows. Screen readers read it as a list (day_access.h).
#include <cstdint>
#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

#include "ui/today/day_bar.h"
#include "ui/today/entry_row.h"

class QLabel;
class QVBoxLayout;

namespace tolva::kit {
class FigureLabel;
}

namespace tolva::today {

struct GroupModel {
  int64_t day_number = 0;
  QString label;
  QString breaks;  // empty: hidden
  QString total;
  bool show_bar = false;
  std::vector<PieceModel> pieces;
  std::vector<RowModel> rows;
};

class DayGroupWidget : public QWidget {
  Q_OBJECT
 public:
  DayGroupWidget(int64_t day_number, QWidget* parent = nullptr);
  // True when rows were added, removed or reordered.
  bool apply(const GroupModel& m);
  // Height of the header with (or without) the day bar, before any group is laid out.
  static int estimated_head_height(bool with_bar);
  int head_height() const;
  // The rows and their buttons in shown order, linked after `prev`; returns the last one.
  QWidget* chain_focus(QWidget* prev) const;
  QWidget* last_focus() const;
  int64_t day_number() const { return day_number_; }
  const std::vector<EntryRow*>& rows() const { return rows_; }
  // Called for every row created, so the page can connect its handlers.
  std::function<void(EntryRow*)> on_new_row;

 private:
  int64_t day_number_;
  QWidget* head_;
  QLabel* label_;
  QLabel* breaks_;
  kit::FigureLabel* total_;
  DayBar* bar_;
  QVBoxLayout* rows_layout_;
  std::vector<EntryRow*> rows_;  // in shown order
};

}  // namespace tolva::today

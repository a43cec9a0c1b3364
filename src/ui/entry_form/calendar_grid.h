#pragma once
// The month grid of the date and time popup.
#include <optional>

#include <QAccessible>
#include <QWidget>

#include "clock/clock.h"

namespace tolva {

class DateTimePicker;

// The month grid: weekday heads, then six weeks. Click picks a day; arrows
// move the cursor, PageUp/PageDown change the month, Space picks, Enter picks
// and closes. Screen readers read it as a table of days named by its month,
// the cursor's day the focused cell and the picked day its value
// (calendar_access.h).
class CalendarGrid : public QWidget {
  Q_OBJECT
 public:
  CalendarGrid(DateTimePicker* owner, QWidget* parent);

  // The month shown (its first day) and the keyboard cursor.
  LocalDate month() const { return month_; }
  LocalDate cursor() const { return cursor_; }
  void show_month(LocalDate any_day_of_month);
  void set_cursor(LocalDate day);
  void step_month(int delta);
  // The first day shown in the top-left cell.
  LocalDate first_shown() const;
  // Where a day shown in the grid is drawn; empty when it is not shown.
  QRect cell_rect(LocalDate day) const;
  // The day under a point, if any.
  std::optional<LocalDate> day_at(QPoint p) const;
  // The cell a day has, counted row by row from the top left; -1 when it is
  // not shown.
  int cell_index(LocalDate day) const;
  // The picker's picked day.
  std::optional<LocalDate> picked_day() const;
  // A day as the field shows dates; the weekday head of a column.
  QString day_text(LocalDate day) const;
  QString column_head(int column) const;

  QSize sizeHint() const override;

 signals:
  void month_changed();
  void picked(LocalDate day, bool close);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  // Tells screen readers the focused day, while the grid has the focus.
  void show_cursor();
  // The picked day as the grid's value, and which cell is selected.
  void show_picked();
  void send_cell_event(std::optional<LocalDate> day, QAccessible::Event type);

  DateTimePicker* owner_;
  LocalDate month_;
  LocalDate cursor_;
  std::optional<LocalDate> picked_;
  std::optional<LocalDate> hover_;
};

}  // namespace tolva

#pragma once
// The popup of the date and time field.
#include <QFrame>

class QLabel;

namespace tolva {

namespace kit {
class Button;
}

class CalendarGrid;
class DateTimePicker;
class TimeSpin;

// The popup below the field: month navigation, the grid, and the time row
// (hour, minute and, on the 12-hour clock, AM and PM).
class DateTimePopup : public QFrame {
  Q_OBJECT
 public:
  explicit DateTimePopup(DateTimePicker* owner);

  CalendarGrid* calendar() const { return grid_; }
  QLabel* title() const { return title_; }
  kit::Button* next_month() const { return next_; }
  kit::Button* am_button() const { return am_; }  // null on the 24-hour clock
  kit::Button* pm_button() const { return pm_; }

  // Brings the grid and the time row up to date with the picker's value.
  void sync_from_owner();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void update_title();
  void time_edited();
  void set_pm(bool pm);

  DateTimePicker* owner_;
  CalendarGrid* grid_;
  QLabel* title_;
  kit::Button* prev_;
  kit::Button* next_;
  TimeSpin* hour_;
  TimeSpin* minute_;
  kit::Button* am_ = nullptr;
  kit::Button* pm_ = nullptr;
  bool pm_on_ = false;
  bool syncing_ = false;
};

}  // namespace tolva

#pragma once
// Picking a date and a time of day of the local zone: the field with its
// calendar popup, and the turning of a picked wall-clock value back into a
// Unix time stamp.
//
// Wall-clock values are held as they were picked (date, hour, minute) and
// resolved with the zone's rules only when saved; a local-time QDateTime
// would move a time inside a daylight-saving gap without a word.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include "clock/clock.h"
#include "model/settings_values.h"
#include "util/result.h"

class QLabel;

namespace tolva {

namespace kit {
class Button;
}

// A picked wall-clock value. No date means nothing is picked.
struct PickedTime {
  std::optional<LocalDate> date;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint32_t nanos = 0;  // fraction of a second
  friend bool operator==(const PickedTime&, const PickedTime&) = default;
};

// The local date and whole minute at which ts is shown (the Unix epoch for
// an instant outside the calendar).
PickedTime picked_from_timestamp(int64_t ts, Zone zone);

// The instant a picker filled with ts shows: ts without its local seconds.
int64_t truncate_to_minute(int64_t ts, Zone zone);

// No date: "entry.pick_time". Untouched to the minute (same date, same hour
// and minute as the stored value shows, no seconds or fraction): the stored
// value itself. Otherwise the wall-clock time in the zone: the one instant,
// the earlier of two, or "entry.no_such_time" inside a gap. Errors are
// translated text.
Result<int64_t> resolve_wall_clock(const PickedTime& picked, std::optional<int64_t> stored,
                                   Zone zone);

// strftime-like patterns without the C library: %Y %y %m %-m %d %-d %e %H %-H
// %I %-I %M %S %p %%; anything else stays as written. AM/PM are always English
// capitals.
std::string format_picked(std::string_view pattern, LocalDate date, int hour, int minute,
                          int second = 0);

// t("date.picker") then " %-I:%M %p" on the 12-hour clock, else " %H:%M".
std::string picker_display_format(ClockFormat clock);

class CalendarGrid;
class DateTimePopup;

// Two-digit spin box for hours and minutes; wraps around.
class TimeSpin : public QSpinBox {
  Q_OBJECT
 public:
  TimeSpin(int min, int max, bool pad, QWidget* parent = nullptr);

 protected:
  QString textFromValue(int value) const override;

 private:
  bool pad_;
};

// The field: shows the picked value in its display format (or a placeholder),
// opens the calendar and time popup on click, Enter, Space or Down, and clears
// the date with its clear button or Delete/Backspace. Screen readers find the
// open popup as the field's child (popup_access.h), and what the field shows
// as its accessible description.
class DateTimePicker : public QPushButton {
  Q_OBJECT
 public:
  // week_start: the calendar's first column, 0 = Monday … 6 = Sunday.
  DateTimePicker(ClockFormat clock, Zone zone, uint8_t week_start = 0, QWidget* parent = nullptr);
  ~DateTimePicker() override;

  const PickedTime& value() const { return value_; }
  bool twelve_hour() const { return twelve_hour_; }
  Zone zone() const { return zone_; }
  uint8_t week_start() const { return week_start_; }

  // Sets the date and the time of day together (seconds and fraction 0).
  void set_date_time(std::optional<LocalDate> date, int hour, int minute);
  // Keeps the time, picks another date (none clears).
  void set_date(std::optional<LocalDate> date);
  // Keeps the date, sets hour (0..23) and minute.
  void set_time(int hour, int minute);
  void clear();

  // Marked in the calendar; by default the zone's date of now.
  void set_today(LocalDate today);
  LocalDate today() const { return today_; }

  // What the field shows.
  QString display_text() const;

  bool is_open() const;
  void open_popup();
  void close_popup();
  // The popup's parts (created on first use).
  DateTimePopup* popup();
  kit::Button* clear_button() const { return clear_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void changed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void refresh();
  void show_value();

  PickedTime value_;
  bool twelve_hour_;
  Zone zone_;
  uint8_t week_start_;
  std::string format_;
  LocalDate today_;
  kit::Button* clear_ = nullptr;
  DateTimePopup* popup_ = nullptr;
};

// The month grid: weekday heads, then six weeks. Click picks a day; arrows
// move the cursor, PageUp/PageDown change the month, Space picks, Enter picks
// and closes. Screen readers hear the month as its name and the cursor's day
// as its description.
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

 private:
  void show_cursor();

  DateTimePicker* owner_;
  LocalDate month_;
  LocalDate cursor_;
  std::optional<LocalDate> hover_;
};

// The popup below the field: month navigation, the grid, and the time row
// (hour, minute and, on the 12-hour clock, AM and PM).
class DateTimePopup : public QFrame {
  Q_OBJECT
 public:
  explicit DateTimePopup(DateTimePicker* owner);

  CalendarGrid* calendar() const { return grid_; }
  QLabel* title() const { return title_; }
  kit::Button* next_month() const { return next_; }
  TimeSpin* hour_spin() const { return hour_; }
  TimeSpin* minute_spin() const { return minute_; }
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

// A picker with nothing picked, in the display format of the clock setting.
DateTimePicker* new_date_time_picker(ClockFormat clock, QWidget* parent, Zone zone = local_zone(),
                                     uint8_t week_start = 0);

// Shows ts in the picker, to the minute.
void set_picker_from_timestamp(DateTimePicker& picker, int64_t ts);

// The picker's value as a time stamp (see resolve_wall_clock).
Result<int64_t> resolve_picked_time(const DateTimePicker& picker, std::optional<int64_t> stored);

}  // namespace tolva

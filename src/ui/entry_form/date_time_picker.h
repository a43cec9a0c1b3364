#pragma once
// Picking a date and a time of day of the local zone: the field that opens
// the calendar and time popup, and the three operations the entry form uses.
#include <cstdint>
#include <optional>
#include <string>

#include <QPushButton>

#include "clock/clock.h"
#include "model/settings_values.h"
#include "ui/entry_form/calendar_grid.h"
#include "ui/entry_form/date_time_popup.h"
#include "ui/entry_form/picked_time.h"
#include "ui/entry_form/time_spin.h"
#include "util/result.h"

namespace tolva {

namespace kit {
class Button;
}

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
  // The popup's parts (created on first use). The clear button is
  // "date-picker-clear".
  DateTimePopup* popup();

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

// A picker with nothing picked, in the display format of the clock setting.
DateTimePicker* new_date_time_picker(ClockFormat clock, QWidget* parent, Zone zone = local_zone(),
                                     uint8_t week_start = 0);

// Shows ts in the picker, to the minute.
void set_picker_from_timestamp(DateTimePicker& picker, int64_t ts);

// The picker's value as a time stamp (see resolve_wall_clock).
Result<int64_t> resolve_picked_time(const DateTimePicker& picker, std::optional<int64_t> stored);

}  // namespace tolva

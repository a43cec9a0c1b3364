/*
 * Shows a picked date and time as a select-style button and owns that value as a PickedTime. Every
 * edit goes through set_date_time, which clamps, ignores values equal to the current one and calls
 * refresh; refresh updates the clear button, the accessible description and an open popup, then
 * emits changed. The popup is made on first use and toggled by clicks and keys, and its grid and
 * spin boxes write back through set_date and set_time. The free functions turn a time stamp into
 * the value and back using the picker's zone.
 */
#include "ui/entry_form/date_time_picker.h"

#include <algorithm>

#include <QKeyEvent>
#include <QStyleOptionButton>

#include "ui/kit/button.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/icons.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/popup_access.h"
#include "ui/kit/popup_place.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva {

// week_start is taken modulo 7, so 9 becomes 2; today is computed once here, from now in the zone.
DateTimePicker::DateTimePicker(ClockFormat clock, Zone zone, uint8_t week_start, QWidget* parent)
    : QPushButton(parent),
      twelve_hour_(clock == ClockFormat::H12),
      zone_(zone),
      week_start_(static_cast<uint8_t>(week_start % 7)),
      format_(picker_display_format(clock)),
      today_(today_local(now_timestamp(), zone)) {
  kit::make_popup_anchor(this);
  kit::track_keyboard_focus(this);
  kit::set_style_role(this, kit::StyleRole::Select);
  setAutoDefault(false);
  setDefault(false);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The clear button never takes focus and stays hidden until a date is picked.
  clear_ = kit::icon_button("icons/x.svg", kit::kit_text("Input.Clear", "Clear"),
                            kit::IconColor::Muted, this);
  clear_->setObjectName("date-picker-clear");
  clear_->set_size(kit::ButtonSize::Small);
  clear_->setFocusPolicy(Qt::NoFocus);
  clear_->hide();
  connect(clear_, &QPushButton::clicked, this, &DateTimePicker::clear);
  // A click toggles the popup.
  connect(this, &QPushButton::clicked, this, [this] {
    if (is_open())
      close_popup();
    else
      open_popup();
  });
  show_value();
}

DateTimePicker::~DateTimePicker() = default;

void DateTimePicker::set_date_time(std::optional<LocalDate> date, int hour, int minute) {
  PickedTime next;
  next.date = date;
  // Out-of-range times are clamped: hour 25 becomes 23, minute -5 becomes 0.
  next.hour = static_cast<uint8_t>(std::clamp(hour, 0, 23));
  next.minute = static_cast<uint8_t>(std::clamp(minute, 0, 59));
  // An unchanged value neither refreshes nor emits changed.
  if (next == value_) return;
  value_ = next;
  refresh();
}

void DateTimePicker::set_date(std::optional<LocalDate> date) {
  set_date_time(date, value_.hour, value_.minute);
}

void DateTimePicker::set_time(int hour, int minute) { set_date_time(value_.date, hour, minute); }

// Clearing drops only the date; hour and minute stay.
void DateTimePicker::clear() { set_date(std::nullopt); }

void DateTimePicker::set_today(LocalDate today) {
  today_ = today;
  // Only a repaint is needed; the grid reads today() while painting.
  if (popup_) popup_->calendar()->update();
}

QString DateTimePicker::display_text() const {
  // With no date the placeholder shows and the time is not shown.
  if (!value_.date) return kit::kit_text("DatePicker.placeholder", "Pick a date");
  return qs(format_picked(format_, *value_.date, value_.hour, value_.minute));
}

void DateTimePicker::show_value() {
  // The form names the field by its caption; what it shows is its description.
  const QString value = display_text();
  set_description_if_changed(this, value);
}

void DateTimePicker::refresh() {
  clear_->setVisible(value_.date.has_value());
  show_value();
  // A hidden popup is brought up to date in open_popup instead.
  if (popup_ && popup_->isVisible()) popup_->sync_from_owner();
  // The size hint follows the text width, so the layout is told of a new value.
  updateGeometry();
  update();
  emit changed();
}

bool DateTimePicker::is_open() const { return popup_ && popup_->isVisible(); }

DateTimePopup* DateTimePicker::popup() {
  // Made with the picker as parent, on the first call only.
  if (!popup_) popup_ = new DateTimePopup(this);
  return popup_;
}

void DateTimePicker::open_popup() {
  DateTimePopup* p = popup();
  // Synced before sizing so the layout measures the current contents; the grid then gets focus to
  // take the keys.
  p->sync_from_owner();
  p->adjustSize();
  p->setGeometry(kit::popup_geometry(this, p->sizeHint()));
  p->show();
  p->calendar()->setFocus(Qt::PopupFocusReason);
}

void DateTimePicker::close_popup() {
  if (popup_) popup_->hide();
}

QSize DateTimePicker::sizeHint() const {
  const QSize base = QPushButton::sizeHint();
  const int text = fontMetrics().horizontalAdvance(display_text());
  // At least 140 px for text, plus the padding and room for the icon and clear button.
  return {std::max(text, 140) + kit::rem(0.75) + 56, base.height()};
}

QSize DateTimePicker::minimumSizeHint() const { return {120, QPushButton::sizeHint().height()}; }

void DateTimePicker::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  const QSize s = clear_->sizeHint();
  // The clear button sits 28 px in from the right edge, the margin paintEvent reserves before it.
  clear_->setGeometry(width() - 28 - s.width(), (height() - s.height()) / 2, s.width(), s.height());
}

void DateTimePicker::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  // The text area loses 28 px, plus the clear button and a 2 px gap when it shows.
  const int reserved = 28 + (clear_->isVisible() ? clear_->width() + 2 : 0);
  kit::paint_field_box(this, option, display_text(), !value_.date, "icons/calendar.svg", reserved);
}

void DateTimePicker::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      open_popup();
      // Down, Enter and Space open but never close the popup.
      return e->accept();
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      clear();
      return e->accept();
    default:
      QPushButton::keyPressEvent(e);
  }
}

// --- the three operations ------------------------------------------------------

DateTimePicker* new_date_time_picker(ClockFormat clock, QWidget* parent, Zone zone,
                                     uint8_t week_start) {
  return new DateTimePicker(clock, zone, week_start, parent);
}

void set_picker_from_timestamp(DateTimePicker& picker, int64_t ts) {
  const PickedTime p = picked_from_timestamp(ts, picker.zone());
  picker.set_date_time(p.date, p.hour, p.minute);
}

Result<int64_t> resolve_picked_time(const DateTimePicker& picker, std::optional<int64_t> stored) {
  return resolve_wall_clock(picker.value(), stored, picker.zone());
}

}  // namespace tolva

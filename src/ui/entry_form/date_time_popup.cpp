/*
 * Builds the popup of the date and time field: a header with month buttons and title, the calendar
 * grid, a rule, and the time row. The grid and the time controls write into the owning picker: a
 * picked day goes to set_date, and spin box or AM/PM changes go to set_time through time_edited.
 * The picker's refresh calls sync_from_owner back while the popup is open; syncing_ stops the spin
 * boxes' change signals from writing that value again. The title follows the grid's month_changed
 * and also becomes the grid's accessible name.
 */
#include "ui/entry_form/date_time_popup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/entry_form/calendar_grid.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/entry_form/time_spin.h"
#include "ui/kit/button.h"
#include "ui/kit/popup_access.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva {

DateTimePopup::DateTimePopup(DateTimePicker* owner)
    : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
  kit::make_anchored_popup(this);
  setObjectName("date-picker-popup");
  kit::set_style_role(this, kit::StyleRole::Popup);
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kit::rem(0.75), kit::rem(0.75), kit::rem(0.75), kit::rem(0.75));
  column->setSpacing(kit::rem(0.5));
  // The popup takes the size its layout asks for and is not resizable.
  column->setSizeConstraint(QLayout::SetFixedSize);

  auto* header = new QHBoxLayout();
  header->setSpacing(kit::rem(0.25));
  prev_ = kit::icon_button("icons/chevron-left.svg",
                           kit::kit_text("Calendar.previous", "Previous month"),
                           kit::IconColor::Foreground, this);
  prev_->setObjectName("calendar-prev");
  prev_->set_size(kit::ButtonSize::Small);
  // The month buttons take focus by Tab only, not by click, so clicking them leaves the keys on
  // the grid.
  prev_->setFocusPolicy(Qt::TabFocus);
  next_ = kit::icon_button("icons/chevron-right.svg", kit::kit_text("Calendar.next", "Next month"),
                           kit::IconColor::Foreground, this);
  next_->setObjectName("calendar-next");
  next_->set_size(kit::ButtonSize::Small);
  next_->setFocusPolicy(Qt::TabFocus);
  title_ = new QLabel(this);
  title_->setObjectName("calendar-title");
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignCenter);
  QFont title_font = title_->font();
  title_font.setWeight(QFont::DemiBold);
  title_->setFont(title_font);
  header->addWidget(prev_);
  header->addWidget(title_, 1);
  header->addWidget(next_);
  column->addLayout(header);

  grid_ = new CalendarGrid(owner, this);
  column->addWidget(grid_, 0, Qt::AlignHCenter);

  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFixedHeight(1);
  rule->setStyleSheet(QStringLiteral("background: %1; border: none;")
                          .arg(kit::palette().border.name(QColor::HexArgb)));
  // The rule's colour is written into its style sheet, so it is rewritten when the theme changes.
  connect(&kit::Theme::instance(), &kit::Theme::changed, rule, [rule] {
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(kit::palette().border.name(QColor::HexArgb)));
  });
  column->addWidget(rule);

  auto* time_row = new QHBoxLayout();
  time_row->setSpacing(kit::rem(0.375));
  auto* time_label = kit::caption(kit::kit_text("DatePicker.time", "Time"), this);
  time_label->setObjectName("date-picker-time-label");
  const bool twelve = owner->twelve_hour();
  // The 12-hour clock counts hours 1 to 12, the 24-hour clock 0 to 23.
  hour_ = twelve ? new TimeSpin(1, 12, false, this) : new TimeSpin(0, 23, true, this);
  hour_->setObjectName("date-picker-hour");
  minute_ = new TimeSpin(0, 59, true, this);
  minute_->setObjectName("date-picker-minute");
  hour_->setAccessibleName(kit::kit_text("DatePicker.hour", "Hour"));
  minute_->setAccessibleName(kit::kit_text("DatePicker.minute", "Minute"));
  auto* colon = new QLabel(QStringLiteral(":"), this);
  time_row->addWidget(time_label);
  time_row->addStretch(1);
  time_row->addWidget(hour_);
  time_row->addWidget(colon);
  time_row->addWidget(minute_);
  // AM and PM exist only on the 12-hour clock; elsewhere am_ and pm_ stay null.
  if (twelve) {
    am_ = new kit::Button(QStringLiteral("AM"), this);
    am_->setObjectName("date-picker-am");
    am_->set_size(kit::ButtonSize::Small);
    pm_ = new kit::Button(QStringLiteral("PM"), this);
    pm_->setObjectName("date-picker-pm");
    pm_->set_size(kit::ButtonSize::Small);
    time_row->addSpacing(kit::rem(0.25));
    time_row->addWidget(am_);
    time_row->addWidget(pm_);
    connect(am_, &QPushButton::clicked, this, [this] { set_pm(false); });
    connect(pm_, &QPushButton::clicked, this, [this] { set_pm(true); });
  }
  column->addLayout(time_row);

  connect(prev_, &QPushButton::clicked, this, [this] { grid_->step_month(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { grid_->step_month(1); });
  connect(grid_, &CalendarGrid::month_changed, this, &DateTimePopup::update_title);
  // A picked day keeps the time of day; only Enter or a double click closes the popup.
  connect(grid_, &CalendarGrid::picked, this, [this](LocalDate day, bool close) {
    owner_->set_date(day);
    if (close) owner_->close_popup();
  });
  connect(hour_, &QSpinBox::valueChanged, this, &DateTimePopup::time_edited);
  connect(minute_, &QSpinBox::valueChanged, this, &DateTimePopup::time_edited);
  update_title();
}

void DateTimePopup::update_title() {
  const LocalDate m = grid_->month();
  // The title is the month's name, a space and the year.
  title_->setText(kit::calendar_month(static_cast<int>(static_cast<unsigned>(m.month()))) +
                  QLatin1Char(' ') + QString::number(static_cast<int>(m.year())));
  // The grid takes the keys; screen readers name it by the month it shows.
  grid_->setAccessibleName(title_->text());
}

void DateTimePopup::sync_from_owner() {
  // While true, valueChanged from the setValue calls below reaches time_edited and returns there.
  syncing_ = true;
  const PickedTime& v = owner_->value();
  // set_cursor also shows the cursor's month, and falls back to today when no date is picked.
  grid_->set_cursor(v.date.value_or(owner_->today()));
  // Setting a spin box to the value it has still rewrites its text ("1"
  // becomes "01") and moves the cursor: never under the user's typing.
  const bool open = isVisible();
  auto show = [open](TimeSpin* spin, int value) {
    if (!open || spin->value() != value) spin->setValue(value);
  };
  if (owner_->twelve_hour()) {
    // 24-hour to 12-hour: hour 0 shows 12, 12 shows 12, 13 shows 1.
    show(hour_, (v.hour + 11) % 12 + 1);
    pm_on_ = v.hour >= 12;
    am_->set_variant(pm_on_ ? kit::Variant::Ghost : kit::Variant::Primary);
    pm_->set_variant(pm_on_ ? kit::Variant::Primary : kit::Variant::Ghost);
  } else {
    show(hour_, v.hour);
  }
  show(minute_, v.minute);
  // Repaints the picked fill and today's outline, which change without moving the cursor.
  grid_->update();
  update_title();
  syncing_ = false;
}

void DateTimePopup::set_pm(bool pm) {
  // AM/PM writes through at once, using the hour spin box as it stands.
  pm_on_ = pm;
  am_->set_variant(pm ? kit::Variant::Ghost : kit::Variant::Primary);
  pm_->set_variant(pm ? kit::Variant::Primary : kit::Variant::Ghost);
  time_edited();
}

void DateTimePopup::time_edited() {
  if (syncing_) return;
  int hour = hour_->value();
  // 12-hour back to 24-hour: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15.
  if (owner_->twelve_hour()) hour = hour % 12 + (pm_on_ ? 12 : 0);
  owner_->set_time(hour, minute_->value());
}

void DateTimePopup::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      owner_->close_popup();
      // Focus returns to the field, since the grid it was in is now hidden.
      owner_->setFocus(Qt::PopupFocusReason);
      return e->accept();
    default:
      QFrame::keyPressEvent(e);
  }
}
}  // namespace tolva

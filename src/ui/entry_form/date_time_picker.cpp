#include "ui/entry_form/date_time_picker.h"

#include <algorithm>
#include <array>
#include <chrono>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/button.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/icons.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/popup_access.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// The calendar can be browsed over these years.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

int64_t days_of(LocalDate d) { return date::sys_days{d}.time_since_epoch().count(); }

LocalDate plus_days(LocalDate d, int n) { return LocalDate{date::sys_days{d} + date::days{n}}; }

LocalDate first_of_month(LocalDate d) { return d.year() / d.month() / 1; }

bool browsable(LocalDate d) {
  const int y = static_cast<int>(d.year());
  return d.ok() && y >= kFirstYear && y <= kLastYear;
}

std::string padded(int64_t value, size_t width, char fill = '0') {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), fill);
  return negative ? "-" + digits : digits;
}

}  // namespace

// --- values ------------------------------------------------------------------

PickedTime picked_from_timestamp(int64_t ts, Zone zone) {
  const LocalDateTime local = local_datetime_from_ts(ts, zone);
  PickedTime p;
  p.date = local.date;
  p.hour = local.hour;
  p.minute = local.minute;
  return p;
}

int64_t truncate_to_minute(int64_t ts, Zone zone) {
  const LocalDateTime local = local_datetime_from_ts(ts, zone);
  // The shown minute at the offset of ts itself: on a repeated hour this
  // stays on the reading ts is on.
  return days_of(local.date) * kSecondsPerDay + local.hour * 3600 + local.minute * 60 -
         local.utc_offset;
}

Result<int64_t> resolve_wall_clock(const PickedTime& picked, std::optional<int64_t> stored,
                                   Zone zone) {
  if (!picked.date) return make_err(translate_key("entry.pick_time"));
  const LocalDate day = *picked.date;
  if (stored) {
    const PickedTime shown = picked_from_timestamp(*stored, zone);
    if (shown.date == picked.date && shown.hour == picked.hour && shown.minute == picked.minute &&
        picked.second == 0 && picked.nanos == 0)
      return *stored;
  }
  if (!day.ok() || picked.hour > 23 || picked.minute > 59 || picked.second > 59)
    return make_err(translate_key("entry.no_such_time"));
  const int64_t local =
      days_of(day) * kSecondsPerDay + picked.hour * 3600 + picked.minute * 60 + picked.second;
  if (zone == nullptr) return local;
  date::local_info info;
  try {
    info = zone->get_info(date::local_seconds{std::chrono::seconds{local}});
  } catch (...) {
    return make_err(translate_key("entry.no_such_time"));
  }
  switch (info.result) {
    case date::local_info::unique:
    case date::local_info::ambiguous:
      // For a repeated time `first` is the reading on the offset before the change.
      return local - info.first.offset.count();
    case date::local_info::nonexistent:
    default:
      return make_err(translate_key("entry.no_such_time"));
  }
}

std::string format_picked(std::string_view pattern, LocalDate date, int hour, int minute,
                          int second) {
  std::string out;
  const int year = static_cast<int>(date.year());
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  const int day = static_cast<int>(static_cast<unsigned>(date.day()));
  const int hour12 = (hour + 11) % 12 + 1;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    bool no_pad = false;
    size_t j = i + 1;
    if (pattern[j] == '-' && j + 1 < pattern.size()) {
      no_pad = true;
      ++j;
    }
    const size_t width = no_pad ? 1 : 2;
    switch (pattern[j]) {
      case 'Y':
        out += padded(year, no_pad ? 1 : 4);
        break;
      case 'y':
        out += padded(((year % 100) + 100) % 100, width);
        break;
      case 'm':
        out += padded(month, width);
        break;
      case 'd':
        out += padded(day, width);
        break;
      case 'e':
        out += padded(day, 2, ' ');
        break;
      case 'H':
        out += padded(hour, width);
        break;
      case 'I':
        out += padded(hour12, width);
        break;
      case 'M':
        out += padded(minute, width);
        break;
      case 'S':
        out += padded(second, width);
        break;
      case 'p':
        out += hour < 12 ? "AM" : "PM";
        break;
      case '%':
        out += '%';
        break;
      default:
        out.append(pattern.substr(i, j - i + 1));
        break;
    }
    i = j;
  }
  return out;
}

std::string picker_display_format(ClockFormat clock) {
  return translate_key("date.picker") + (clock == ClockFormat::H12 ? " %-I:%M %p" : " %H:%M");
}

// --- TimeSpin ----------------------------------------------------------------

TimeSpin::TimeSpin(int min, int max, bool pad, QWidget* parent) : QSpinBox(parent), pad_(pad) {
  setRange(min, max);
  setWrapping(true);
  setAlignment(Qt::AlignCenter);
  setAccelerated(true);
  // Arrow keys and the wheel step the value; the styled frame has no room
  // for the platform's arrow buttons.
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setFixedWidth(kit::rem(3));
}

QString TimeSpin::textFromValue(int value) const {
  return pad_ ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

// --- DateTimePicker ----------------------------------------------------------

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
  clear_ = kit::icon_button("icons/x.svg", kit::kit_text("Input.Clear", "Clear"),
                            kit::IconColor::Muted, this);
  clear_->setObjectName("date-picker-clear");
  clear_->set_size(kit::ButtonSize::Small);
  clear_->setFocusPolicy(Qt::NoFocus);
  clear_->hide();
  connect(clear_, &QPushButton::clicked, this, &DateTimePicker::clear);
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
  next.hour = static_cast<uint8_t>(std::clamp(hour, 0, 23));
  next.minute = static_cast<uint8_t>(std::clamp(minute, 0, 59));
  if (next == value_) return;
  value_ = next;
  refresh();
}

void DateTimePicker::set_date(std::optional<LocalDate> date) {
  set_date_time(date, value_.hour, value_.minute);
}

void DateTimePicker::set_time(int hour, int minute) { set_date_time(value_.date, hour, minute); }

void DateTimePicker::clear() { set_date(std::nullopt); }

void DateTimePicker::set_today(LocalDate today) {
  today_ = today;
  if (popup_) popup_->calendar()->update();
}

QString DateTimePicker::display_text() const {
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
  if (popup_ && popup_->isVisible()) popup_->sync_from_owner();
  updateGeometry();
  update();
  emit changed();
}

bool DateTimePicker::is_open() const { return popup_ && popup_->isVisible(); }

DateTimePopup* DateTimePicker::popup() {
  if (!popup_) popup_ = new DateTimePopup(this);
  return popup_;
}

void DateTimePicker::open_popup() {
  DateTimePopup* p = popup();
  p->sync_from_owner();
  p->adjustSize();
  const QSize size = p->sizeHint();
  QPoint at = mapToGlobal(QPoint(0, height() + 4));
  if (QScreen* s = screen()) {
    const QRect avail = s->availableGeometry();
    if (at.y() + size.height() > avail.bottom() &&
        mapToGlobal(QPoint(0, 0)).y() - size.height() - 4 >= avail.top())
      at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height() - 4);
    at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - size.width())));
  }
  p->setGeometry(QRect(at, size));
  p->show();
  p->calendar()->setFocus(Qt::PopupFocusReason);
}

void DateTimePicker::close_popup() {
  if (popup_) popup_->hide();
}

QSize DateTimePicker::sizeHint() const {
  const QSize base = QPushButton::sizeHint();
  const int text = fontMetrics().horizontalAdvance(display_text());
  return {std::max(text, 140) + kit::rem(0.75) + 56, base.height()};
}

QSize DateTimePicker::minimumSizeHint() const { return {120, QPushButton::sizeHint().height()}; }

void DateTimePicker::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  const QSize s = clear_->sizeHint();
  clear_->setGeometry(width() - 28 - s.width(), (height() - s.height()) / 2, s.width(), s.height());
}

void DateTimePicker::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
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
      return e->accept();
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      clear();
      return e->accept();
    default:
      QPushButton::keyPressEvent(e);
  }
}

// --- CalendarGrid ------------------------------------------------------------

namespace {
constexpr int kCellW = 34;
constexpr int kCellH = 30;
constexpr int kHeadH = 26;
}  // namespace

CalendarGrid::CalendarGrid(DateTimePicker* owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
  setObjectName("calendar");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  month_ = first_of_month(owner->today());
  cursor_ = owner->today();
  show_cursor();
  setFixedSize(sizeHint());
}

void CalendarGrid::show_cursor() {
  // Named by its month; the day the keys are on is its description.
  const QString day = qs(format_picked(translate_key("date.picker"), cursor_, 0, 0));
  set_description_if_changed(this, day);
}

QSize CalendarGrid::sizeHint() const { return {7 * kCellW, kHeadH + 6 * kCellH}; }

void CalendarGrid::show_month(LocalDate any_day_of_month) {
  if (!browsable(any_day_of_month)) return;
  const LocalDate first = first_of_month(any_day_of_month);
  if (first == month_) return;
  month_ = first;
  update();
  emit month_changed();
}

void CalendarGrid::set_cursor(LocalDate day) {
  if (!browsable(day)) return;
  cursor_ = day;
  show_cursor();
  show_month(day);
  update();
}

void CalendarGrid::step_month(int delta) {
  const date::year_month ym = date::year_month{month_.year(), month_.month()} + date::months{delta};
  const LocalDate target = ym / 1;
  if (!browsable(target)) return;
  // Keep the cursor's day where the month has it.
  const unsigned want = static_cast<unsigned>(cursor_.day());
  const unsigned last = static_cast<unsigned>((ym / date::last).day());
  cursor_ = ym / date::day{std::min(want, last)};
  show_cursor();
  show_month(target);
  update();
}

LocalDate CalendarGrid::first_shown() const {
  const int back = (weekday_number(month_) + 7 - owner_->week_start()) % 7;
  return plus_days(month_, -back);
}

QRect CalendarGrid::cell_rect(LocalDate day) const {
  const int64_t index = days_of(day) - days_of(first_shown());
  if (index < 0 || index >= 42) return {};
  const int col = static_cast<int>(index % 7);
  const int row = static_cast<int>(index / 7);
  return {col * kCellW, kHeadH + row * kCellH, kCellW, kCellH};
}

std::optional<LocalDate> CalendarGrid::day_at(QPoint p) const {
  if (p.x() < 0 || p.y() < kHeadH || p.x() >= 7 * kCellW || p.y() >= kHeadH + 6 * kCellH)
    return std::nullopt;
  const int index = (p.y() - kHeadH) / kCellH * 7 + p.x() / kCellW;
  const LocalDate day = plus_days(first_shown(), index);
  if (!browsable(day)) return std::nullopt;
  return day;
}

void CalendarGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const kit::Palette& pal = kit::palette();
  QFont head_font = font();
  head_font.setPixelSize(12);
  head_font.setWeight(QFont::DemiBold);
  p.setFont(head_font);
  p.setPen(pal.muted_foreground);
  for (int col = 0; col < 7; ++col) {
    // Weekday numbers count from Monday; the kit's heads from Sunday.
    const int weekday = (owner_->week_start() + col) % 7;
    p.drawText(QRect(col * kCellW, 0, kCellW, kHeadH), Qt::AlignCenter,
               kit::calendar_weekday((weekday + 1) % 7));
  }
  QFont day_font = font();
  day_font.setPixelSize(13);
  const std::optional<LocalDate> picked = owner_->value().date;
  const LocalDate first = first_shown();
  for (int i = 0; i < 42; ++i) {
    const LocalDate day = plus_days(first, i);
    const QRect cell = cell_rect(day).adjusted(2, 2, -2, -2);
    const bool in_month = day.month() == month_.month() && day.year() == month_.year();
    const bool is_picked = picked && *picked == day;
    const bool is_today = day == owner_->today();
    const bool is_cursor = hasFocus() && day == cursor_;
    if (is_picked) {
      p.setPen(Qt::NoPen);
      p.setBrush(pal.accent);
      p.drawRoundedRect(cell, 6, 6);
    } else if (hover_ && *hover_ == day) {
      p.setPen(Qt::NoPen);
      p.setBrush(pal.hover);
      p.drawRoundedRect(cell, 6, 6);
    }
    if (is_cursor) {
      QColor ring = pal.accent;
      ring.setAlpha(is_picked ? 255 : 170);
      p.setPen(QPen(is_picked ? pal.accent_foreground : ring, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 5, 5);
    } else if (is_today && !is_picked) {
      p.setPen(QPen(pal.border, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    QFont f = day_font;
    if (is_today) f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(is_picked ? pal.accent_foreground : in_month ? pal.foreground : pal.muted_foreground);
    if (browsable(day))
      p.drawText(cell, Qt::AlignCenter, QString::number(static_cast<unsigned>(day.day())));
  }
}

void CalendarGrid::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  if (auto day = day_at(e->position().toPoint())) {
    cursor_ = *day;
    show_cursor();
    show_month(*day);
    update();
    emit picked(*day, false);
  }
}

void CalendarGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
  if (auto day = day_at(e->position().toPoint())) emit picked(*day, true);
}

void CalendarGrid::mouseMoveEvent(QMouseEvent* e) {
  const auto day = day_at(e->position().toPoint());
  if (day != hover_) {
    hover_ = day;
    update();
  }
  QWidget::mouseMoveEvent(e);
}

void CalendarGrid::leaveEvent(QEvent* e) {
  hover_.reset();
  update();
  QWidget::leaveEvent(e);
}

void CalendarGrid::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
      set_cursor(plus_days(cursor_, -1));
      break;
    case Qt::Key_Right:
      set_cursor(plus_days(cursor_, 1));
      break;
    case Qt::Key_Up:
      set_cursor(plus_days(cursor_, -7));
      break;
    case Qt::Key_Down:
      set_cursor(plus_days(cursor_, 7));
      break;
    case Qt::Key_PageUp:
      step_month(-1);
      break;
    case Qt::Key_PageDown:
      step_month(1);
      break;
    case Qt::Key_Space:
      emit picked(cursor_, false);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit picked(cursor_, true);
      break;
    default:
      return QWidget::keyPressEvent(e);
  }
  e->accept();
}

// --- DateTimePopup -------------------------------------------------------------

DateTimePopup::DateTimePopup(DateTimePicker* owner)
    : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
  kit::make_anchored_popup(this);
  setObjectName("date-picker-popup");
  kit::set_style_role(this, kit::StyleRole::Popup);
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kit::rem(0.75), kit::rem(0.75), kit::rem(0.75), kit::rem(0.75));
  column->setSpacing(kit::rem(0.5));
  column->setSizeConstraint(QLayout::SetFixedSize);

  auto* header = new QHBoxLayout();
  header->setSpacing(kit::rem(0.25));
  prev_ = kit::icon_button("icons/chevron-left.svg",
                           kit::kit_text("Calendar.previous", "Previous month"),
                           kit::IconColor::Foreground, this);
  prev_->setObjectName("calendar-prev");
  prev_->set_size(kit::ButtonSize::Small);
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
  title_->setText(kit::calendar_month(static_cast<int>(static_cast<unsigned>(m.month()))) +
                  QLatin1Char(' ') + QString::number(static_cast<int>(m.year())));
  // The grid takes the keys; screen readers name it by the month it shows.
  grid_->setAccessibleName(title_->text());
}

void DateTimePopup::sync_from_owner() {
  syncing_ = true;
  const PickedTime& v = owner_->value();
  grid_->set_cursor(v.date.value_or(owner_->today()));
  // Setting a spin box to the value it has still rewrites its text ("1"
  // becomes "01") and moves the cursor: never under the user's typing.
  const bool open = isVisible();
  auto show = [open](TimeSpin* spin, int value) {
    if (!open || spin->value() != value) spin->setValue(value);
  };
  if (owner_->twelve_hour()) {
    show(hour_, (v.hour + 11) % 12 + 1);
    pm_on_ = v.hour >= 12;
    am_->set_variant(pm_on_ ? kit::Variant::Ghost : kit::Variant::Primary);
    pm_->set_variant(pm_on_ ? kit::Variant::Primary : kit::Variant::Ghost);
  } else {
    show(hour_, v.hour);
  }
  show(minute_, v.minute);
  grid_->update();
  update_title();
  syncing_ = false;
}

void DateTimePopup::set_pm(bool pm) {
  pm_on_ = pm;
  am_->set_variant(pm ? kit::Variant::Ghost : kit::Variant::Primary);
  pm_->set_variant(pm ? kit::Variant::Primary : kit::Variant::Ghost);
  time_edited();
}

void DateTimePopup::time_edited() {
  if (syncing_) return;
  int hour = hour_->value();
  if (owner_->twelve_hour()) hour = hour % 12 + (pm_on_ ? 12 : 0);
  owner_->set_time(hour, minute_->value());
}

void DateTimePopup::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      owner_->close_popup();
      owner_->setFocus(Qt::PopupFocusReason);
      return e->accept();
    default:
      QFrame::keyPressEvent(e);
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

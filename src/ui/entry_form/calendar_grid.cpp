/*
 * Draws and drives the month grid: a strip of weekday heads above six weeks that start at
 * first_shown, with the picked day filled, today outlined and the keyboard cursor ringed. The
 * picked value lives in the owning DateTimePicker; the grid reads it for painting and mirrors it
 * into picked_ on the picker's changed signal, only to send selection events to screen readers.
 * month_ always holds a month's first day; set_cursor and step_month move it together with
 * cursor_, and both refuse dates outside years 1 to 9999. A cell's index is its day count from
 * first_shown, giving row index/7 and column index%7, which the accessibility table shares.
 */
#include "ui/entry_form/calendar_grid.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "i18n/i18n.h"
#include "ui/entry_form/calendar_access.h"
#include "ui/entry_form/date_time_picker.h"
#include "ui/kit/access_event.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva {

namespace {

// The calendar can be browsed over these years.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// With these sizes the grid is 7×34 = 238 px wide and 26 + 6×30 = 206 px high.
constexpr int kCellW = 34;
constexpr int kCellH = 30;
constexpr int kHeadH = 26;

// Days since the epoch, so subtracting two results gives the days between dates.
int64_t days_of(LocalDate d) { return date::sys_days{d}.time_since_epoch().count(); }

LocalDate plus_days(LocalDate d, int n) { return LocalDate{date::sys_days{d} + date::days{n}}; }

LocalDate first_of_month(LocalDate d) { return d.year() / d.month() / 1; }

bool browsable(LocalDate d) {
  const int y = static_cast<int>(d.year());
  // ok() rejects impossible dates; the year check keeps browsing within the range above.
  return d.ok() && y >= kFirstYear && y <= kLastYear;
}

}  // namespace

CalendarGrid::CalendarGrid(DateTimePicker* owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
  make_calendar_accessible();
  setObjectName("calendar");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  // The grid opens on today's month with the cursor on today; sync_from_owner later moves it to
  // the picked day.
  month_ = first_of_month(owner->today());
  cursor_ = owner->today();
  setFixedSize(sizeHint());
  // picked_ starts empty, so this returns at once when nothing is picked and otherwise announces
  // the picked cell.
  show_picked();
  connect(owner, &DateTimePicker::changed, this, &CalendarGrid::show_picked);
}

std::optional<LocalDate> CalendarGrid::picked_day() const { return owner_->value().date; }

QString CalendarGrid::day_text(LocalDate day) const {
  // Formatted with the "date.picker" format and time 0:00, so only the date shows.
  return qs(format_picked(translate_key("date.picker"), day, 0, 0));
}

QString CalendarGrid::column_head(int column) const {
  if (column < 0 || column > 6) return {};
  // Weekday numbers count from Monday; the kit's heads from Sunday.
  const int weekday = (owner_->week_start() + column) % 7;
  return kit::calendar_weekday((weekday + 1) % 7);
}

void CalendarGrid::send_cell_event(std::optional<LocalDate> day, QAccessible::Event type) {
  const int index = day ? cell_index(*day) : -1;
  // Nothing is sent for no day or a day outside the shown weeks; the child index matches the
  // table's child order.
  if (index < 0) return;
  QAccessibleEvent event(this, type);
  event.setChild(index);
  kit::send_access_event(&event);
}

void CalendarGrid::show_cursor() {
  if (hasFocus()) send_cell_event(cursor_, QAccessible::Focus);
}

void CalendarGrid::show_picked() {
  const std::optional<LocalDate> day = picked_day();
  // changed also fires on time edits; comparing with the mirrored day skips those.
  if (day == picked_) return;
  const std::optional<LocalDate> before = picked_;
  picked_ = day;
  // Named by its month; what is picked is its value.
  set_description_if_changed(this, day ? day_text(*day) : QString());
  // Removal goes first, and an empty previous day sends nothing.
  send_cell_event(before, QAccessible::SelectionRemove);
  send_cell_event(day, QAccessible::SelectionAdd);
}

void CalendarGrid::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  show_cursor();
}

QSize CalendarGrid::sizeHint() const { return {7 * kCellW, kHeadH + 6 * kCellH}; }

void CalendarGrid::show_month(LocalDate any_day_of_month) {
  // Dates out of range are ignored, and staying in the same month repaints nothing and emits no
  // signal.
  if (!browsable(any_day_of_month)) return;
  const LocalDate first = first_of_month(any_day_of_month);
  if (first == month_) return;
  month_ = first;
  update();
  // The popup's title follows this signal.
  emit month_changed();
}

void CalendarGrid::set_cursor(LocalDate day) {
  if (!browsable(day)) return;
  const bool moved = day != cursor_;
  cursor_ = day;
  // The month moves before the focus event, so cell_index finds the new cursor among the shown
  // weeks.
  show_month(day);
  if (moved) show_cursor();
  update();
}

void CalendarGrid::step_month(int delta) {
  // Month arithmetic carries across years: January minus one month is December of the year before.
  const date::year_month ym = date::year_month{month_.year(), month_.month()} + date::months{delta};
  const LocalDate target = ym / 1;
  if (!browsable(target)) return;
  // Keep the cursor's day where the month has it.
  const unsigned want = static_cast<unsigned>(cursor_.day());
  const unsigned last = static_cast<unsigned>((ym / date::last).day());
  // The cursor's day is clamped to the month's length: the 31st stepped into a 30-day month lands
  // on the 30th.
  cursor_ = ym / date::day{std::min(want, last)};
  show_month(target);
  show_cursor();
  update();
}

LocalDate CalendarGrid::first_shown() const {
  // back is how far the month's first day sits from the week's first column, 0 to 6; at 2, the 1st
  // appears in cell 2.
  const int back = (weekday_number(month_) + 7 - owner_->week_start()) % 7;
  return plus_days(month_, -back);
}

int CalendarGrid::cell_index(LocalDate day) const {
  const int64_t index = days_of(day) - days_of(first_shown());
  // Only 0 to 41 are cells; days before or after the six weeks give -1.
  return index < 0 || index >= 42 ? -1 : static_cast<int>(index);
}

QRect CalendarGrid::cell_rect(LocalDate day) const {
  const int index = cell_index(day);
  if (index < 0) return {};
  const int col = index % 7;
  const int row = index / 7;
  // Index 9 gives column 2, row 1: the rect at x 68, y 56, 34 by 30.
  return {col * kCellW, kHeadH + row * kCellH, kCellW, kCellH};
}

std::optional<LocalDate> CalendarGrid::day_at(QPoint p) const {
  // The heads strip and anything outside the six weeks hold no day.
  if (p.x() < 0 || p.y() < kHeadH || p.x() >= 7 * kCellW || p.y() >= kHeadH + 6 * kCellH)
    return std::nullopt;
  // Point (70, 60) gives row (60-26)/30 = 1 and column 70/34 = 2, so index 9.
  const int index = (p.y() - kHeadH) / kCellH * 7 + p.x() / kCellW;
  const LocalDate day = plus_days(first_shown(), index);
  // Shown days outside the browsable years cannot be hovered or picked.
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
  for (int col = 0; col < 7; ++col)
    p.drawText(QRect(col * kCellW, 0, kCellW, kHeadH), Qt::AlignCenter, column_head(col));
  QFont day_font = font();
  day_font.setPixelSize(13);
  const std::optional<LocalDate> picked = owner_->value().date;
  const LocalDate first = first_shown();
  for (int i = 0; i < 42; ++i) {
    const LocalDate day = plus_days(first, i);
    // Inset by 2 px so neighbouring fills and rings do not touch.
    const QRect cell = cell_rect(day).adjusted(2, 2, -2, -2);
    const bool in_month = day.month() == month_.month() && day.year() == month_.year();
    const bool is_picked = picked && *picked == day;
    const bool is_today = day == owner_->today();
    const bool is_cursor = hasFocus() && day == cursor_;
    // The picked fill wins over the hover fill.
    if (is_picked) {
      p.setPen(Qt::NoPen);
      p.setBrush(pal.accent);
      p.drawRoundedRect(cell, 6, 6);
    } else if (hover_ && *hover_ == day) {
      p.setPen(Qt::NoPen);
      p.setBrush(pal.hover);
      p.drawRoundedRect(cell, 6, 6);
    }
    // The focus ring shows only while focused; otherwise today gets a thin outline unless it is
    // picked.
    if (is_cursor) {
      kit::paint_focus_ring(p, QRectF(cell).adjusted(0.25, 0.25, -0.25, -0.25), 5.75,
                            kit::kFocusRingWidth,
                            is_picked ? kit::RingGround::Accent : kit::RingGround::Plain);
    } else if (is_today && !is_picked) {
      p.setPen(QPen(pal.border, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    QFont f = day_font;
    if (is_today) f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(is_picked ? pal.accent_foreground : in_month ? pal.foreground : pal.muted_foreground);
    // Days outside the browsable years stay blank, matching day_at.
    if (browsable(day))
      p.drawText(cell, Qt::AlignCenter, QString::number(static_cast<unsigned>(day.day())));
  }
}

void CalendarGrid::mousePressEvent(QMouseEvent* e) {
  // A left press moves the cursor and picks without closing; other buttons go to QWidget.
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  if (auto day = day_at(e->position().toPoint())) {
    set_cursor(*day);
    emit picked(*day, false);
  }
}

void CalendarGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
  // The press before a double click has already picked; this pick only asks to close.
  if (auto day = day_at(e->position().toPoint())) emit picked(*day, true);
}

void CalendarGrid::mouseMoveEvent(QMouseEvent* e) {
  const auto day = day_at(e->position().toPoint());
  // Repaints only when the hovered day changes.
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
      // Arrow moves may leave the month; set_cursor then shows the new month.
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
      // Other keys go to QWidget and are not accepted here.
      return QWidget::keyPressEvent(e);
  }
  e->accept();
}
}  // namespace tolva

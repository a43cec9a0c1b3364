/*
 * Builds the Reports week table out of child widgets: a header row, a totals row with target bars,
 * and a pool of body rows for projects and tasks, each holding slots for all seven days. apply()
 * takes a WeekTable, hides the days and rows it lacks, reuses the bodies, and rewrites only the
 * texts and colours that differ. It then widens the day and total columns to their widest figures.
 * The widget also keeps a keyboard cursor over the shown cells (row 0 is the totals, the last
 * column the total) and answers the row, column and head queries that the accessibility interfaces
 * read. paintEvent adds the frame, the project bands, the row lines and the focus ring.
 */
#include "ui/reports/week_table_widget.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/access_event.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/page.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/reports/track_bar.h"
#include "ui/reports/week_table_access.h"

namespace tolva::reports {

namespace {

// Row heights, indents and paddings in pixels.
constexpr int kHeaderHeight = 36;
constexpr int kTotalsHeight = 56;
constexpr int kProjectHeight = 40;
constexpr int kTaskHeight = 34;
constexpr int kNameIndent = 16;
constexpr int kTaskIndent = 28;
constexpr int kCellPadding = 4;
constexpr int kTotalRightPadding = 12;
constexpr int kTotalLabelWidth = 52;
constexpr int kBarWidth = 32;
constexpr int kRadius = 8;
// The tone a cell was painted in, to paint it again when the theme changes;
// not the style sheet's `tone`, which selects on names.
const char* const kToneProperty = "cellTone";

using kit::set_pixel_font;
using kit::with_alpha;

QHBoxLayout* row_layout(QWidget* row) {
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// A right-aligned figure; a positive width fixes it and pads both sides, while zero leaves the
// width and margins to the caller.
kit::FigureLabel* figure(QWidget* parent, const QString& name, int width) {
  auto* label = new kit::FigureLabel(QString(), parent);
  label->setObjectName(name);
  set_pixel_font(label, kit::rem(0.875));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (width > 0) {
    label->setFixedWidth(width);
    label->setContentsMargins(kCellPadding, 0, kCellPadding, 0);
  }
  return label;
}

// E.g. day_name("day-", 3) is "day-3".
QString day_name(const char* prefix, size_t day) {
  return QString::fromLatin1(prefix) + QString::number(day);
}

// What a figure's text takes, its padding included.
int text_width(const kit::FigureLabel* label) {
  const QMargins m = label->contentsMargins();
  // The current text, rounded up, so a column is never narrower than what it draws.
  return static_cast<int>(std::ceil(label->text_width(label->text()))) + m.left() + m.right();
}

QString row_name(const TableRow& row) {
  const QString kind = row.kind == TableRow::Kind::Project ? QStringLiteral("project-row-")
                                                           : QStringLiteral("task-row-");
  // A row without an id ends in "none", e.g. "task-row-none".
  return kind + (row.id ? QString::number(*row.id) : QStringLiteral("none"));
}

QColor tone_color(Tone tone) {
  const kit::Palette& pal = kit::palette();
  switch (tone) {
    case Tone::Strong:
      return pal.foreground;
    case Tone::Muted:
      return pal.muted_foreground;
    case Tone::Faded:
      break;
  }
  // Faded is the muted colour at half opacity.
  return with_alpha(pal.muted_foreground, 0.5);
}

const QString kNoTime = QStringLiteral("\u2013");

}  // namespace

WeekTableWidget::WeekTableWidget(QWidget* parent) : QFrame(parent) {
  make_week_table_accessible();
  setObjectName("week-table");
  setFocusPolicy(Qt::StrongFocus);
  kit::track_keyboard_focus(this);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(1, 1, 1, 1);
  layout_->setSpacing(0);
  build_header();
  build_totals();
  // The total column starts at the wide width before any table; fit_totals resizes it afterwards.
  apply_total_width(kWideTotalWidth);
  // On a theme change, recolor reads each painted tone back from kToneProperty.
  connect(&kit::Theme::instance(), &kit::Theme::changed, this, [this] { recolor(); });
}

void WeekTableWidget::build_header() {
  header_.row = new QWidget(this);
  header_.row->setObjectName("week-table-header");
  header_.row->setFixedHeight(kHeaderHeight);
  auto* row = row_layout(header_.row);
  auto head = [&](const QString& name, int width) {
    auto* label = figure(header_.row, name, width);
    set_pixel_font(label, kit::rem(0.75), QFont::DemiBold);
    // Heads carry their tone, so recolor can paint them again.
    label->setProperty(kToneProperty, static_cast<int>(Tone::Muted));
    label->set_color(tone_color(Tone::Muted));
    return label;
  };
  header_.name = head("head-project", 0);
  header_.name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header_.name->setContentsMargins(kNameIndent, 0, 0, 0);
  // Width ignored: the name column takes what the fixed columns leave, and a long text does not
  // widen the table.
  header_.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(header_.name, 1);
  // All seven day slots exist from the start; apply_columns only shows or hides them.
  for (size_t d = 0; d < 7; ++d) {
    header_.days[d] = head(day_name("head-day-", d), kDayColumnWidth);
    row->addWidget(header_.days[d]);
  }
  header_.total = head("head-total", 0);
  header_.total->setContentsMargins(kCellPadding, 0, kTotalRightPadding, 0);
  row->addWidget(header_.total);
  layout_->addWidget(header_.row);
}

void WeekTableWidget::build_totals() {
  totals_.row = new QWidget(this);
  totals_.row->setObjectName("totals-row");
  totals_.row->setFixedHeight(kTotalsHeight);
  auto* row = row_layout(totals_.row);
  totals_.name = new QLabel(totals_.row);
  totals_.name->setObjectName("totals-name");
  totals_.name->setTextFormat(Qt::PlainText);
  set_pixel_font(totals_.name, kit::rem(0.875));
  totals_.name->setContentsMargins(kNameIndent, 0, 0, 0);
  totals_.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(totals_.name, 1);
  for (size_t d = 0; d < 7; ++d) {
    auto* cell = new QWidget(totals_.row);
    cell->setFixedWidth(kDayColumnWidth);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(kCellPadding, 0, kCellPadding, 0);
    column->setSpacing(kit::rem(0.25));
    column->addStretch(1);
    totals_.days[d] = figure(cell, day_name("total-day-", d), 0);
    column->addWidget(totals_.days[d], 0, Qt::AlignRight);
    // A 40 × 3 px target bar under each day's total.
    totals_.bars[d] = new TrackBar(40, 3, cell);
    totals_.bars[d]->setObjectName(day_name("target-bar-", d));
    column->addWidget(totals_.bars[d], 0, Qt::AlignRight);
    column->addStretch(1);
    totals_.cells[d] = cell;
    row->addWidget(cell);
  }
  totals_.total = figure(totals_.row, "total-week", 0);
  totals_.total->setContentsMargins(kCellPadding, 0, kTotalRightPadding, 0);
  row->addWidget(totals_.total);
  layout_->addWidget(totals_.row);
}

WeekTableWidget::Body WeekTableWidget::make_body() {
  Body body;
  body.row = new QWidget(this);
  auto* row = row_layout(body.row);
  auto* name_cell = new QWidget(body.row);
  body.name_cell = name_cell;
  name_cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  body.name_box = new QHBoxLayout(name_cell);
  body.name_box->setContentsMargins(kNameIndent, 0, kCellPadding, 0);
  body.name_box->setSpacing(kit::rem(0.5));
  body.dot = new kit::ColorDot(kit::rem(0.5), name_cell);
  body.dot->setObjectName("dot");
  body.dot->set_fallback(&kit::Palette::no_task);
  body.name_box->addWidget(body.dot, 0, Qt::AlignVCenter);
  body.name = new kit::ElidedLabel(name_cell);
  body.name->setObjectName("name");
  set_pixel_font(body.name, kit::rem(0.875));
  body.name_box->addWidget(body.name, 1);
  row->addWidget(name_cell, 1);
  for (size_t d = 0; d < 7; ++d) {
    // A body made later takes the current day widths and shown days, so it lines up with the rows
    // already there.
    body.days[d] = figure(body.row, day_name("day-", d), day_widths_[d]);
    body.days[d]->setVisible(shown_days_[d]);
    row->addWidget(body.days[d]);
  }
  body.total_cell = new QWidget(body.row);
  // Likewise the current total width.
  body.total_cell->setFixedWidth(total_width_);
  auto* total = new QHBoxLayout(body.total_cell);
  total->setContentsMargins(kCellPadding, 0, kTotalRightPadding, 0);
  total->setSpacing(kit::rem(0.5));
  total->addStretch(1);
  body.bar = new TrackBar(kBarWidth, 4, body.total_cell);
  body.bar->setObjectName("bar");
  total->addWidget(body.bar, 0, Qt::AlignVCenter);
  body.total = figure(body.total_cell, "total", 0);
  body.total->set_base_width(kTotalLabelWidth);
  total->addWidget(body.total);
  row->addWidget(body.total_cell);
  layout_->addWidget(body.row);
  return body;
}

void WeekTableWidget::set_cell(kit::FigureLabel* label, const CellText& cell) {
  set_text_if_changed(label, qs(cell.text));
  const int tone = static_cast<int>(cell.tone);
  // isValid is checked as well, because a missing property reads as 0, which could equal a tone;
  // the first call on a label therefore always sets the colour.
  if (label->property(kToneProperty).toInt() == tone && label->property(kToneProperty).isValid())
    return;
  label->setProperty(kToneProperty, tone);
  label->set_color(tone_color(cell.tone));
}

void WeekTableWidget::recolor() {
  // Every figure label with a stored tone, heads and cells alike, the hidden bodies included.
  for (kit::FigureLabel* label : findChildren<kit::FigureLabel*>()) {
    const QVariant tone = label->property(kToneProperty);
    if (tone.isValid()) label->set_color(tone_color(static_cast<Tone>(tone.toInt())));
  }
  for (size_t c = 0; c < shown_.columns.size(); ++c) {
    // Today's head keeps the accent, which its stored Muted tone does not record.
    if (shown_.columns[c].today)
      header_.days[shown_.columns[c].day]->set_color(kit::palette().accent);
  }
  update();
}

void WeekTableWidget::apply_columns(const WeekTable& table) {
  std::array<bool, 7> days{};
  // Columns carry day indices 0 to 6; a day shows when any column names it.
  for (const DayColumn& c : table.columns) days[c.day] = true;
  // The first call always applies; after that, only a change in the shown days does.
  if (columns_set_ && days == shown_days_) return;
  columns_set_ = true;
  shown_days_ = days;
  for (size_t d = 0; d < 7; ++d) {
    header_.days[d]->setVisible(days[d]);
    totals_.cells[d]->setVisible(days[d]);
    for (Body& body : bodies_) body.days[d]->setVisible(days[d]);
  }
}

void WeekTableWidget::apply_total_width(int width) {
  if (total_width_ == width) return;
  total_width_ = width;
  header_.total->setFixedWidth(width);
  totals_.total->setFixedWidth(width);
  for (Body& body : bodies_) body.total_cell->setFixedWidth(width);
}

void WeekTableWidget::apply_header(const WeekTable& table, bool texts_changed) {
  // An empty name means the header was never filled, so the first apply sets the fixed texts even
  // without texts_changed.
  if (texts_changed || header_.name->text().isEmpty()) {
    set_text_if_changed(header_.name, tr_key("reports.project"));
    set_text_if_changed(header_.total, tr_key("reports.total"));
  }
  for (size_t d = 0; d < 7; ++d) {
    if (!shown_days_[d]) continue;
    auto it = std::find_if(table.columns.begin(), table.columns.end(),
                           [d](const DayColumn& c) { return c.day == d; });
    set_text_if_changed(header_.days[d], qs(it->label));
    if (kit::set_today_mark(header_.days[d], it->today))
      header_.days[d]->set_color(it->today ? kit::palette().accent : tone_color(Tone::Muted));
  }
}

void WeekTableWidget::apply_totals(const WeekTable& table, bool texts_changed) {
  if (texts_changed || totals_.name->text().isEmpty()) {
    set_text_if_changed(totals_.name, tr_key("reports.total"));
  }
  for (size_t c = 0; c < table.columns.size(); ++c) {
    // Table data is indexed by position, widgets by day: e.g. with columns for days 2 and 5,
    // totals.days[1] fills slot 5.
    const size_t d = table.columns[c].day;
    set_cell(totals_.days[d], table.totals.days[c]);
    const TargetBar& bar = table.totals.bars[c];
    totals_.bars[d]->set_fill(bar.fill);
    totals_.bars[d]->set_fill_color(
        std::nullopt, bar.reached ? TrackBar::Role::Success : TrackBar::Role::Primary);
  }
  set_cell(totals_.total, table.totals.total);
}

void WeekTableWidget::apply_body(Body& body, const TableRow& row, const WeekTable& table) {
  const bool project = row.kind == TableRow::Kind::Project;
  // A reused body may have shown the other kind, so height, indent, dot and style are set again
  // only when the kind differs.
  if (!body.shown || body.shown->kind != row.kind) {
    body.row->setFixedHeight(project ? kProjectHeight : kTaskHeight);
    body.name_box->setContentsMargins(project ? kNameIndent : kTaskIndent, 0, kCellPadding, 0);
    body.dot->setVisible(!project);
    kit::set_style_role(body.name, project ? kit::StyleRole::None : kit::StyleRole::Muted);
    // The project bands are painted by the table itself.
    update();
  }
  if (!body.shown || body.shown->id != row.id || body.shown->kind != row.kind) {
    body.row->setObjectName(row_name(row));
  }
  set_text_if_changed(body.name, qs(row.name));
  if (!project) body.dot->set_color(row.color);
  for (size_t c = 0; c < table.columns.size(); ++c) {
    set_cell(body.days[table.columns[c].day], row.days[c]);
  }
  set_cell(body.total, row.total.label);
  // A row without a fill hides its bar; the fill it had before is kept but not drawn.
  body.bar->setVisible(row.total.fill.has_value());
  if (row.total.fill) body.bar->set_fill(*row.total.fill);
  if (project) {
    body.bar->set_fill_color(std::nullopt, TrackBar::Role::MutedForeground);
  } else {
    // A task fills in its own colour, or in the no-task colour when it has none.
    body.bar->set_fill_color(row.color, TrackBar::Role::FadedTask);
  }
  // Kept for the diffs above, focus keys, project bands and head descriptions.
  body.shown = row;
}

void WeekTableWidget::fit_days() {
  // A time is never cut off: each day column is as wide as the widest of
  // its figures (64 px at least), in every row.
  for (size_t d = 0; d < 7; ++d) {
    if (!shown_days_[d]) continue;
    // E.g. figures of 58, 70 and 66 px make a 70 px column; without wider figures it stays at 64
    // px.
    int width = std::max(kDayColumnWidth, text_width(header_.days[d]));
    // The totals' figure has no padding of its own: its cell pads it on both sides.
    width = std::max(width, text_width(totals_.days[d]) + 2 * kCellPadding);
    // Only the used bodies count: hidden ones keep old texts that must not widen the column.
    for (size_t i = 0; i < used_bodies_; ++i)
      width = std::max(width, text_width(bodies_[i].days[d]));
    if (width == day_widths_[d]) continue;
    day_widths_[d] = width;
    header_.days[d]->setFixedWidth(width);
    totals_.cells[d]->setFixedWidth(width);
    // Every body, hidden ones too, so a row shown again already has the width.
    for (Body& body : bodies_) body.days[d]->setFixedWidth(width);
  }
}

void WeekTableWidget::fit_totals(const Layout& layout) {
  // A time is never cut off: the row totals share the width of the widest
  // (52 px at least, so they line up, bars included), and the column grows
  // with them and with the week's total.
  int label = kTotalLabelWidth;
  for (size_t i = 0; i < used_bodies_; ++i) label = std::max(label, text_width(bodies_[i].total));
  // Hidden bodies too, so the totals line up when they show again.
  for (Body& body : bodies_) body.total->set_base_width(label);
  // The bar and its spacing take room only in the wide layout: e.g. a widest total of 60 px there
  // needs 4 + 32 + spacing + 60 + 12.
  const int bar = layout.wide ? kBarWidth + kit::rem(0.5) : 0;
  int column = std::max(layout.total_column_width, kCellPadding + bar + label + kTotalRightPadding);
  // The week's total has no bar: its own text and padding suffice.
  column = std::max(column, kCellPadding + text_width(totals_.total) + kTotalRightPadding);
  apply_total_width(column);
}

void WeekTableWidget::apply(const WeekTable& table, bool texts_changed) {
  // Tables compare by value: an equal one with unchanged texts changes nothing.
  if (!texts_changed && table == shown_) return;
  // Before the first table there is nothing to stay with: the first cell.
  const std::optional<FocusKey> focused =
      columns_set_ ? std::optional<FocusKey>(focus_key()) : std::nullopt;
  // The counts before the change, to tell whether screen readers must read the table again.
  const int rows = row_count();
  const int columns = column_count();
  apply_columns(table);
  apply_header(table, texts_changed);
  apply_totals(table, texts_changed);
  while (bodies_.size() < table.rows.size()) bodies_.push_back(make_body());
  for (size_t i = 0; i < table.rows.size(); ++i) {
    if (i >= used_bodies_) bodies_[i].row->show();
    apply_body(bodies_[i], table.rows[i], table);
  }
  for (size_t i = table.rows.size(); i < used_bodies_; ++i) {
    bodies_[i].row->hide();
    // Reset, so a later reuse counts as a new kind and id and gets its look again.
    bodies_[i].shown.reset();
  }
  // A different row count moves the painted bands and lines.
  if (used_bodies_ != table.rows.size()) update();
  used_bodies_ = table.rows.size();
  fit_days();
  fit_totals(table.layout);
  // Set before the count check and restore_focus, both of which read the new columns.
  shown_ = table;
  if (rows != row_count() || columns != column_count()) {
    // Other rows or columns: readers read the table again.
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    kit::send_access_event(&event);
  }
  if (focused) restore_focus(*focused);
}

// --- the table for the keyboard and screen readers ---------------------------

int WeekTableWidget::row_count() const { return 1 + static_cast<int>(used_bodies_); }

// The shown days plus the total column; the name column is -1 and not counted.
int WeekTableWidget::column_count() const { return static_cast<int>(shown_.columns.size()) + 1; }

int WeekTableWidget::child_index(int row, int column) const {
  // The same order as WeekTableAccessible::child: e.g. with 8 columns, row 1, column 2 is 2 × 9 +
  // 3 = 21.
  return (row + 1) * (column_count() + 1) + column + 1;
}

std::optional<size_t> WeekTableWidget::column_day(int column) const {
  // The total column and -1 have no day.
  if (column < 0 || static_cast<size_t>(column) >= shown_.columns.size()) return std::nullopt;
  return shown_.columns[static_cast<size_t>(column)].day;
}

QWidget* WeekTableWidget::place_widget(int row, int column) const {
  if (row < -1 || row >= row_count() || column < -1 || column >= column_count()) return nullptr;
  const std::optional<size_t> day = column_day(column);
  if (row == -1) {
    if (column == -1) return header_.name;
    // Column -1 is the corner; a column without a day is the total.
    return day ? header_.days[*day] : header_.total;
  }
  if (row == 0) {
    if (column == -1) return totals_.name;
    // A totals day is its whole cell, bar included.
    return day ? totals_.cells[*day] : static_cast<QWidget*>(totals_.total);
  }
  const Body& body = bodies_[static_cast<size_t>(row - 1)];
  if (column == -1) return body.name_cell;
  return day ? body.days[*day] : body.total_cell;
}

QLabel* WeekTableWidget::figure_at(int row, int column) const {
  if (row < 0 || row >= row_count() || column < 0 || column >= column_count()) return nullptr;
  const std::optional<size_t> day = column_day(column);
  // Row 0 reads the totals; heads have no figure, as the bounds check above refuses them.
  if (row == 0) return day ? totals_.days[*day] : totals_.total;
  const Body& body = bodies_[static_cast<size_t>(row - 1)];
  return day ? body.days[*day] : body.total;
}

QString WeekTableWidget::head_text(int row, int column) const {
  if (row == -1) {
    // Each header head is a label, so its text is the day label or "Total" as drawn.
    auto* head = qobject_cast<QLabel*>(place_widget(row, column));
    return head ? head->text() : QString();
  }
  if (column != -1 || row < 0 || row >= row_count()) return {};
  if (row == 0) return totals_.name->text();
  return bodies_[static_cast<size_t>(row - 1)].name->text();
}

QString WeekTableWidget::head_description(int row) const {
  if (row < 1 || row >= row_count()) return {};
  const auto task = static_cast<size_t>(row - 1);
  if (!bodies_[task].shown || bodies_[task].shown->kind != TableRow::Kind::Task) return {};
  // Walks up from the task to the nearest project row above it.
  for (size_t i = task; i-- > 0;) {
    if (bodies_[i].shown && bodies_[i].shown->kind == TableRow::Kind::Project)
      return bodies_[i].name->text();
  }
  return {};
}

QString WeekTableWidget::cell_text(int row, int column) const {
  const QLabel* figure = figure_at(row, column);
  if (!figure) return {};
  return figure->text() == kNoTime ? tr_key("reports.no_time") : figure->text();
}

QString WeekTableWidget::cell_description(int row, int column) const {
  // Only the day cells of the totals row have a description: the week's target.
  if (row != 0 || !column_day(column)) return {};
  return qs(shown_.totals.target);
}

QRect WeekTableWidget::place_rect(int row, int column) const {
  const QWidget* w = place_widget(row, column);
  if (!w) return {};
  // In the table's own coordinates, as the hit test, focus ring and scrolling use them.
  return QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

std::optional<std::pair<int, int>> WeekTableWidget::place_at(QPoint pos) const {
  // Tries each place in order, heads included; the first rect holding the point wins, and the
  // frame or gaps give nullopt.
  for (int row = -1; row < row_count(); ++row) {
    for (int column = -1; column < column_count(); ++column) {
      if (place_rect(row, column).contains(pos)) return std::make_pair(row, column);
    }
  }
  return std::nullopt;
}

WeekTableWidget::FocusKey WeekTableWidget::focus_key() const {
  FocusKey key;
  // The totals row gives no row key, so it comes back as row 0.
  if (focus_row_ > 0 && focus_row_ < row_count()) {
    const std::optional<TableRow>& row = bodies_[static_cast<size_t>(focus_row_ - 1)].shown;
    if (row) key.row = std::make_pair(row->kind, row->id);
  }
  // The total column gives no day, so it comes back as the last column.
  key.day = column_day(focus_column_);
  return key;
}

void WeekTableWidget::restore_focus(const FocusKey& key) {
  // The cell that showed the same row and day, or the nearest place.
  int row = focus_row_;
  if (!key.row) {
    row = 0;
  } else {
    for (size_t i = 0; i < used_bodies_; ++i) {
      const std::optional<TableRow>& shown = bodies_[i].shown;
      if (shown && std::make_pair(shown->kind, shown->id) == *key.row) {
        row = static_cast<int>(i) + 1;
        break;
      }
    }
  }
  int column = focus_column_;
  if (!key.day) {
    column = column_count() - 1;
  } else {
    for (size_t c = 0; c < shown_.columns.size(); ++c) {
      if (shown_.columns[c].day == *key.day) column = static_cast<int>(c);
    }
  }
  // The table's content changed under it: no scrolling to the cell.
  move_focus(row, column);
}

void WeekTableWidget::focus_cell(int row, int column) {
  if (move_focus(row, column) && hasFocus()) show_focused_cell();
}

bool WeekTableWidget::move_focus(int row, int column) {
  // Clamped into the cells, so heads never take the cursor: e.g. Up on row 0 stays there and gives
  // false.
  row = std::clamp(row, 0, row_count() - 1);
  column = std::clamp(column, 0, column_count() - 1);
  if (row == focus_row_ && column == focus_column_) return false;
  focus_row_ = row;
  focus_column_ = column;
  update();
  // The ring is repainted either way; screen readers hear it only while the table has the focus.
  if (hasFocus()) announce_focus();
  return true;
}

void WeekTableWidget::announce_focus() {
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(child_index(focus_row_, focus_column_));
  kit::send_access_event(&event);
}

void WeekTableWidget::show_focused_cell() {
  QWidget* w = parentWidget();
  while (w && !qobject_cast<QScrollArea*>(w)) w = w->parentWidget();
  const QRect cell = place_rect(focus_row_, focus_column_);
  if (!cell.isEmpty()) kit::show_in_area(qobject_cast<QScrollArea*>(w), this, cell, kCellPadding);
}

void WeekTableWidget::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // As in other tables: Home and End go to the row's ends, with Ctrl to the
  // table's first and last cell.
  const bool home_or_end = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
  // Any other modifier, or Ctrl with a key other than Home or End (e.g. Shift+Tab), goes to
  // QFrame.
  if (mods != Qt::NoModifier && !(home_or_end && mods == Qt::ControlModifier)) {
    QFrame::keyPressEvent(event);
    return;
  }
  const bool whole_table = mods == Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Home:
      focus_cell(whole_table ? 0 : focus_row_, 0);
      break;
    case Qt::Key_End:
      focus_cell(whole_table ? row_count() - 1 : focus_row_, column_count() - 1);
      break;
    case Qt::Key_Left:
      focus_cell(focus_row_, focus_column_ - 1);
      break;
    case Qt::Key_Right:
      focus_cell(focus_row_, focus_column_ + 1);
      break;
    case Qt::Key_Up:
      focus_cell(focus_row_ - 1, focus_column_);
      break;
    case Qt::Key_Down:
      focus_cell(focus_row_ + 1, focus_column_);
      break;
    default:
      QFrame::keyPressEvent(event);
      // Other keys, Tab among them, go to QFrame unaccepted.
      return;
  }
  event->accept();
}

void WeekTableWidget::mousePressEvent(QMouseEvent* event) {
  // A click on a cell moves the focus there.
  if (auto place = place_at(event->position().toPoint());
      place && place->first >= 0 && place->second >= 0) {
    // Set directly: the announcement below follows every click while the table has the focus, even
    // on the same cell.
    focus_row_ = place->first;
    focus_column_ = place->second;
    update();
  }
  if (hasFocus()) announce_focus();
  QFrame::mousePressEvent(event);
}

void WeekTableWidget::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  update();
  // A click says which cell it came to itself.
  if (event->reason() == Qt::MouseFocusReason) return;
  announce_focus();
  // Once the page has scrolled to the table.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) show_focused_cell();
  });
}

void WeekTableWidget::focusOutEvent(QFocusEvent* event) {
  QFrame::focusOutEvent(event);
  update();
}

void WeekTableWidget::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the 1 px border on whole pixels.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath clip;
  clip.addRoundedRect(frame, kRadius, kRadius);
  // Bands and lines are clipped to the rounded frame, so they stay inside its corners.
  p.setClipPath(clip);
  const QColor band = with_alpha(pal.hover, 0.4);
  for (size_t i = 0; i < used_bodies_; ++i) {
    if (bodies_[i].shown && bodies_[i].shown->kind == TableRow::Kind::Project) {
      p.fillRect(bodies_[i].row->geometry(), band);
    }
  }
  // A line under the header, the totals and every row but the last.
  std::vector<QWidget*> rows = {header_.row, totals_.row};
  for (size_t i = 0; i < used_bodies_; ++i) rows.push_back(bodies_[i].row);
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const QRect g = rows[i]->geometry();
    // At each row's bottom edge, across the whole width.
    p.fillRect(QRect(0, g.bottom(), width(), 1), pal.border);
  }
  p.setClipping(false);
  p.setPen(QPen(pal.border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, kRadius, kRadius);
  // The focused cell, when the focus came by the keyboard.
  if (hasFocus() && kit::keyboard_focus(this)) {
    const QRect cell = place_rect(focus_row_, focus_column_);
    if (!cell.isEmpty()) {
      // Inset from the cell, with a 6 px radius.
      kit::paint_focus_ring(p, QRectF(cell).adjusted(2, 3, -2, -3), 6);
    }
  }
}

}  // namespace tolva::reports

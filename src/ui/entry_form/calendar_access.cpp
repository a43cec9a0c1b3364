#include "ui/entry_form/calendar_access.h"

#include <map>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "ui/entry_form/calendar_grid.h"
#include "ui/kit/access_event.h"

namespace tolva {

namespace {

constexpr int kColumns = 7;
constexpr int kRows = 6;

// One day of the grid. It stands for its date, not for a place: moving to
// another month shows other cells, so no reader keeps a stale name.
class DayCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  DayCell(CalendarGrid* grid, LocalDate day) : grid_(grid), day_(day) {}

  bool isValid() const override { return grid_; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return grid_ && t == QAccessible::Name ? grid_->day_text(day_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!grid_) return {};
    const QRect cell = grid_->cell_rect(day_);
    return cell.isEmpty() ? QRect() : QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!grid_) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.selectable = true;
    s.focused = grid_->hasFocus() && grid_->cursor() == day_;
    s.selected = isSelected();
    s.invisible = !grid_->isVisible() || grid_->cell_index(day_) < 0;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override { return grid_ && grid_->picked_day() == day_; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return index() < 0 ? -1 : index() % kColumns; }
  int rowIndex() const override { return index() < 0 ? -1 : index() / kColumns; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  LocalDate day() const { return day_; }

 private:
  int index() const { return grid_ ? grid_->cell_index(day_) : -1; }

  QPointer<CalendarGrid> grid_;
  LocalDate day_;
};

class CalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit CalendarAccessible(CalendarGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~CalendarAccessible() override {
    for (const auto& [day, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return kColumns * kRows; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return cell(LocalDate{date::sys_days{grid()->first_shown()} + date::days{index}});
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || child->role() != QAccessible::Cell || child->parent() != this) return -1;
    return grid()->cell_index(static_cast<const DayCell*>(child)->day());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const auto day = grid()->day_at(grid()->mapFromGlobal(QPoint(x, y)));
    return day ? cell(*day) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return grid()->hasFocus() ? cell(grid()->cursor()) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    return child(row * kColumns + column);
  }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    const auto picked = grid()->picked_day();
    if (!picked || grid()->cell_index(*picked) < 0) return {};
    return {cell(*picked)};
  }
  QString columnDescription(int column) const override { return grid()->column_head(column); }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return kColumns; }
  int rowCount() const override { return kRows; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  CalendarGrid* grid() const { return static_cast<CalendarGrid*>(widget()); }

  QAccessibleInterface* cell(LocalDate day) const {
    const date::sys_days key{day};
    if (auto it = cells_.find(key); it != cells_.end())
      return QAccessible::accessibleInterface(it->second);
    // Days browsed past and out of sight go once the cells of three months piled up.
    if (cells_.size() >= 3 * kColumns * kRows) {
      for (auto it = cells_.begin(); it != cells_.end();) {
        if (grid()->cell_index(LocalDate{it->first}) < 0) {
          QAccessible::deleteAccessibleInterface(it->second);
          it = cells_.erase(it);
        } else {
          ++it;
        }
      }
    }
    auto* made = new DayCell(grid(), day);
    cells_.emplace(key, QAccessible::registerAccessibleInterface(made));
    return made;
  }

  mutable std::map<date::sys_days, QAccessible::Id> cells_;
};

QAccessibleInterface* calendar_accessible(const QString&, QObject* object) {
  if (auto* grid = qobject_cast<CalendarGrid*>(object)) return new CalendarAccessible(grid);
  return nullptr;
}

}  // namespace

void make_calendar_accessible() { kit::install_access_factory(calendar_accessible); }

}  // namespace tolva

/*
 * Gives the month grid a screen-reader tree: a table interface for each CalendarGrid whose 42
 * children are day cells, made on demand and cached by date. The table turns a child index into a
 * date by counting days from the grid's first_shown, and each cell asks the grid again for its
 * name, rect, index and selection on every query, so a cached cell stays right after the month
 * changes. Cells are registered with QAccessible and only their ids are kept; the table deletes
 * them when it is destroyed, and prunes the ones out of sight once three months' worth have piled
 * up. make_calendar_accessible hands the factory that builds the table to
 * kit::install_access_factory.
 */
#include "ui/entry_form/calendar_access.h"

#include <map>

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/entry_form/calendar_grid.h"
#include "ui/kit/access_event.h"
#include "ui/kit/accessible_part.h"
#include "ui/kit/accessible_table.h"

namespace tolva {

namespace {

// 7 columns by 6 rows gives the 42 cells the grid paints and indexes.
constexpr int kColumns = 7;
constexpr int kRows = 6;

// One day of the grid. It stands for its date, not for a place: moving to
// another month shows other cells, so no reader keeps a stale name.
class DayCell : public kit::AccessiblePart<CalendarGrid>, public QAccessibleTableCellInterface {
 public:
  // Every getter checks owner() first, so a cell whose owner() is null answers with empty values
  // or an invalid state.
  DayCell(CalendarGrid* grid, LocalDate day) : AccessiblePart(grid), day_(day) {}

  QString text(QAccessible::Text t) const override {
    // Only the name has text: the date as the grid formats it.
    return owner() && t == QAccessible::Name ? owner()->day_text(day_) : QString();
  }
  // Empty when the day is out of the six shown weeks, since cell_rect returns an empty rect then.
  QRect rect() const override { return owner() ? on_screen(owner()->cell_rect(day_)) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!owner()) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.selectable = true;
    // Focused only while the grid holds keyboard focus and its cursor is this day, the same test
    // focusChild uses.
    s.focused = owner()->hasFocus() && owner()->cursor() == day_;
    s.selected = isSelected();
    // A cached cell whose day was browsed out of the shown weeks reports itself invisible rather
    // than being dropped.
    s.invisible = !owner()->isVisible() || owner()->cell_index(day_) < 0;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override { return owner() && owner()->picked_day() == day_; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  // The index is recomputed from the current month on each call; index 17 gives column 3, row 2,
  // and a day not shown gives -1 for both.
  int columnIndex() const override { return index() < 0 ? -1 : index() % kColumns; }
  int rowIndex() const override { return index() < 0 ? -1 : index() / kColumns; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  LocalDate day() const { return day_; }

 private:
  int index() const { return owner() ? owner()->cell_index(day_) : -1; }

  LocalDate day_;
};

class CalendarAccessible : public kit::AccessibleTable {
 public:
  explicit CalendarAccessible(CalendarGrid* grid) : AccessibleTable(grid) {}
  // The map owns the registered interfaces, so each one is deleted with the table.
  ~CalendarAccessible() override {
    for (const auto& [day, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  }

  // Always 42 children, whatever the month, matching the painted grid.
  int childCount() const override { return kColumns * kRows; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Child 0 is the top-left day; child i is i days later, possibly in the month before or after.
    return cell(LocalDate{date::sys_days{grid()->first_shown()} + date::days{index}});
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The static_cast below relies on these checks, which turn away null, non-cell and other
    // tables' interfaces.
    if (!child || child->role() != QAccessible::Cell || child->parent() != this) return -1;
    return grid()->cell_index(static_cast<const DayCell*>(child)->day());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // x and y are screen coordinates, mapped into the grid before asking which day is there.
    const auto day = grid()->day_at(grid()->mapFromGlobal(QPoint(x, y)));
    return day ? cell(*day) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return grid()->hasFocus() ? cell(grid()->cursor()) : nullptr;
  }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    // Row and column become a child index: row 2, column 3 is child 17.
    return child(row * kColumns + column);
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    const auto picked = grid()->picked_day();
    // A picked day in another month selects no cell.
    if (!picked || grid()->cell_index(*picked) < 0) return {};
    return {cell(*picked)};
  }
  QString columnDescription(int column) const override { return grid()->column_head(column); }
  int columnCount() const override { return kColumns; }
  int rowCount() const override { return kRows; }

 private:
  CalendarGrid* grid() const { return static_cast<CalendarGrid*>(widget()); }

  QAccessibleInterface* cell(LocalDate day) const {
    const date::sys_days key{day};
    // The same date always gets back the same interface, so repeated queries do not make new
    // cells.
    if (auto it = cells_.find(key); it != cells_.end())
      return QAccessible::accessibleInterface(it->second);
    // Days browsed past and out of sight go once the cells of three months piled up.
    if (cells_.size() >= 3 * kColumns * kRows) {
      // Pruning keeps only the days shown now, so after browsing many months the map drops back to
      // at most 42 entries before the new one is added.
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
    // Registration hands the cell to QAccessible; the map keeps its id for lookup and deletion.
    cells_.emplace(key, QAccessible::registerAccessibleInterface(made));
    return made;
  }

  // Mutable because the const child queries create cells lazily.
  mutable std::map<date::sys_days, QAccessible::Id> cells_;
};

QAccessibleInterface* calendar_accessible(const QString&, QObject* object) {
  // Returns null for any other object, leaving it to other factories.
  if (auto* grid = qobject_cast<CalendarGrid*>(object)) return new CalendarAccessible(grid);
  return nullptr;
}

}  // namespace

void make_calendar_accessible() { kit::install_access_factory(calendar_accessible); }

}  // namespace tolva

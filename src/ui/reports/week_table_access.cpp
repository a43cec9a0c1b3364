/*
 * Presents the week table to screen readers as a grid of places, one interface per head or cell.
 * Each place is made on demand and kept in a map by (row, column), where row -1 is the header row
 * and column -1 the name column. A place reads its text, geometry and focus from WeekTableWidget
 * at the moment it is asked, so the places need no update when the table changes. A place whose
 * row or column is gone reports itself invalid and is purged once the map grows.
 * make_week_table_accessible installs the factory that gives each WeekTableWidget this interface.
 */
#include "ui/reports/week_table_access.h"

#include <map>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/kit/access_event.h"
#include "ui/kit/accessible_part.h"
#include "ui/kit/accessible_table.h"
#include "ui/reports/week_table_widget.h"

namespace tolva::reports {

namespace {

// One place of the table: a head (row or column -1) or a cell. It stands for
// its place, and reads what the table shows there now.
class TablePlace : public kit::AccessiblePart<WeekTableWidget>,
                   public QAccessibleTableCellInterface {
 public:
  TablePlace(WeekTableWidget* table, int row, int column)
      : AccessiblePart(table), row_(row), column_(column) {}

  bool isValid() const override {
    // Only the upper bounds are checked: every place is made from the table's own indices, which
    // are never below -1; a row that is gone makes its place invalid.
    return owner() && row_ < owner()->row_count() && column_ < owner()->column_count();
  }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name)
      return is_cell() ? owner()->cell_text(row_, column_) : owner()->head_text(row_, column_);
    if (t == QAccessible::Description) {
      if (is_cell()) return owner()->cell_description(row_, column_);
      // Of the heads, only a row head has a description: for a task row, the project row above it.
      if (column_ == -1) return owner()->head_description(row_);
    }
    return {};
  }
  QRect rect() const override {
    return isValid() ? on_screen(owner()->place_rect(row_, column_)) : QRect();
  }
  QAccessible::Role role() const override {
    if (row_ == -1) return QAccessible::ColumnHeader;
    if (column_ == -1) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.readOnly = true;
    s.invisible = !owner()->isVisible();
    if (is_cell()) {
      // Only cells take the keyboard's focus; heads never do.
      s.focusable = true;
      s.focused = owner()->hasFocus() && owner()->focused_row() == row_ &&
                  owner()->focused_column() == column_;
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    // Heads keep their header roles but do not answer as table cells.
    if (t == QAccessible::TableCellInterface && is_cell())
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  int row() const { return row_; }
  int column() const { return column_; }

 private:
  bool is_cell() const { return row_ >= 0 && column_ >= 0; }

  int row_;
  int column_;
};

class WeekTableAccessible : public kit::AccessibleTable {
 public:
  explicit WeekTableAccessible(WeekTableWidget* table) : AccessibleTable(table) {}
  ~WeekTableAccessible() override {
    // The places were registered with QAccessible, so they are deleted through it by their ids.
    for (const auto& [place, id] : places_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    // One head row and one name column on top of the table's counts: e.g. 3 rows and 8 columns (7
    // days and the total) make 4 × 9 = 36 children.
    return (table()->row_count() + 1) * (table()->column_count() + 1);
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const int columns = table()->column_count() + 1;
    // Row-major, heads first: with 9 columns, index 0 is the corner (-1, -1) and index 10 is row
    // 0, column 0.
    return place(index / columns - 1, index % columns - 1);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* at = dynamic_cast<const TablePlace*>(child);
    // A place of another table, or one no longer within this table, has no index.
    if (!at || !at->isValid() || at->parent() != this) return -1;
    return table()->child_index(at->row(), at->column());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const auto at = table()->place_at(table()->mapFromGlobal(QPoint(x, y)));
    return at ? place(at->first, at->second) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!table()->hasFocus()) return nullptr;
    return place(table()->focused_row(), table()->focused_column());
  }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // Cells only; the heads are reached through the header-cell methods.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return place(row, column);
  }
  QString columnDescription(int column) const override { return table()->head_text(-1, column); }
  QString rowDescription(int row) const override { return table()->head_text(row, -1); }
  int columnCount() const override { return table()->column_count(); }
  int rowCount() const override { return table()->row_count(); }

  QAccessibleInterface* place(int row, int column) const {
    const std::pair<int, int> at{row, column};
    if (auto it = places_.find(at); it != places_.end())
      return QAccessible::accessibleInterface(it->second);
    // Places of rows and columns no longer shown go once they pile up.
    if (places_.size() >= 2 * static_cast<size_t>(childCount())) {
      for (auto it = places_.begin(); it != places_.end();) {
        const QAccessibleInterface* face = QAccessible::accessibleInterface(it->second);
        if (face && face->isValid()) {
          ++it;
        } else {
          QAccessible::deleteAccessibleInterface(it->second);
          it = places_.erase(it);
        }
      }
    }
    auto* made = new TablePlace(table(), row, column);
    // Registered, then kept by id, so a later ask for the same place gives the same interface.
    places_.emplace(at, QAccessible::registerAccessibleInterface(made));
    return made;
  }

 private:
  WeekTableWidget* table() const { return static_cast<WeekTableWidget*>(widget()); }

  mutable std::map<std::pair<int, int>, QAccessible::Id> places_;
};

QList<QAccessibleInterface*> TablePlace::columnHeaderCells() const {
  auto* table = dynamic_cast<WeekTableAccessible*>(parent());
  // Null unless the parent is this table's interface; the column's head is the place at row -1.
  if (!table || !isValid()) return {};
  return {table->place(-1, column_)};
}

QList<QAccessibleInterface*> TablePlace::rowHeaderCells() const {
  auto* table = dynamic_cast<WeekTableAccessible*>(parent());
  if (!table || !isValid()) return {};
  return {table->place(row_, -1)};
}

QAccessibleInterface* week_table_accessible(const QString&, QObject* object) {
  // Only a WeekTableWidget gets this interface; any other object gets null here.
  if (auto* table = qobject_cast<WeekTableWidget*>(object)) return new WeekTableAccessible(table);
  return nullptr;
}

}  // namespace

void make_week_table_accessible() { kit::install_access_factory(week_table_accessible); }

}  // namespace tolva::reports

#pragma once
// A widget that screen readers read as a table whose selection they do not
// change: no caption or summary, no rows or columns to select. Its cells are
// parts of it (accessible_part.h); which cell is where, and what the heads
// say, is the widget's own.
#include <QAccessibleWidget>

namespace tolva::kit {

class AccessibleTable : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit AccessibleTable(QWidget* table) : QAccessibleWidget(table, QAccessible::Table) {}

  void* interface_cast(QAccessible::InterfaceType t) override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // None selected unless a table says otherwise.
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

}  // namespace tolva::kit

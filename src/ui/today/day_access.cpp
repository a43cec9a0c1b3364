/*
 * Gives screen readers Qt accessibility interfaces for the Today list. A DayGroupWidget is
 * reported as a List whose only children are its entry rows, in rows() order. An EntryRow is
 * reported as a ListItem. The make_ functions hand these factories to kit::install_access_factory.
 */
#include "ui/today/day_access.h"

#include <algorithm>

#include <QAccessibleWidget>

#include "ui/kit/access_event.h"
#include "ui/today/day_group.h"
#include "ui/today/entry_row.h"

namespace tolva::today {

namespace {

// Only the rows are the list's children, so a row's place among them is its
// place in the day; the head's texts are the list's own name and description.
class DayAccessible : public QAccessibleWidget {
 public:
  explicit DayAccessible(DayGroupWidget* day) : QAccessibleWidget(day, QAccessible::List) {}

  // The count comes from rows() alone, so the head's widgets are never listed as children.
  int childCount() const override { return static_cast<int>(day()->rows().size()); }
  QAccessibleInterface* child(int index) const override {
    const auto& rows = day()->rows();
    // An index outside the rows has no child.
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(rows[static_cast<size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const auto& rows = day()->rows();
    // The child is matched by its object against the row pointers; an interface for anything else
    // gives -1.
    const auto it = std::find(rows.begin(), rows.end(), child->object());
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }

 private:
  DayGroupWidget* day() const { return static_cast<DayGroupWidget*>(widget()); }
};

// The factory returns null for any object that is not a day group, so other factories are left to
// handle it.
QAccessibleInterface* day_accessible(const QString&, QObject* object) {
  if (auto* day = qobject_cast<DayGroupWidget*>(object)) return new DayAccessible(day);
  return nullptr;
}

QAccessibleInterface* row_accessible(const QString&, QObject* object) {
  if (auto* row = qobject_cast<EntryRow*>(object))
    return new QAccessibleWidget(row, QAccessible::ListItem);
  return nullptr;
}

}  // namespace

void make_day_accessible() { kit::install_access_factory(day_accessible); }
void make_row_accessible() { kit::install_access_factory(row_accessible); }

}  // namespace tolva::today

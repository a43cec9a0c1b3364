#include "ui/kit/accessible_table.h"

namespace tolva::kit {

// A request for the table interface is answered with this object itself; every other interface
// type goes to QAccessibleWidget.
void* AccessibleTable::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

}  // namespace tolva::kit

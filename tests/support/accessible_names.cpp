#include "support/accessible_names.h"

#include <set>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include "support/drive.h"

namespace tolva::test {

namespace {

QString id_of(const QObject* o) {
  return o->objectName().isEmpty() ? QStringLiteral("<no id>") : o->objectName();
}

bool is_row(QAccessible::Role role) {
  return role == QAccessible::ListItem || role == QAccessible::Cell ||
         role == QAccessible::TreeItem;
}

// Whether `w` is `root` or below it, across windows (a popup is a child of
// the control it opens from).
bool under(const QObject* root, const QObject* w) {
  for (; w; w = w->parent())
    if (w == root) return true;
  return false;
}

// Down the tree as a screen reader goes, child by child: the widgets it
// comes to, and the rows of item views that have no name.
struct Walk {
  const QWidget* root;
  std::set<const QAccessibleInterface*> seen;
  std::set<const QObject*> reached;
  QStringList nameless_rows;
};

void walk(QAccessibleInterface* a, int index, const QWidget* view, Walk& out, int depth) {
  if (!a || !a->isValid() || depth > 100 || !out.seen.insert(a).second) return;
  if (QObject* o = a->object()) {
    out.reached.insert(o);
    if (auto* items = qobject_cast<const QAbstractItemView*>(o)) view = items;
  }
  if (view && view->isVisible() && under(out.root, view) && !a->object() && is_row(a->role()) &&
      a->text(QAccessible::Name).trimmed().isEmpty())
    out.nameless_rows << id_of(view) + QStringLiteral(" row ") + QString::number(index);
  for (int i = 0; i < a->childCount(); ++i) walk(a->child(i), i, view, out, depth + 1);
}

}  // namespace

QStringList unnamed_controls(const QWidget* root) {
  QStringList unnamed;
  if (!root) return unnamed;
  // From the application down, as a screen reader finds the windows: dialogs
  // are windows of their own, and Qt leaves popup windows out.
  Walk tree{root, {}, {}, {}};
  walk(QAccessible::queryAccessibleInterface(qApp), 0, nullptr, tree, 0);
  // The popups are children of the controls they open from, so the widgets
  // below root take them in even where the tree does not.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(const_cast<QWidget*>(root));
  for (QWidget* w : widgets) {
    // A widget with a focus proxy hands the focus on and is never reached itself.
    if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
    if (!tree.reached.count(w)) {
      unnamed << described(w) + QStringLiteral(" out of the tree");
      continue;
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty()) unnamed << described(w);
  }
  return unnamed + tree.nameless_rows;
}

}  // namespace tolva::test

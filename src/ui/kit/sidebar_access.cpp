/*
 * Gives screen readers the sidebar's tree through one factory, sidebar_accessible, which each
 * make_* call installs. It chooses an interface by object: a SidebarItem becomes a page tab and
 * the Sidebar a border whose child 0 is the page list. A QObject marked with the page-list
 * property becomes the list itself, and a widget marked as an entry box becomes a client that
 * leaves out its items. Tabs name the list as their parent, found by walking up to the Sidebar;
 * the list lists items() as its children and names the sidebar as its parent. That way the tree
 * stays consistent whichever box an entry sits in.
 */
#include "ui/kit/sidebar_access.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>

#include "ui/kit/access_event.h"
#include "ui/kit/described.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/sidebar_item.h"

namespace tolva::kit {

namespace {

// Dynamic property names that mark objects for the factory; they are set by make_page_list and
// make_entry_box.
constexpr char kPageList[] = "sidebarPageList";
constexpr char kEntryBox[] = "sidebarEntryBox";

Sidebar* sidebar_of(const QObject* o) {
  // The walk starts at the parent, so an object is never its own sidebar.
  for (QObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (auto* bar = qobject_cast<Sidebar*>(p)) return bar;
  return nullptr;
}

QAccessibleInterface* list_of(const QObject* entry) {
  Sidebar* bar = sidebar_of(entry);
  return bar ? QAccessible::queryAccessibleInterface(bar->page_list()) : nullptr;
}

// The list: the sidebar's entries as its tabs, in their order.
class PageListAccessible : public QAccessibleObject {
 public:
  explicit PageListAccessible(QObject* list) : QAccessibleObject(list) {}

  QAccessible::Role role() const override { return QAccessible::PageTabList; }
  QAccessible::State state() const override {
    QAccessible::State s;
    // The list reports itself invisible while the sidebar is hidden or gone.
    if (!bar() || !bar()->isVisible()) s.invisible = true;
    return s;
  }
  // The list has no text of its own; screen readers read its tabs.
  QString text(QAccessible::Text) const override { return {}; }
  QWindow* window() const override {
    return bar() && bar()->window() ? bar()->window()->windowHandle() : nullptr;
  }
  QRect rect() const override {
    // The union of the visible entries' global rectangles, or an empty rectangle while none is
    // visible.
    QRect all;
    for (SidebarItem* item : entries())
      if (item->isVisible()) all |= QRect(item->mapToGlobal(QPoint(0, 0)), item->size());
    return all;
  }
  QAccessibleInterface* parent() const override {
    return bar() ? QAccessible::queryAccessibleInterface(bar()) : nullptr;
  }
  int childCount() const override { return static_cast<int>(entries().size()); }
  // Child indices are positions in items(), the order the entries are shown and read.
  QAccessibleInterface* child(int index) const override {
    const std::vector<SidebarItem*> all = entries();
    if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(all[static_cast<size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<SidebarItem*> all = entries();
    // A null child or an entry not in items() gives -1.
    for (size_t i = 0; i < all.size(); ++i)
      if (child && child->object() == all[i]) return static_cast<int>(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (SidebarItem* item : entries()) {
      if (item->isVisible() && QRect(item->mapToGlobal(QPoint(0, 0)), item->size()).contains(x, y))
        return QAccessible::queryAccessibleInterface(item);
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    for (SidebarItem* item : entries())
      if (item->hasFocus()) return QAccessible::queryAccessibleInterface(item);
    return nullptr;
  }

 private:
  // The list object's QObject parent is the sidebar, as make_page_list creates it.
  Sidebar* bar() const { return qobject_cast<Sidebar*>(object() ? object()->parent() : nullptr); }
  std::vector<SidebarItem*> entries() const {
    return bar() ? bar()->items() : std::vector<SidebarItem*>();
  }
};

// An entry: a tab of the list, selected while its page is shown.
class PageTabAccessible : public QAccessibleWidget {
 public:
  explicit PageTabAccessible(SidebarItem* item) : QAccessibleWidget(item, QAccessible::PageTab) {}

  QAccessibleInterface* parent() const override {
    if (QAccessibleInterface* list = list_of(widget())) return list;
    // An entry outside any sidebar falls back to its widget parent.
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: {
        const QString name = item()->accessibleName();
        // refresh() sets the accessible name to the label, so the fallback applies only when that
        // name was cleared.
        return name.isEmpty() ? item()->label() : name;
      }
      case QAccessible::Description:
        // Collapsed, the tooltip is the label.
        return described_beside(text(QAccessible::Name), own_description(widget()));
      default:
        return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // Every tab is selectable; only the active one is selected.
    s.selectable = true;
    s.selected = item()->active();
    if (item()->isDown()) s.pressed = true;
    return s;
  }
  QStringList actionNames() const override {
    // Press comes first, so it is the tab's default action.
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction())
      item()->click();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  SidebarItem* item() const { return static_cast<SidebarItem*>(widget()); }
};

// The sidebar: the tab list first, then its widgets as Qt lists them.
class SidebarAccessible : public QAccessibleWidget {
 public:
  explicit SidebarAccessible(Sidebar* bar) : QAccessibleWidget(bar, QAccessible::Border) {}

  // The list takes index 0, so each of Qt's children moves up by one; Qt's child 2 becomes index
  // 3.
  int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(bar()->page_list());
    return QAccessibleWidget::child(index - 1);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == bar()->page_list()) return 0;
    const int own = QAccessibleWidget::indexOfChild(child);
    // -1 is kept as is, not shifted to 0.
    return own < 0 ? -1 : own + 1;
  }

 private:
  Sidebar* bar() const { return static_cast<Sidebar*>(widget()); }
};

// A box of entries: its other widgets (a group's heading) as its children.
class EntryBoxAccessible : public QAccessibleWidget {
 public:
  explicit EntryBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::Client) {}

  int childCount() const override { return static_cast<int>(children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> all = children();
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                            : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())))
                 : -1;
  }

 private:
  QList<QWidget*> children() const {
    QList<QWidget*> out;
    for (QObject* o : widget()->children()) {
      // Entries are left out because they are reported under the list; windows such as popups are
      // left out too.
      if (!o->isWidgetType() || qobject_cast<SidebarItem*>(o)) continue;
      auto* w = static_cast<QWidget*>(o);
      if (!w->isWindow()) out << w;
    }
    return out;
  }
};

// The SidebarItem and Sidebar casts come before the property checks, so those two types get their
// own interfaces whatever their properties say.
QAccessibleInterface* sidebar_accessible(const QString&, QObject* object) {
  if (!object) return nullptr;
  if (auto* item = qobject_cast<SidebarItem*>(object)) return new PageTabAccessible(item);
  if (auto* bar = qobject_cast<Sidebar*>(object)) return new SidebarAccessible(bar);
  if (object->property(kPageList).toBool()) return new PageListAccessible(object);
  if (object->isWidgetType() && object->property(kEntryBox).toBool())
    return new EntryBoxAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

QObject* make_page_list(Sidebar* sidebar) {
  install_access_factory(sidebar_accessible);
  // The object has no widget; the sidebar owns it, and its objectName gives the element id
  // "pages".
  auto* list = new QObject(sidebar);
  list->setObjectName("pages");
  list->setProperty(kPageList, true);
  return list;
}

void make_entry_box(QWidget* box) {
  install_access_factory(sidebar_accessible);
  box->setProperty(kEntryBox, true);
}

// The item needs no mark, because the factory recognises it by its class.
void make_page_tab(SidebarItem*) { install_access_factory(sidebar_accessible); }

}  // namespace tolva::kit

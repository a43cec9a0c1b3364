#pragma once
// The sidebar for screen readers. Its entries are one tab list of the pages,
// the shown page's tab selected, wherever in the sidebar an entry sits (the
// Settings entry shares the footer with the update button and the toggle).
// The list is an object of its own, the sidebar's first child in the tree;
// the entries name it as their parent, and the boxes that hold them leave
// them out of their own children.
//
// Screen readers keep the interface they were first given, so each is marked
// first thing, before anything asks for it.
class QObject;
class QWidget;

namespace tolva::kit {

class Sidebar;
class SidebarItem;

// The tab list of the sidebar's entries (element id "pages"), owned by it.
QObject* make_page_list(Sidebar* sidebar);
// A widget that holds entries: a group's box, the footer's menu.
void make_entry_box(QWidget* box);
// An entry: a tab of the list, selected while its page is shown.
void make_page_tab(SidebarItem* item);

}  // namespace tolva::kit

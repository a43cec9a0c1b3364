#pragma once
// The sidebar frame: groups of items with icon and label, and a footer. The
// shell fills it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QFrame>

#include "i18n/i18n.h"
#include "ui/kit/sidebar_item.h"

class QLabel;
class QBoxLayout;
class QVBoxLayout;

namespace tolva::kit {

class Button;

// Screen readers hear its entries as one list of page tabs, the shown page's
// tab selected (sidebar_access.h). The keyboard as in a tab list: the active
// entry is the one Tab stop of them; the arrow keys, Home and End move to
// another entry and show its page.
class Sidebar : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kExpandedWidth = 200;
  static constexpr int kGermanWidth = 216;
  static constexpr int kCollapsedWidth = 48;
  // What its width depends on: collapsed or not, and the language of its
  // labels (German ones are the longest).
  struct Shape {
    bool collapsed = false;
    Language language = Language::En;
  };
  // The width the sidebar takes, for a page that sizes itself by what is left.
  static constexpr int width_for(Shape shape) {
    return shape.collapsed ? kCollapsedWidth : expanded_width_for(shape.language);
  }
  static constexpr int expanded_width_for(Language language) {
    return language == Language::De ? kGermanWidth : kExpandedWidth;
  }

  explicit Sidebar(QWidget* parent = nullptr);

  // A group with a small heading (hidden while collapsed). objectName of the
  // heading: "group-<id>".
  void add_group(const QString& group_id, const QString& label);
  void set_group_label(const QString& group_id, const QString& label);
  // Extra space above a group's items while collapsed (in place of its heading).
  void set_group_collapsed_margin(const QString& group_id, int px);
  // An item at the end of a group; a click emits item_clicked(id).
  SidebarItem* add_item(const QString& group_id, const QString& id, std::string_view icon_path,
                        const QString& label);
  // An item that the caller places itself (e.g. in the footer); it takes part
  // in set_active, set_collapsed and item_clicked like the others.
  SidebarItem* create_item(const QString& id, std::string_view icon_path, const QString& label);
  SidebarItem* item(const QString& id) const;
  // In the order they are shown and read.
  std::vector<SidebarItem*> items() const { return items_; }
  // The entries' tab list for screen readers (element id "pages").
  QObject* page_list() const { return pages_; }

  void set_active(const QString& id);
  void set_collapsed(bool collapsed);
  bool collapsed() const { return collapsed_; }
  // The width while expanded (expanded_width_for the language).
  void set_expanded_width(int px);
  int expanded_width() const { return expanded_width_; }

  // The footer, below the groups; the caller fills its layout (a QVBoxLayout).
  QWidget* footer() const { return footer_; }
  // The footer's three parts, children of footer(), which the sidebar
  // arranges from then on: collapsed, a column of the update button, the
  // menu and a row centring the toggle; expanded, one row of the menu, which
  // takes what the others leave (down to nothing: where that is too little,
  // its entry's label is cut with "…" and is its tooltip), the update button
  // and the toggle. The update button shows its icon only in both (its text
  // stays its tooltip and accessible name): its label would leave the menu
  // no room.
  // They are arranged at the first set_collapsed.
  void set_footer_parts(QWidget* menu, Button* update, Button* toggle);

 signals:
  void item_clicked(const QString& id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Group {
    QString id;
    QLabel* heading;
    QVBoxLayout* items;
    QWidget* box;
    int collapsed_margin = 0;
  };
  Group* group(const QString& id);
  void refresh_width();
  void arrange_footer();
  // The active entry is the Tab stop (the first while none is).
  void refresh_stops();
  // The entry an arrow key moved to: its page shown as a click would, and
  // the focus on it.
  void go_to(SidebarItem* item);

  QObject* pages_;
  QVBoxLayout* groups_;
  QWidget* footer_;
  QWidget* footer_menu_ = nullptr;
  Button* footer_update_ = nullptr;
  Button* footer_toggle_ = nullptr;
  QWidget* toggle_row_ = nullptr;
  QBoxLayout* footer_layout_ = nullptr;
  std::optional<bool> footer_collapsed_;
  std::vector<Group> group_list_;
  std::vector<SidebarItem*> items_;
  bool collapsed_ = false;
  int expanded_width_ = kExpandedWidth;
};

}  // namespace tolva::kit

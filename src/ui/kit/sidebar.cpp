/*
 * Builds the sidebar as a column of group boxes, each a heading over a layout of items, then a
 * stretch and a footer. Every item, whether placed in a group by add_item or left to the caller by
 * create_item, is kept in items_. That list drives the active mark, the single Tab stop and
 * arrow-key moves through the event filter. set_collapsed changes headings, margins, every item
 * and the fixed width together, then calls arrange_footer. arrange_footer moves the three footer
 * parts, handed over by set_footer_parts, between a column and a row.
 */
#include "ui/kit/sidebar.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "ui/kit/arrow_keys.h"
#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/sidebar_access.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

Sidebar::Sidebar(QWidget* parent) : QFrame(parent) {
  // The tab list comes first, so its accessibility factory is installed before anything asks for
  // an interface.
  pages_ = make_page_list(this);
  set_style_role(this, StyleRole::Sidebar);
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(rem(0.5));
  groups_ = new QVBoxLayout();
  groups_->setSpacing(rem(0.25));
  groups_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(groups_);
  // The stretch keeps the footer at the bottom, however few groups there are.
  column->addStretch(1);
  footer_ = new QWidget(this);
  footer_->setObjectName("sidebar-footer");
  auto* footer_layout = new QVBoxLayout(footer_);
  footer_layout->setContentsMargins(0, 0, 0, 0);
  footer_layout->setSpacing(rem(0.5));
  column->addWidget(footer_);
  // collapsed_ starts false, so the first fixed width is expanded_width_ (kExpandedWidth, 200).
  refresh_width();
}

// The result points into group_list_, which add_group may reallocate, so look a group up again
// after adding one, as add_item does.
Sidebar::Group* Sidebar::group(const QString& id) {
  for (auto& g : group_list_)
    if (g.id == id) return &g;
  return nullptr;
}

void Sidebar::add_group(const QString& group_id, const QString& label) {
  // A duplicate id is ignored: the first group and its label stay.
  if (group(group_id)) return;
  auto* box = new QWidget(this);
  make_entry_box(box);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* heading = new QLabel(label, box);
  heading->setObjectName("group-" + group_id);
  set_style_role(heading, StyleRole::SidebarGroup);
  heading->setTextFormat(Qt::PlainText);
  // An empty label hides the heading even while expanded; groups created implicitly by add_item
  // have none.
  heading->setVisible(!collapsed_ && !label.isEmpty());
  layout->addWidget(heading);
  auto* items = new QVBoxLayout();
  items->setSpacing(2);
  items->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(items);
  groups_->addWidget(box);
  group_list_.push_back({group_id, heading, items, box, 0});
}

void Sidebar::set_group_label(const QString& group_id, const QString& label) {
  if (Group* g = group(group_id)) {
    g->heading->setText(label);
    g->heading->setVisible(!collapsed_ && !label.isEmpty());
  }
}

void Sidebar::set_group_collapsed_margin(const QString& group_id, int px) {
  if (Group* g = group(group_id)) {
    g->collapsed_margin = px;
    // The margin is applied only while collapsed; otherwise it is stored for set_collapsed to
    // apply later.
    g->items->setContentsMargins(0, collapsed_ ? px : 0, 0, 0);
  }
}

SidebarItem* Sidebar::create_item(const QString& id, std::string_view icon_path,
                                  const QString& label) {
  auto* item = new SidebarItem(id, icon_path, label, this);
  // An item created after set_collapsed(true) starts in the same state as the others.
  item->set_collapsed(collapsed_);
  connect(item, &QPushButton::clicked, this, [this, id] { emit item_clicked(id); });
  // Arrow, Home and End keys on the item reach eventFilter before the button handles them.
  item->installEventFilter(this);
  items_.push_back(item);
  // The first item ever created becomes the Tab stop until one is active.
  refresh_stops();
  return item;
}

SidebarItem* Sidebar::add_item(const QString& group_id, const QString& id,
                               std::string_view icon_path, const QString& label) {
  // An unknown group is created with an empty label, so it has no heading.
  if (!group(group_id)) add_group(group_id, QString());
  Group* g = group(group_id);
  SidebarItem* item = create_item(id, icon_path, label);
  item->setParent(g->box);
  g->items->addWidget(item);
  return item;
}

SidebarItem* Sidebar::item(const QString& id) const {
  for (auto* i : items_)
    if (i->id() == id) return i;
  return nullptr;
}

void Sidebar::set_active(const QString& id) {
  // An id matching no item leaves every item inactive.
  for (auto* i : items_) i->set_active(i->id() == id);
  refresh_stops();
}

void Sidebar::refresh_stops() {
  // The stop is the last active item, or the front one while none is active. With A, B, C and B
  // active, B gets TabFocus and A and C get NoFocus.
  SidebarItem* stop = items_.empty() ? nullptr : items_.front();
  for (SidebarItem* i : items_)
    if (i->active()) stop = i;
  for (SidebarItem* i : items_) {
    const Qt::FocusPolicy policy = i == stop ? Qt::TabFocus : Qt::NoFocus;
    // The policy is set only where it differs.
    if (i->focusPolicy() != policy) i->setFocusPolicy(policy);
  }
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Only key presses on the sidebar's own items are handled; everything else passes to QFrame.
    const auto at = std::find(items_.begin(), items_.end(), watched);
    if (at != items_.end()) {
      const int to = arrow_target(*static_cast<QKeyEvent*>(event), layoutDirection(),
                                  static_cast<int>(at - items_.begin()),
                                  static_cast<int>(items_.size()), true);
      // A negative target means the key is not a move, so the event goes on as usual.
      if (to >= 0) {
        go_to(items_[static_cast<size_t>(to)]);
        return true;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}

void Sidebar::go_to(SidebarItem* item) {
  // click() emits item_clicked, whose handlers may delete the entry; the QPointer then turns null
  // and the focus call is skipped.
  QPointer<SidebarItem> target = item;
  // Its page first, so the focus comes to an entry that is already selected.
  target->click();
  if (target) target->setFocus(Qt::OtherFocusReason);
}

void Sidebar::set_collapsed(bool collapsed) {
  if (collapsed != collapsed_) {
    collapsed_ = collapsed;
    setProperty("collapsed", collapsed);
    for (auto& g : group_list_) {
      g.heading->setVisible(!collapsed && !g.heading->text().isEmpty());
      g.items->setContentsMargins(0, collapsed ? g.collapsed_margin : 0, 0, 0);
    }
    for (auto* i : items_) i->set_collapsed(collapsed);
    layout()->setContentsMargins(collapsed ? 6 : 8, 8, collapsed ? 6 : 8, 8);
    refresh_width();
  }
  // This runs even without a change, so the first set_collapsed arranges the footer in either
  // state.
  arrange_footer();
}

void Sidebar::set_footer_parts(QWidget* menu, Button* update, Button* toggle) {
  make_entry_box(menu);
  footer_menu_ = menu;
  // Its width is what the update button and the toggle leave, however
  // little: its own needs are ignored.
  menu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  footer_update_ = update;
  footer_toggle_ = toggle;
  toggle_row_ = new QWidget(footer_);
  toggle_row_->setObjectName("toggle-row");
  auto* toggle_row_layout = new QHBoxLayout(toggle_row_);
  toggle_row_layout->setContentsMargins(0, 0, 0, 0);
  auto* inner = new QBoxLayout(QBoxLayout::LeftToRight);
  inner->setContentsMargins(0, 0, 0, 0);
  // This relies on the footer's layout being the QVBoxLayout made in the constructor.
  static_cast<QBoxLayout*>(footer_->layout())->addLayout(inner);
  footer_layout_ = inner;
  // Clearing the recorded state makes the next arrange_footer run whatever collapsed_ is.
  footer_collapsed_.reset();
}

void Sidebar::arrange_footer() {
  // Nothing happens before set_footer_parts or when the footer is already laid out for this state.
  if (!footer_layout_ || footer_collapsed_ == collapsed_) return;
  footer_collapsed_ = collapsed_;
  // Re-parenting hides a widget: the update button keeps what it had.
  const bool update_shown = !footer_update_->isHidden();
  auto* row_layout = static_cast<QHBoxLayout*>(toggle_row_->layout());
  // Each part is taken out of both layouts, since it may sit in either one or in none yet.
  footer_layout_->removeWidget(footer_menu_);
  footer_layout_->removeWidget(footer_update_);
  footer_layout_->removeWidget(footer_toggle_);
  footer_layout_->removeWidget(toggle_row_);
  row_layout->removeWidget(footer_toggle_);
  row_layout->removeWidget(footer_menu_);
  row_layout->removeWidget(footer_update_);
  while (row_layout->count() > 0) delete row_layout->takeAt(0);
  // The outer layout is always a column: collapsed it holds update, menu and the toggle row;
  // expanded it holds only the row.
  footer_layout_->setDirection(QBoxLayout::TopToBottom);
  footer_layout_->setSpacing(rem(0.5));
  if (collapsed_) {
    footer_update_->setParent(footer_);
    footer_layout_->addWidget(footer_update_);
    footer_menu_->setParent(footer_);
    footer_layout_->addWidget(footer_menu_);
    footer_toggle_->setParent(toggle_row_);
    row_layout->setSpacing(0);
    // Equal stretches on both sides centre the toggle in the narrow column.
    row_layout->addStretch(1);
    row_layout->addWidget(footer_toggle_);
    row_layout->addStretch(1);
    footer_update_->set_icon_only(true);
    footer_update_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    row_layout->setSpacing(rem(0.25));
    footer_menu_->setParent(toggle_row_);
    footer_update_->setParent(toggle_row_);
    footer_toggle_->setParent(toggle_row_);
    // Stretch factor 1 gives the menu all the width the two buttons leave.
    row_layout->addWidget(footer_menu_, 1);
    row_layout->addWidget(footer_update_, 0, Qt::AlignVCenter);
    row_layout->addWidget(footer_toggle_, 0, Qt::AlignVCenter);
    footer_update_->set_icon_only(true);
  }
  footer_layout_->addWidget(toggle_row_);
  toggle_row_->show();
  // Show what this arrangement uses.
  footer_toggle_->show();
  footer_menu_->show();
  // The update button gets back the visibility it had before being re-parented.
  footer_update_->setVisible(update_shown);
}

void Sidebar::set_expanded_width(int px) {
  if (px == expanded_width_) return;
  expanded_width_ = px;
  refresh_width();
}

// Collapsed, the width is kCollapsedWidth (48); otherwise it is expanded_width_, for example 216
// for German.
void Sidebar::refresh_width() { setFixedWidth(collapsed_ ? kCollapsedWidth : expanded_width_); }

}  // namespace tolva::kit

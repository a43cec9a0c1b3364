#include "ui/kit/sidebar_item.h"

#include <QAccessible>
#include <QEvent>
#include <QStyleOptionButton>

#include "ui/kit/access_event.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/icons.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/sidebar_access.h"

namespace tolva::kit {

SidebarItem::SidebarItem(const QString& id, std::string_view icon_path, const QString& label,
                         QWidget* parent)
    : QPushButton(parent), label_(label) {
  setObjectName(id);
  set_style_role(this, StyleRole::SidebarItem);
  // Before Qt or a screen reader first asks for its interface.
  make_page_tab(this);
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  // A click takes no focus of its own; the sidebar makes the active entry
  // its Tab stop. Only a focus that came by the keyboard draws the frame
  // (keyboard_focus), so an entry the focus was moved to after a click shows
  // just its active mark.
  setFocusPolicy(Qt::NoFocus);
  track_keyboard_focus(this);
  setIconSize(QSize(16, 16));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setIcon(kit::icon(icon_path, IconColor::Foreground));
  refresh();
}

void SidebarItem::set_label(const QString& label) {
  if (label == label_) return;
  label_ = label;
  refresh();
}

void SidebarItem::set_active(bool active) {
  if (active == active_) return;
  active_ = active;
  setProperty("active", active);
  repolish(this);
  QAccessibleEvent event(this, active ? QAccessible::Selection : QAccessible::SelectionRemove);
  send_access_event(&event);
}

void SidebarItem::set_collapsed(bool collapsed) {
  if (collapsed == collapsed_) return;
  collapsed_ = collapsed;
  setProperty("collapsed", collapsed);
  refresh();
  repolish(this);
}

void SidebarItem::refresh() {
  setText(shown_as_typed(collapsed_ ? QString() : label_));
  // Collapsed, the label is not drawn; screen readers still get it.
  setAccessibleName(label_);
  refresh_tooltip();
}

void SidebarItem::refresh_tooltip() {
  bool cut = collapsed_;
  if (!cut) {
    QStyleOptionButton option;
    initStyleOption(&option);
    cut = painted_text(this, option, kIconGap) != option.text;
  }
  const QString tooltip = cut ? label_ : QString();
  if (toolTip() != tooltip) setToolTip(tooltip);
}

QSize SidebarItem::sizeHint() const {
  QSize hint = QPushButton::sizeHint();
  if (!icon().isNull() && !text().isEmpty()) hint.rwidth() += kIconGap - 4;
  return hint;
}

void SidebarItem::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  paint_button(this, option, kIconGap, true);
}

void SidebarItem::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  refresh_tooltip();
}

void SidebarItem::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  // The active entry's label is bold, and wider.
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) refresh_tooltip();
}

}  // namespace tolva::kit

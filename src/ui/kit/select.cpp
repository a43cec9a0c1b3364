/*
 * A push button that shows the chosen item's title and, when clicked, opens a popup with a search
 * field over a list of grouped rows. The selection is held as a group and item index into groups_.
 * It is found again by item value whenever the groups are replaced. rebuild_rows filters groups_
 * through the search function with the field's query and writes the result into list rows, reusing
 * rows already there. The popup's key filter moves the highlighted row or chooses it, and choosing
 * emits confirmed with the item's value.
 */
#include "ui/kit/select.h"

#include <map>
#include <utility>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "ui/kit/access_event.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icons.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/popup_access.h"
#include "ui/kit/popup_place.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_input.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"
#include "util/text.h"

namespace tolva::kit {

namespace {

// Every row stores its group and item index in these roles. A group header stores -1 as its item,
// which is how code reading a row tells headers apart.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;

std::string lower(const QString& s) { return to_lower(to_std(s)); }

QString item_title(const SelectItem& item) {
  // The title, when set, is what the box shows and what the default search matches; the row itself
  // shows the label.
  return item.title.isEmpty() ? item.label : item.title;
}

// Sets one role of a row where it differs: every change is a redraw and,
// for a screen reader, a change of the row.
void set_row(QListWidgetItem* row, int role, const QVariant& value) {
  if (row->data(role) != value) row->setData(role, value);
}

// One icon for each colour, so that a row keeps the one it has.
QIcon dot_icon(const std::optional<QColor>& color, qreal dpr) {
  const QColor c = color ? *color : palette().no_task;
  // Lives for the whole program and is keyed by colour and device pixel ratio, so equal dots share
  // one QIcon and one cacheKey.
  static std::map<std::pair<QRgb, qreal>, QIcon> made;
  const auto key = std::make_pair(c.rgba(), dpr);
  if (auto at = made.find(key); at != made.end()) return at->second;
  const int size = rem(0.5);
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QRectF(0, 0, size, size));
  return made.emplace(key, QIcon(pm)).first->second;
}

}  // namespace

// Matches each item's title after lower() on both sides, and an empty query keeps every item. A
// group with no matching item but a matching title shows as its header alone (an empty list); any
// other group is hidden. E.g. items Docs and Mail under Work: "ma" keeps {1}, "wor" keeps the
// header only, and "x" hides the group.
std::optional<std::vector<int>> default_group_search(const QString& query, int,
                                                     const SelectGroup& group) {
  const std::string q = lower(query);
  std::vector<int> hits;
  for (int i = 0; i < static_cast<int>(group.items.size()); ++i) {
    if (q.empty() || lower(item_title(group.items[i])).find(q) != std::string::npos)
      hits.push_back(i);
  }
  if (!hits.empty()) return hits;
  // With an empty query a group without items still matches here, as finding an empty string
  // succeeds, so its header shows.
  if (!group.title.isEmpty() && lower(group.title).find(q) != std::string::npos)
    return std::vector<int>();
  return std::nullopt;
}

// The rows. The search field keeps the keyboard's focus; what screen readers
// hear of the highlighted row, the select tells them itself (announce_row),
// once the rows stand. Qt's list would send a focus and a selection event at
// each change of its current row, even without the focus: a row only just
// made, not laid out yet (read as the unnamed list), or one that the next
// typed character takes away again.
class SelectList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  // Calls QAbstractItemView's handler directly, passing over QListView's override in between.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    QAbstractItemView::currentChanged(current, previous);
  }
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override {
    QAbstractItemView::selectionChanged(selected, deselected);
  }
};

// The open list: a search field above the rows.
class SelectPopup : public QFrame {
 public:
  explicit SelectPopup(SearchableSelect* owner)
      : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    make_anchored_popup(this);
    setObjectName("select-popup");
    set_style_role(this, StyleRole::Popup);
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    search = new TextInput(this);
    search->setObjectName("select-search");
    // The filter lets the arrow, page, Enter and Escape keys steer the list while the keyboard
    // focus stays in the field.
    search->installEventFilter(this);
    list = new SelectList(this);
    list->setObjectName("select-list");
    set_style_role(list, StyleRole::SelectList);
    list->setFrameShape(QFrame::NoFrame);
    list->setIconSize(QSize(rem(0.5), rem(0.5)));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Headers use a smaller bold font, so rows differ in height.
    list->setUniformItemSizes(false);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMouseTracking(true);
    column->addWidget(search);
    column->addWidget(list);
    // textEdited fires only for the user's own edits, not for the clear() in open_list. The
    // connection is made with owner as context, so it ends when the select is destroyed.
    QObject::connect(search, &QLineEdit::textEdited, owner, [this] {
      owner_->rebuild_rows();
      list->scrollToTop();
      owner_->announce_row();
    });
    // Headers cannot be chosen: choose_row ignores rows without ItemIsSelectable.
    QObject::connect(list, &QListWidget::itemClicked, owner,
                     [this](QListWidgetItem* row) { owner_->choose_row(row); });
  }

  TextInput* search;
  QListWidget* list;

 protected:
  void showEvent(QShowEvent* e) override {
    QFrame::showEvent(e);
    // Rows placed before the list had its final style keep those places;
    // lay them out again with what will be painted.
    list->doItemsLayout();
  }

  void mousePressEvent(QMouseEvent* e) override {
    // A press on the box closes the list; it must not reopen it at once.
    if (owner_->rect().contains(owner_->mapFromGlobal(e->globalPosition().toPoint())))
      setAttribute(Qt::WA_NoMouseReplay);
    QFrame::mousePressEvent(e);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == search && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Down:
          owner_->move_current(1);
          return true;
        case Qt::Key_Up:
          owner_->move_current(-1);
          return true;
        case Qt::Key_PageDown:
          // The page keys move eight selectable rows; headers are not counted.
          owner_->move_current(8);
          return true;
        case Qt::Key_PageUp:
          owner_->move_current(-8);
          return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // A null current row is ignored by choose_row.
          owner_->choose_row(list->currentItem());
          return true;
        case Qt::Key_Escape:
          owner_->close_list();
          return true;
        default:
          break;
      }
    }
    return QFrame::eventFilter(watched, event);
  }

 private:
  SearchableSelect* owner_;
};

SearchableSelect::SearchableSelect(QWidget* parent) : QPushButton(parent) {
  make_popup_anchor(this);
  track_keyboard_focus(this);
  set_style_role(this, StyleRole::Select);
  // Not an auto-default button, so Enter in a dialog does not treat it as the default button.
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  search_ = default_group_search;
  connect(this, &QPushButton::clicked, this, [this] {
    if (is_open())
      close_list();
    else
      open_list();
  });
  show_value();
}

SearchableSelect::~SearchableSelect() = default;

const SelectItem* SearchableSelect::selected_item() const {
  // selected_ is kept in range by set_selected and found again by value in set_groups, so it can
  // index groups_ directly.
  if (!selected_) return nullptr;
  return &groups_[selected_->group].items[selected_->item];
}

std::optional<SelectIndex> SearchableSelect::find_value(const QVariant& value) const {
  for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
    for (int i = 0; i < static_cast<int>(groups_[g].items.size()); ++i) {
      const QVariant& v = groups_[g].items[i].value;
      // An invalid value matches only an invalid one; otherwise values are compared with ==. The
      // first match in group order wins, so duplicate values resolve to the earliest item.
      if (v.isValid() == value.isValid() && (!v.isValid() || v == value)) return SelectIndex{g, i};
    }
  }
  return std::nullopt;
}

void SearchableSelect::set_groups(std::vector<SelectGroup> groups) {
  // Values, not indices, carry the selection and the highlighted row over, as the new groups may
  // be ordered differently. A header row (item -1) carries nothing.
  std::optional<QVariant> chosen;
  if (const SelectItem* item = selected_item()) chosen = item->value;
  std::optional<QVariant> current;
  if (is_open()) {
    if (QListWidgetItem* row = popup_->list->currentItem();
        row && row->data(kItemRole).toInt() >= 0)
      current = groups_[row->data(kGroupRole).toInt()].items[row->data(kItemRole).toInt()].value;
  }
  groups_ = std::move(groups);
  // Names of any length: the box, the rows and the size hint lay out a
  // bounded prefix of each.
  for (SelectGroup& g : groups_) {
    g.title = shown_text(g.title);
    for (SelectItem& item : g.items) {
      item.label = shown_text(item.label);
      item.title = shown_text(item.title);
    }
  }
  // A chosen value missing from the new groups clears the selection.
  selected_ = chosen ? find_value(*chosen) : std::nullopt;
  if (is_open()) {
    // The scroll position is kept, so an open list does not jump.
    const int scroll = popup_->list->verticalScrollBar()->value();
    // The highlighted row follows its value into the new list.
    popup_->list->setCurrentItem(nullptr);
    // With no value to keep, rebuild_rows falls back to selected_, because the current row was
    // cleared above and its old indices are not read.
    rebuild_rows(current ? find_value(*current) : std::nullopt);
    popup_->list->verticalScrollBar()->setValue(scroll);
  }
  show_value();
  updateGeometry();
  update();
}

void SearchableSelect::set_selected(std::optional<SelectIndex> index) {
  // An index outside groups_ is treated as no selection.
  if (index &&
      (index->group < 0 || index->group >= static_cast<int>(groups_.size()) || index->item < 0 ||
       index->item >= static_cast<int>(groups_[index->group].items.size()))) {
    index.reset();
  }
  if (index == selected_) return;
  selected_ = index;
  show_value();
  update();
}

void SearchableSelect::set_placeholder(const QString& text) {
  if (placeholder_ == text) return;
  placeholder_ = text;
  show_value();
  update();
}

void SearchableSelect::set_search_placeholder(const QString& text) {
  search_placeholder_ = text;
  if (popup_ && popup_->search->placeholderText() != text) {
    popup_->search->setPlaceholderText(text);
    // The field is named by the same text for screen readers.
    popup_->search->setAccessibleName(text);
  }
}

QString SearchableSelect::placeholder() const {
  // Only an unset placeholder gets the default; an empty text set on purpose stays empty.
  return placeholder_ ? *placeholder_ : kit_text("Select.placeholder", "Select");
}

QString SearchableSelect::search_placeholder() const {
  return search_placeholder_ ? *search_placeholder_
                             : kit_text("List.search_placeholder", "Search\u2026");
}

void SearchableSelect::set_search(GroupSearch search) {
  // An empty search brings back the default, and an open list is filtered again at once.
  search_ = search ? std::move(search) : GroupSearch(default_group_search);
  if (is_open()) rebuild_rows();
}

QString SearchableSelect::display_text() const {
  if (const SelectItem* item = selected_item()) return item_title(*item);
  return placeholder();
}

void SearchableSelect::show_value() {
  // The name stays the caption; Qt's bridge sends the description with it.
  const QString value = display_text();
  set_description_if_changed(this, value);
}

bool SearchableSelect::is_open() const { return popup_ && popup_->isVisible(); }
QListWidget* SearchableSelect::list() const { return popup_ ? popup_->list : nullptr; }
QFrame* SearchableSelect::popup() const { return popup_; }

void SearchableSelect::ensure_popup() {
  if (!popup_) {
    popup_ = new SelectPopup(this);
    // The style sheet's fonts and paddings apply before any row is measured.
    popup_->ensurePolished();
  }
  // Applied at each opening, which picks up a text set while no popup existed yet.
  popup_->search->setPlaceholderText(search_placeholder());
  popup_->search->setAccessibleName(search_placeholder());
}

void SearchableSelect::open_list() {
  ensure_popup();
  // Each opening starts from an empty query, so the search runs with no query.
  popup_->search->clear();
  rebuild_rows();
  QListWidget* list = popup_->list;
  int rows_height = 0;
  for (int r = 0; r < list->count(); ++r) rows_height += list->sizeHintForRow(r);
  // The height is the field's height plus every row's height plus 12, capped at 320. A 30-pixel
  // field and five 28-pixel rows give 182.
  const int height = std::min(320, popup_->search->sizeHint().height() + rows_height + 12);
  // At least 240 wide, and wider when the box is.
  const int width = std::max(this->width(), 240);
  popup_->setGeometry(popup_geometry(this, QSize(width, height)));
  popup_->show();
  popup_->search->setFocus(Qt::PopupFocusReason);
  if (QListWidgetItem* current = list->currentItem()) list->scrollToItem(current);
}

void SearchableSelect::close_list() {
  if (popup_) popup_->hide();
}

void SearchableSelect::rebuild_rows(std::optional<SelectIndex> keep) {
  if (!popup_) return;
  QListWidget* list = popup_->list;
  // The row to highlight is the given one, else the highlighted item row, else the selection. If
  // none of these is shown, it is the first item row.
  if (!keep) {
    if (QListWidgetItem* cur = list->currentItem(); cur && cur->data(kItemRole).toInt() >= 0)
      keep = SelectIndex{cur->data(kGroupRole).toInt(), cur->data(kItemRole).toInt()};
    else
      keep = selected_;
  }
  const QString query = popup_->search->text();
  const qreal dpr = devicePixelRatioF();
  // The rows there are take the new ones in turn, and only what differs
  // changes: a row a screen reader holds stays while the list is that long.
  int used = 0;
  // Hands out the existing rows in order before making new ones; used counts the rows taken.
  const auto next_row = [list, &used] {
    QListWidgetItem* row = used < list->count() ? list->item(used) : new QListWidgetItem(list);
    ++used;
    return row;
  };
  QListWidgetItem* current = nullptr;
  QListWidgetItem* first = nullptr;
  QFont header_font = list->font();
  header_font.setPixelSize(12);
  header_font.setWeight(QFont::DemiBold);
  const QVariant none;
  for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
    const SelectGroup& group = groups_[g];
    auto visible = search_(query, g, group);
    if (!visible) continue;
    // A header is a row that is enabled but not selectable. Roles that an item row may have set on
    // a reused row are reset.
    if (!group.title.isEmpty()) {
      QListWidgetItem* header = next_row();
      set_row(header, Qt::DisplayRole, group.title);
      if (header->flags() != Qt::ItemIsEnabled) header->setFlags(Qt::ItemIsEnabled);
      set_row(header, Qt::FontRole, header_font);
      set_row(header, Qt::ForegroundRole, QBrush(kit::palette().muted_foreground));
      set_row(header, Qt::DecorationRole, none);
      set_row(header, Qt::AccessibleTextRole, none);
      set_row(header, Qt::AccessibleDescriptionRole, kit_text("Select.group", "Group"));
      set_row(header, kGroupRole, g);
      set_row(header, kItemRole, -1);
      set_row(header, Qt::ToolTipRole, none);
    }
    for (int i : *visible) {
      // Indices from the search function that fall outside the group are skipped.
      if (i < 0 || i >= static_cast<int>(group.items.size())) continue;
      const SelectItem& item = group.items[i];
      QListWidgetItem* row = next_row();
      set_row(row, Qt::DisplayRole, item.label);
      const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (row->flags() != flags) row->setFlags(flags);
      set_row(row, Qt::FontRole, none);
      set_row(row, Qt::ForegroundRole, none);
      // The row shows its label under its group's header: it reads both.
      set_row(
          row, Qt::AccessibleTextRole,
          group.title.isEmpty() ? none : QVariant(item.label + QStringLiteral(", ") + group.title));
      set_row(row, Qt::AccessibleDescriptionRole, none);
      if (item.dot) {
        const QIcon dot = dot_icon(item.color, dpr);
        // Equal cache keys mean the same cached icon, so the row is left as it is.
        if (row->icon().cacheKey() != dot.cacheKey()) row->setIcon(dot);
      } else {
        set_row(row, Qt::DecorationRole, none);
      }
      set_row(row, kGroupRole, g);
      set_row(row, kItemRole, i);
      set_row(row, Qt::ToolTipRole, QString());
      if (!first) first = row;
      if (keep && *keep == SelectIndex{g, i}) current = row;
    }
  }
  while (list->count() > used) delete list->takeItem(list->count() - 1);
  if (!current) current = first;
  if (list->currentItem() != current) list->setCurrentItem(current);
}

// Walks from the current row in delta's direction and counts only selectable rows. It stops at
// either end on the last one found: in [header, a, b, header, c], moving 8 from a lands on c. It
// announces only when the highlight moved, and with no current row (-1) a negative delta moves
// nothing.
void SearchableSelect::move_current(int delta) {
  if (!popup_) return;
  QListWidget* list = popup_->list;
  const int count = list->count();
  if (count == 0) return;
  int row = list->currentRow();
  const int step = delta > 0 ? 1 : -1;
  int remaining = std::abs(delta);
  int candidate = row;
  int probe = row;
  while (remaining > 0) {
    probe += step;
    if (probe < 0 || probe >= count) break;
    if (list->item(probe)->flags() & Qt::ItemIsSelectable) {
      candidate = probe;
      --remaining;
    }
  }
  if (candidate >= 0 && candidate != row) {
    list->setCurrentRow(candidate);
    list->scrollToItem(list->item(candidate));
    announce_row();
  }
}

void SearchableSelect::announce_row() {
  if (!is_open()) return;
  const int row = popup_->list->currentRow();
  if (row < 0) return;
  // Sent on the list with the row's index as child; nothing is sent while the list is closed or
  // has no current row.
  QAccessibleEvent event(popup_->list, QAccessible::Focus);
  event.setChild(row);
  send_access_event(&event);
}

void SearchableSelect::choose_row(QListWidgetItem* row) {
  if (!row || !(row->flags() & Qt::ItemIsSelectable)) return;
  // Header rows never get this far, so the item index is a real one.
  const SelectIndex index{row->data(kGroupRole).toInt(), row->data(kItemRole).toInt()};
  set_selected(index);
  // The list closes before confirmed goes out, and choosing the item already selected still emits
  // it.
  close_list();
  if (const SelectItem* item = selected_item()) {
    // A copy, so what is emitted stays valid if a slot replaces the groups.
    const QVariant value = item->value;
    emit confirmed(value);
  }
}

void SearchableSelect::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // These keys open the list, which then gives the focus to its field.
      open_list();
      return e->accept();
    default:
      QPushButton::keyPressEvent(e);
  }
}

QSize SearchableSelect::sizeHint() const {
  QFontMetrics fm(font());
  QSize base = QPushButton::sizeHint();
  // Text width, at least 120, plus 48, capped at 360: a width of 200 gives 248 and 400 gives 360.
  // The height stays QPushButton's.
  const int text = std::max(fm.horizontalAdvance(display_text()), 120);
  return {std::min(text + 48, 360), base.height()};
}

QSize SearchableSelect::minimumSizeHint() const {
  QSize base = QPushButton::minimumSizeHint();
  // A fixed minimum width of 80, so the box can shrink below its text.
  return {80, base.height()};
}

void SearchableSelect::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  // The flag passed is true when no item is selected, that is, when the placeholder is drawn.
  paint_field_box(this, option, display_text(), !selected_item(), "icons/chevron-down.svg", 28);
}

}  // namespace tolva::kit

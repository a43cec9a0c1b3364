#pragma once
// A searchable select with grouped rows: a closed box showing the chosen
// item's title (or a placeholder), and a popup list with a search field,
// group headers and keyboard navigation. Screen readers find the open list
// as the box's child (popup_access.h); the page names the box by its
// caption, and the box gives what it shows as its accessible description.
// In the list a header reads its title, described as a group in the kit's
// language, and a row its label with its group's title ("API, Internal").
// While the search field keeps the keyboard, the highlighted row is read as
// focused: once after each typed character and each move of the arrows.
#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QFrame>
#include <QPushButton>
#include <QVariant>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tolva::kit {

struct SelectItem {
  QString label;                // the row's text in the list
  QString title;                // the closed box's text; empty = the label
  std::optional<QColor> color;  // the row's dot; none = muted dot
  QVariant value;               // handed out by confirmed()
  bool dot = true;              // draw the dot at all
};

struct SelectGroup {
  QString title;  // empty = no header row
  std::vector<SelectItem> items;
};

struct SelectIndex {
  int group = 0;
  int item = 0;
  friend bool operator==(const SelectIndex&, const SelectIndex&) = default;
};

// For a search text and a group: none hides the group; otherwise the indices
// of its visible items (an empty list shows the header alone).
using GroupSearch = std::function<std::optional<std::vector<int>>(
    const QString& query, int group_index, const SelectGroup& group)>;

class SelectPopup;

class SearchableSelect : public QPushButton {
  Q_OBJECT
 public:
  explicit SearchableSelect(QWidget* parent = nullptr);
  ~SearchableSelect() override;

  // Replaces the list. The chosen item stays chosen when an item with the
  // same value is still listed (the first such); otherwise nothing is chosen.
  // An open list is rebuilt with its search text, keeping its scroll offset.
  void set_groups(std::vector<SelectGroup> groups);
  const std::vector<SelectGroup>& groups() const { return groups_; }

  std::optional<SelectIndex> selected() const { return selected_; }
  const SelectItem* selected_item() const;
  // Chooses an item (none clears) without emitting confirmed().
  void set_selected(std::optional<SelectIndex> index);
  // The first item whose value equals `value`; none when there is no such item.
  std::optional<SelectIndex> find_value(const QVariant& value) const;

  // Until set, the kit's own texts ("Select.placeholder", "List.search_placeholder")
  // in the current language.
  void set_placeholder(const QString& text);
  QString placeholder() const;
  void set_search_placeholder(const QString& text);
  QString search_placeholder() const;
  // The search rule (default: the item's title contains the text, both
  // lower-cased with the full Unicode mapping; a group's title keeps it).
  void set_search(GroupSearch search);

  // What the closed box shows; also its accessible description, kept current.
  QString display_text() const;

  bool is_open() const;
  void open_list();
  void close_list();
  // The open list's parts (exist once the list was first opened; its search
  // field is "select-search").
  QListWidget* list() const;
  QFrame* popup() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user chose an item (click or Enter); the value of that item.
  void confirmed(const QVariant& value);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend class SelectPopup;
  void ensure_popup();
  void rebuild_rows(std::optional<SelectIndex> keep = std::nullopt);
  void choose_row(QListWidgetItem* row);
  void move_current(int delta);
  // The highlighted row of the open list, to screen readers as the focused
  // one: after each typed character and each move.
  void announce_row();
  // The shown text as screen readers read it, after every change of it.
  void show_value();

  std::vector<SelectGroup> groups_;
  std::optional<SelectIndex> selected_;
  std::optional<QString> placeholder_;
  std::optional<QString> search_placeholder_;
  GroupSearch search_;
  SelectPopup* popup_ = nullptr;
};

// The default rule: substring of the lower-cased title (or label).
std::optional<std::vector<int>> default_group_search(const QString& query, int group_index,
                                                     const SelectGroup& group);

}  // namespace tolva::kit

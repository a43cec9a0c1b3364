#pragma once
// What every row of the Projects list shares. Each row keeps its widgets and
// takes a plain Row (projects_model.h), changing only what differs, so a
// redraw while a timer runs touches nothing and a drag's grip survives every
// redraw.
#include <cstdint>

#include <QString>
#include <QWidget>

#include "ui/projects/drop_wrap.h"
#include "ui/projects/projects_model.h"
#include "ui/projects/task_drag.h"

class QHBoxLayout;

namespace tolva::kit {
class Button;
}

namespace tolva::projects {

inline constexpr int kRowHeight = 40;
inline constexpr int kTimeWidth = 96;
inline constexpr int kActionWidth = 96;

// Texts of the rows in the current language.
struct RowTexts {
  QString archive;        // "projects.archive"
  QString restore;        // "projects.restore"
  QString remove;         // "common.delete"
  QString archived_task;  // "common.archived_task", %{name} left in place
  QString new_project;    // "projects.new_project"
  QString add_task;       // "projects.add_task"
  QString without_task;   // "projects.without_task"
  QString color;          // "projects.colour"
  friend bool operator==(const RowTexts&, const RowTexts&) = default;
};

RowTexts current_row_texts();

// "<name>-<id>": the element id of a part of the row of that project or task.
QString element_id(const char* name, int64_t id);

// Pieces the rows are built of.
// An icon-only control is named by its tooltip: Qt reads a tooltip only as
// the description.
void set_tip_and_name(QWidget* w, const QString& text);
void set_semibold(QWidget* w);
// A row's layout, without margins or spacing.
QHBoxLayout* flat_row(QWidget* w);
// An empty action column.
QWidget* empty_column(QWidget* parent);

// What every row offers the page.
class ListRow : public QWidget {
  Q_OBJECT
 public:
  explicit ListRow(QWidget* parent = nullptr);
  // Brings the row up to date; a row applied again with equal values changes nothing.
  virtual void apply(const Row& row, const RowTexts& texts) = 0;
  const Row& row() const { return row_; }
  // The drop-zone part (its bounds are the zone's), or null.
  DropWrap* zone_part() const { return row_.zone ? name_part_ : nullptr; }
  // Puts the page's one name input where the row shows its name (or add
  // button), and takes it out again; the caller owns the input throughout.
  // Rows without a name part ignore both.
  void host_input(QWidget* input);
  void release_input(QWidget* input);
  // What gets the focus after the naming hosted here closed.
  QWidget* name_focus() const { return name_shown_; }
  // The row's controls by what they do, so the focus can go to the same
  // control of another row.
  enum class Control : uint8_t { Name, Color, Archive, Delete, Other };
  virtual Control control_of(const QWidget* w) const;
  virtual QWidget* control(Control c) const;
  bool marked() const { return zone_part() && zone_part()->marked(); }
  void set_marked(bool on) {
    if (DropWrap* w = zone_part()) w->set_marked(on);
  }
  QSize sizeHint() const override;

 signals:
  void naming_requested(const tolva::projects::NameTarget& target);
  void archive_requested(tolva::projects::RowKind kind, int64_t id, bool archived);
  void delete_requested(tolva::projects::RowKind kind, int64_t id, const QString& name);
  void color_requested(int64_t task_id, uint32_t color, QWidget* anchor);
  void drag_requested(QWidget* source, const tolva::projects::DraggedTask& task);

 protected:
  void paintEvent(QPaintEvent*) override;
  // Header rows: the muted background.
  void set_shaded(bool on) { shaded_ = on; }
  // The 96 px action column: archive (or restore) and delete, reporting this
  // row's kind, id, flag and name; their element ids are the names with the id.
  QWidget* add_actions(RowKind kind, int64_t id, const char* archive_name, const char* delete_name);
  // The archive button's icon and tooltip for the row's flag, the delete
  // tooltip; both described by the row's subject.
  void apply_actions(const RowTexts& texts);
  // The part that holds `shown` (the name or the add button): the name input
  // stands there in its place while naming, and the part is the row's drop
  // zone.
  void set_name_part(DropWrap* part, QWidget* shown);
  // A row that stopped being the drop target shows no mark.
  void unmark_unless_zone();

  bool applied_ = false;
  Row row_;
  RowTexts texts_;
  kit::Button* archive_ = nullptr;
  kit::Button* delete_ = nullptr;

 private:
  bool shaded_ = false;
  DropWrap* name_part_ = nullptr;
  QWidget* name_shown_ = nullptr;
};

}  // namespace tolva::projects

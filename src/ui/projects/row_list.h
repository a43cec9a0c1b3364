#pragma once
// The list of the Projects page ("projects-rows" inside the scroll area
// "projects"). Every row is 40 px high, so the list knows where each one goes
// without building it: it builds the rows that can be seen soon and keeps
// them, bringing them up to date in place. A page of hundreds of tasks shows
// at once and redraws touch only the rows that were built.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QWidget>

#include "ui/projects/list_row.h"
#include "ui/projects/projects_model.h"

class QScrollArea;

namespace tolva::projects {

class RowList : public QWidget {
  Q_OBJECT
 public:
  // Becomes the area's widget.
  explicit RowList(QScrollArea* area);

  // The rows to show, in order: kept widgets take their new values and
  // places, the widgets of rows that went are deleted later (`keep` is
  // released first by `release`), and the rows in sight are built.
  void set_rows(std::vector<Row> rows, const RowTexts& texts);

  // The widget of the row with that key, built when it is not yet; null when
  // no row has the key.
  ListRow* build(const Row::Key& key);
  // Every built row, top to bottom.
  std::vector<ListRow*> built() const;
  // The rows shown, in order.
  const std::vector<Row>& rows() const { return rows_; }
  bool has(const Row::Key& key) const { return index_.count(key) != 0; }
  // The controls of the row that Tab reaches, left to right.
  static std::vector<QWidget*> controls(ListRow* row);
  // The first control of the first row that has one (built for it), or null.
  QWidget* first_control();
  // The row holding `w` (a row's own widget or one inside it), or null.
  ListRow* row_of(QWidget* w) const;

  // Called for every row created, so the page can connect it.
  std::function<void(ListRow*)> on_new_row;
  // Called with a row about to be deleted.
  std::function<void(ListRow*)> on_row_gone;
  // While it answers true, a focused control that hides keeps the focus: the
  // page moves it on itself.
  std::function<bool()> keeps_focus;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  ListRow* build_at(size_t index);
  void build_in_sight();
  void place(size_t index);
  // Where the focus goes from `from` (in `row` at `index`) with Tab or Backtab.
  QWidget* next_focus(size_t index, QWidget* from, bool next);

  QScrollArea* area_;
  std::vector<Row> rows_;
  std::vector<ListRow*> widgets_;  // by index; null while not built
  std::map<Row::Key, size_t> index_;
  RowTexts texts_;
};

}  // namespace tolva::projects

/*
 * Keeps a list in which row i always sits at y = i × kRowHeight, so the list takes its height from
 * the row count and creates a ListRow widget only when that row comes within kBuildAhead pixels of
 * the viewport, on scroll, resize or new rows. set_rows matches the widgets already built to the
 * new rows by key. Kept widgets get their new values and places; the others go to on_row_gone and
 * then retire. The list handles Tab and Backtab itself. Controls run left to right inside a row.
 * next_focus walks to neighbouring rows and builds them on the way. Past either end, the focus
 * moves to the next widget of the focus chain outside the scroll area.
 */
#include "ui/projects/row_list.h"

#include <algorithm>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/add_row.h"
#include "ui/projects/label_row.h"
#include "ui/projects/project_row.h"
#include "ui/projects/task_row.h"
#include "ui/projects/without_task_row.h"

namespace tolva::projects {

namespace {

// Rows this far above and below the visible part are built ahead.
constexpr int kBuildAhead = 320;

// A Tab stop needs Tab focus in its policy and must be enabled and visible, so hidden or disabled
// buttons in a row are passed over.
bool takes_tab(const QWidget* w) {
  return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible();
}

// The widget for a row of that kind and id.
ListRow* make_row(const Row& row, QWidget* parent) {
  // An AddTask row turns its id into a new-task naming target; an AddProject row needs no id.
  switch (row.kind) {
    case RowKind::Project:
      return new ProjectRow(row.id, parent);
    case RowKind::ProjectLabel:
      return new LabelRow(row.id, parent);
    case RowKind::Task:
      return new TaskRow(row.id, parent);
    case RowKind::AddTask:
      return new AddRow(NameTarget::new_task(row.id), parent);
    case RowKind::AddProject:
      return new AddRow(NameTarget::new_project(), parent);
    case RowKind::WithoutTask:
      return new WithoutTaskRow(parent);
  }
  return nullptr;
}

}  // namespace

// Pairs each Tab stop with its x offset inside the row; the stable sort puts them left to right
// and keeps findChildren's order for equal offsets.
std::vector<QWidget*> RowList::controls(ListRow* row) {
  std::vector<std::pair<int, QWidget*>> found;
  for (QWidget* w : row->findChildren<QWidget*>())
    if (takes_tab(w)) found.emplace_back(w->mapTo(row, QPoint(0, 0)).x(), w);
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QWidget*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

// Builds rows from the top until one has a control, so leading rows with no Tab stop get built on
// the way.
QWidget* RowList::first_control() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    std::vector<QWidget*> there = controls(build_at(i));
    if (!there.empty()) return there.front();
  }
  return nullptr;
}

RowList::RowList(QScrollArea* area) : QWidget(area), area_(area) {
  area->setWidget(this);
  // Each scroll step builds the rows that have come near the viewport.
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowList::build_in_sight);
}

QSize RowList::sizeHint() const {
  // The height needs no built row: for example, 250 rows at 40 px give 10000 px.
  return {kit::rem(20), static_cast<int>(rows_.size()) * kRowHeight};
}

QSize RowList::minimumSizeHint() const { return {0, static_cast<int>(rows_.size()) * kRowHeight}; }

void RowList::set_rows(std::vector<Row> rows, const RowTexts& texts) {
  std::map<Row::Key, ListRow*> old;
  // Collects the built widgets by the key of the row they showed, before rows_ is replaced.
  for (size_t i = 0; i < widgets_.size(); ++i)
    if (widgets_[i]) old.emplace(rows_[i].key(), widgets_[i]);
  // Compared before the move, while rows_ still holds the old rows.
  const bool resized = rows.size() != rows_.size();
  rows_ = std::move(rows);
  texts_ = texts;
  // Every index starts unbuilt. A kept widget is applied and placed again because its row may have
  // moved to another index.
  widgets_.assign(rows_.size(), nullptr);
  index_.clear();
  for (size_t i = 0; i < rows_.size(); ++i) {
    index_.emplace(rows_[i].key(), i);
    auto it = old.find(rows_[i].key());
    if (it == old.end()) continue;
    widgets_[i] = it->second;
    old.erase(it);
    widgets_[i]->apply(rows_[i], texts_);
    place(i);
  }
  // Only widgets whose key is no longer listed are left here; on_row_gone sees each one before it
  // is retired.
  for (auto& [key, w] : old) {
    if (on_row_gone) on_row_gone(w);
    retire(w);
  }
  if (resized) {
    updateGeometry();
    // The scroll range follows at once, so a row can be scrolled to in this
    // same pass (the area would only catch up from the event loop).
    const int tall = static_cast<int>(rows_.size()) * kRowHeight;
    // The list never gets shorter than the viewport: 5 rows (200 px) in a 600 px viewport make it
    // 600 px high.
    if (height() != std::max(tall, area_->viewport()->height()))
      resize(width(), std::max(tall, area_->viewport()->height()));
  }
  // Runs last, with the new rows and height, so rows now in sight are built.
  build_in_sight();
}

ListRow* RowList::build(const Row::Key& key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : build_at(it->second);
}

std::vector<ListRow*> RowList::built() const {
  std::vector<ListRow*> out;
  for (ListRow* w : widgets_)
    if (w) out.push_back(w);
  return out;
}

// A built widget comes back as it is. A new one goes to on_new_row before its first apply, then is
// placed and shown, because a child added to a widget already shown stays hidden until shown.
ListRow* RowList::build_at(size_t index) {
  if (ListRow* w = widgets_[index]) return w;
  ListRow* w = make_row(rows_[index], this);
  if (on_new_row) on_new_row(w);
  w->apply(rows_[index], texts_);
  widgets_[index] = w;
  place(index);
  w->show();
  return w;
}

// For example, with the scroll value at 400, a 600 px viewport and 320 px ahead: rows 80/40 = 2 to
// 1320/40 = 33, the last capped at the last row. At value 0 the top is −320, which max clamps to
// row 0.
void RowList::build_in_sight() {
  if (rows_.empty()) return;
  const int top = area_->verticalScrollBar()->value() - kBuildAhead;
  const int bottom =
      area_->verticalScrollBar()->value() + area_->viewport()->height() + kBuildAhead;
  const size_t first = static_cast<size_t>(std::max(0, top / kRowHeight));
  const size_t last =
      std::min(rows_.size() - 1, static_cast<size_t>(std::max(0, bottom / kRowHeight)));
  for (size_t i = first; i <= last; ++i) build_at(i);
}

void RowList::place(size_t index) {
  // Each row takes the list's full width.
  widgets_[index]->setGeometry(0, static_cast<int>(index) * kRowHeight, width(), kRowHeight);
}

void RowList::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A new width has to reach every built row, and a new size can bring more rows into the build
  // range.
  for (size_t i = 0; i < widgets_.size(); ++i)
    if (widgets_[i]) place(i);
  build_in_sight();
}

ListRow* RowList::row_of(QWidget* w) const {
  // Walks up from w and stops at the list; only a ListRow that is a direct child of the list
  // counts as the row.
  for (; w && w != this; w = w->parentWidget())
    if (auto* row = qobject_cast<ListRow*>(w); row && row->parentWidget() == this) return row;
  return nullptr;
}

QWidget* RowList::next_focus(size_t index, QWidget* from, bool next) {
  // Moves inside the row first. When `from` is not one of its controls, or is at that end, the
  // search goes on to the neighbouring rows.
  std::vector<QWidget*> here = controls(widgets_[index]);
  auto at = std::find(here.begin(), here.end(), from);
  if (at != here.end()) {
    if (next && at + 1 != here.end()) return *(at + 1);
    if (!next && at != here.begin()) return *(at - 1);
  }
  // On to the next row with a control, built when it is not yet.
  for (size_t i = index; next ? i + 1 < rows_.size() : i > 0;) {
    i = next ? i + 1 : i - 1;
    std::vector<QWidget*> there = controls(build_at(i));
    if (!there.empty()) return next ? there.front() : there.back();
  }
  return nullptr;
}

bool RowList::focusNextPrevChild(bool next) {
  // While the page moves the focus itself, Tab is swallowed.
  if (keeps_focus && keeps_focus()) return true;
  QWidget* focus = QApplication::focusWidget();
  // The list itself (clicked where no control is): Tab goes to its first row.
  if (focus == this && next) {
    if (QWidget* first = first_control()) {
      first->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  ListRow* row = row_of(focus);
  if (!row) return QWidget::focusNextPrevChild(next);
  // The row must still be the widget at its key's index. A row that is still alive but no longer
  // listed falls through to leaving the list.
  auto it = index_.find(row->row().key());
  if (it != index_.end() && widgets_[it->second] == row) {
    if (QWidget* target = next_focus(it->second, focus, next)) {
      target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      // Zero margins scroll only as far as needed to show the control.
      area_->ensureWidgetVisible(target, 0, 0);
      return true;
    }
  }
  // Past the first or the last row: out of the list, as if from the list itself.
  QWidget* w = area_;
  for (;;) {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == area_) return false;
    if (area_->isAncestorOf(w) || w->window() != window() || !takes_tab(w)) continue;
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
}

}  // namespace tolva::projects

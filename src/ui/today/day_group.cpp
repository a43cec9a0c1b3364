/*
 * Shows one day of the Today list: a head with the label, breaks, total and day bar, above that
 * day's entry rows. apply copies a GroupModel into the head and reconciles the rows by entry id,
 * keeping the widgets of entries still listed and creating or retiring the rest.
 * estimated_head_height repeats the head's margins, spacing and font, so that days without a
 * widget can be measured. chain_focus and last_focus let the page link Tab order through the rows
 * and their continue buttons, in the order they are shown.
 */
#include "ui/today/day_group.h"

#include <unordered_map>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/figure_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/today/day_access.h"
#include "ui/today/look.h"

namespace tolva::today {

DayGroupWidget::DayGroupWidget(int64_t day_number, QWidget* parent)
    : QWidget(parent), day_number_(day_number) {
  // Installs day_access.cpp's list interface before anything else in the constructor.
  make_day_accessible();
  setObjectName(QStringLiteral("day-%1").arg(day_number));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* head = new QWidget(this);
  head_ = head;
  auto* hl = new QVBoxLayout(head);
  // These margins, the spacing and the bar's 10 px are repeated in estimated_head_height; change
  // them together.
  hl->setContentsMargins(kit::rem(1), kit::rem(0.75), kit::rem(1), kit::rem(0.375));
  hl->setSpacing(kit::rem(0.375));
  auto* header = new QHBoxLayout();
  header->setSpacing(kit::rem(0.75));
  label_ = new QLabel(head);
  label_->setObjectName("day-label");
  label_->setTextFormat(Qt::PlainText);
  // This font is the one estimated_head_height measures.
  kit::set_pixel_font(label_, kit::rem(0.875), QFont::DemiBold);
  breaks_ = new QLabel(head);
  plain_caption(breaks_);
  breaks_->setObjectName("day-breaks");
  total_ = new kit::FigureLabel({}, head);
  total_->setObjectName("day-total");
  kit::set_pixel_font(total_, kit::rem(0.875));
  kit::set_style_role(total_, kit::StyleRole::Muted);
  header->addWidget(label_, 1, Qt::AlignBaseline);
  header->addWidget(breaks_, 0, Qt::AlignBaseline);
  header->addWidget(total_, 0, Qt::AlignBaseline);
  hl->addLayout(header);
  bar_ = new DayBar(head);
  hl->addWidget(bar_);
  col->addWidget(head);
  rows_layout_ = new QVBoxLayout();
  rows_layout_->setContentsMargins(0, 0, 0, 0);
  rows_layout_->setSpacing(0);
  col->addLayout(rows_layout_);
}

// The estimate is the top margin, plus one line of the label font, plus the bottom margin, plus
// the spacing and the 10 px bar when the bar is shown. With a rem(0.75) of 12 px and a 20 px line,
// that is 12 + 20 + 6 = 38 px without the bar and 54 px with it.
int DayGroupWidget::estimated_head_height(bool with_bar) {
  QFont f;
  f.setPixelSize(kit::rem(0.875));
  f.setWeight(QFont::DemiBold);
  int h = kit::rem(0.75) + QFontMetrics(f).height() + kit::rem(0.375);
  if (with_bar) h += kit::rem(0.375) + 10;
  return h;
}

// The real height is used only once the head has a height and is visible. Until then the estimate
// is used, with or without the bar as it is set.
int DayGroupWidget::head_height() const {
  return head_->height() > 0 && head_->testAttribute(Qt::WA_WState_Visible)
             ? head_->height()
             : estimated_head_height(bar_->isVisibleTo(this));
}

// Each row comes right before its own continue button, and the button comes before the next row.
// The last button is returned so the next day can link on from it.
QWidget* DayGroupWidget::chain_focus(QWidget* prev) const {
  for (EntryRow* r : rows_) {
    QWidget::setTabOrder(prev, r);
    QWidget::setTabOrder(r, r->continue_button());
    prev = r->continue_button();
  }
  return prev;
}

QWidget* DayGroupWidget::last_focus() const {
  if (rows_.empty()) return nullptr;
  EntryRow* r = rows_.back();
  // The focus ends on the row itself when its continue button is hidden.
  return r->continue_button()->isVisible() ? r->continue_button() : r;
}

bool DayGroupWidget::apply(const GroupModel& m) {
  set_text_if_changed(label_, m.label);
  set_text_if_changed(breaks_, m.breaks);
  breaks_->setVisible(!m.breaks.isEmpty());
  set_text_if_changed(total_, m.total);
  // Read as the header shows it: the label names the day's list.
  if (accessibleName() != m.label) setAccessibleName(m.label);
  // The description reads "breaks, total", or just the total on days without breaks.
  const QString described =
      m.breaks.isEmpty() ? m.total : m.breaks + QStringLiteral(", ") + m.total;
  if (accessibleDescription() != described) setAccessibleDescription(described);
  bar_->setVisible(m.show_bar);
  // The pieces are passed on only while the bar is shown.
  if (m.show_bar) bar_->set_pieces(m.pieces, m.day_number);

  // The rows count as the same only when every position holds the same entry id.
  bool same = rows_.size() == m.rows.size();
  for (size_t i = 0; same && i < rows_.size(); ++i)
    same = rows_[i]->model().entry.id == m.rows[i].entry.id;
  if (!same) {
    // Every row leaves the layout and is re-added in the model's order. Entries still listed keep
    // their widgets through this id map.
    std::unordered_map<int64_t, EntryRow*> old;
    for (EntryRow* r : rows_) {
      old.emplace(r->model().entry.id, r);
      rows_layout_->removeWidget(r);
    }
    std::vector<EntryRow*> next;
    next.reserve(m.rows.size());
    for (const RowModel& rm : m.rows) {
      auto it = old.find(rm.entry.id);
      EntryRow* r;
      if (it != old.end()) {
        r = it->second;
        old.erase(it);
      } else {
        r = new EntryRow(rm.entry.id, this);
        if (on_new_row) on_new_row(r);
        // This is the only place where a new row is reported to the page's handler, through
        // on_new_row.
        r->apply(rm);  // before it is shown, so it is polished once
      }
      rows_layout_->addWidget(r);
      r->show();
      next.push_back(r);
    }
    // Rows whose entries are no longer listed are retired.
    for (auto& [id, r] : old) retire(r);
    rows_ = std::move(next);
  }
  // Every row gets the model at its index, so kept rows take their new texts.
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->apply(m.rows[i]);
  // EntryList::render rebuilds the Tab order when this returns true.
  return !same;
}

}  // namespace tolva::today

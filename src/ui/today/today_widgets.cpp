/*
 * Provides the drawn pieces of the Today page: edged containers, a day bar of coloured pieces,
 * entry rows, day groups that hold them, and the floating suggestion list. Each widget takes a
 * plain model through apply or set_pieces, compares it with the one it last took and skips
 * unchanged work. Rows are reused by entry id or by position, and surplus widgets are handed to
 * retire(). Painting reads kit::palette() at paint time, so a theme change needs only an update().
 * Clicks and keys leave the rows as signals carrying the stored entry or index.
 */
#include "ui/today/today_widgets.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::today {

namespace {

// Scales the colour's existing alpha instead of replacing it. An alpha of 0.5 times 0.4 gives 0.2.
QColor with_alpha(QColor c, double alpha) {
  c.setAlphaF(c.alphaF() * alpha);
  return c;
}

// Only the low 24 bits are kept, so the result is always opaque.
QColor rgb(uint32_t v) { return QColor::fromRgb(v & 0xFFFFFFu); }

}  // namespace

QScrollArea* plain_scroll_area(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  // The inner widget follows the area's width, so rows are never scrolled sideways.
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return area;
}

// --- Edged --------------------------------------------------------------

Edged::Edged(int edges, QWidget* parent) : QWidget(parent), edges_(edges) {}

// edges_ is a bit set. Each bit draws a 1 px border-coloured line on the left or bottom edge.
void Edged::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const kit::Palette& pal = kit::palette();
  p.setPen(Qt::NoPen);
  p.setBrush(pal.border);
  if (edges_ & Left) p.drawRect(0, 0, 1, height());
  if (edges_ & Bottom) p.drawRect(0, height() - 1, width(), 1);
}

// --- DayBar -------------------------------------------------------------

DayBar::DayBar(QWidget* parent) : QWidget(parent) {
  // 10 px. estimated_head_height adds the same 10 px for the bar.
  setFixedHeight(10);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setObjectName("day-bar");
}

void DayBar::set_pieces(std::vector<PieceModel> pieces, int64_t day_number) {
  // An identical call does nothing.
  if (pieces == pieces_ && day_number == day_number_) return;
  // The hit widgets are made again only when the count or the day changes. Otherwise their tips
  // and geometry are updated in place.
  bool same_count = pieces.size() == pieces_.size() && day_number == day_number_;
  pieces_ = std::move(pieces);
  day_number_ = day_number;
  if (!same_count) {
    for (QWidget* w : hit_) retire(w);
    hit_.clear();
    for (size_t i = 0; i < pieces_.size(); ++i) {
      auto* w = new QWidget(this);
      // Named day × 1000 + index: day 19000, piece 2 gives segment-19000002. Names stay distinct
      // while a day has fewer than 1000 pieces.
      w->setObjectName(QStringLiteral("segment-%1").arg(day_number_ * 1000 + int64_t(i)));
      w->show();
      hit_.push_back(w);
    }
  }
  // The children draw nothing themselves. They carry each piece's tooltip over that piece's area.
  for (size_t i = 0; i < pieces_.size(); ++i) set_tip_if_changed(hit_[i], pieces_[i].tip);
  place_children();
  update();
}

QRectF DayBar::piece_rect(size_t i) const {
  const PieceModel& m = pieces_[i];
  // left and width are fractions of the bar's width, with a 2 px minimum. A width of 0.001 on a
  // 500 px bar would be 0.5 px and is drawn as 2 px.
  qreal w = std::max<qreal>(2.0, m.width * width());
  return QRectF(m.left * width(), 0, w, height());
}

void DayBar::place_children() {
  for (size_t i = 0; i < hit_.size(); ++i) hit_[i]->setGeometry(piece_rect(i).toAlignedRect());
}

void DayBar::resizeEvent(QResizeEvent*) { place_children(); }

void DayBar::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath pill;
  // A radius of half the height gives round ends, and the clip keeps every piece inside the pill.
  qreal r = height() / 2.0;
  pill.addRoundedRect(QRectF(rect()), r, r);
  p.setClipPath(pill);
  p.fillRect(rect(), pal.hover);
  QColor muted = pal.muted_foreground;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const PieceModel& m = pieces_[i];
    QRectF pr = piece_rect(i);
    if (m.gap) {
      // Diagonal stripes, 1 px wide every 5 px.
      p.save();
      p.setClipRect(pr, Qt::IntersectClip);
      p.setPen(QPen(with_alpha(muted, 0.5), 1));
      // Starting one height before the left edge and ending one after lets the 45° lines cover the
      // corners. The clip trims them to the piece.
      for (qreal x = pr.left() - pr.height(); x < pr.right() + pr.height(); x += 5)
        p.drawLine(QPointF(x, pr.bottom()), QPointF(x + pr.height(), pr.top()));
      p.restore();
    } else {
      // A piece with no colour is drawn in the muted colour at 40%.
      p.fillRect(pr, m.color ? rgb(*m.color) : with_alpha(muted, 0.4));
    }
  }
}

// --- EntryRow -----------------------------------------------------------

namespace {

// A plain-text caption. Marked while still unpolished, it is polished once,
// when shown, instead of once per mark.
void plain_caption(QLabel* label) {
  kit::set_style_role(label, kit::StyleRole::Caption);
  label->setTextFormat(Qt::PlainText);
}

}  // namespace

EntryRow::EntryRow(int64_t id, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("entry-%1").arg(id));
  setAttribute(Qt::WA_Hover);
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  // The dot is painted in the left margin, one gap before the edit area.
  row->setContentsMargins(kit::rem(1) + kit::rem(0.5) + kit::rem(0.75), 0, kit::rem(1), 0);
  row->setSpacing(kit::rem(0.75));

  edit_ = new QWidget(this);
  edit_->setObjectName(QStringLiteral("entry-edit-%1").arg(id));
  edit_->setCursor(Qt::PointingHandCursor);
  // Reached with Tab (a click leaves the focus where it is); Enter or Space opens it.
  edit_->setFocusPolicy(Qt::TabFocus);
  // The filter turns clicks and keys on the edit area into edit_requested.
  edit_->installEventFilter(this);
  auto* edit = new QHBoxLayout(edit_);
  edit->setContentsMargins(0, 0, 0, 0);
  edit->setSpacing(kit::rem(0.5));
  description_ = new kit::ElidedLabel(edit_);
  description_->setObjectName("entry-description");
  set_pixel_font(description_, kit::rem(0.875));
  task_ = new kit::ElidedLabel(edit_);
  task_->setObjectName("entry-task");
  plain_caption(task_);
  task_->setMaximumWidth(220);
  task_->set_kept_width(120);  // a long description is cut before the task label
  task_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The task label follows the description; both shrink (elided) when the
  // row is narrow, and the rest of the area stays empty but clickable.
  description_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  edit->addWidget(description_, 0, Qt::AlignBaseline);
  edit->addWidget(task_, 0, Qt::AlignBaseline);
  edit->addStretch(1);
  // Ignored width lets the edit area take whatever width is left, so its labels never widen the
  // row.
  edit_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(edit_, 1);

  range_ = new QLabel(this);
  plain_caption(range_);
  range_->setObjectName(QStringLiteral("entry-range-%1").arg(id));
  range_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  row->addWidget(range_);

  duration_ = new kit::FigureLabel({}, this);
  duration_->setObjectName(QStringLiteral("duration-%1").arg(id));
  duration_->set_base_width(56);
  duration_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  set_pixel_font(duration_, kit::rem(0.875));
  row->addWidget(duration_);

  continue_ =
      kit::icon_button("icons/play.svg", tr_key("today.start_again"), kit::IconColor::Muted, this);
  continue_->setObjectName(QStringLiteral("continue-%1").arg(id));
  continue_->setFocusPolicy(Qt::TabFocus);
  // Hidden on the running row, it keeps its place.
  QSizePolicy keep = continue_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  continue_->setSizePolicy(keep);
  // The button sits centred in a slot of 32 px.
  const int slot = 32;
  const int free = std::max(0, slot - continue_->sizeHint().width());
  row->addSpacing(free / 2);
  row->addWidget(continue_);
  // The slot's free width is split across both sides. A 24 px hint leaves 8, with 4 before and 4
  // added to the right margin. An odd 7 gives 3 before and 4 after.
  row->setContentsMargins(row->contentsMargins().left(), 0, kit::rem(1) + free - free / 2, 0);
  connect(continue_, &QPushButton::clicked, this,
          [this] { emit continue_requested(model_.entry); });
}

QSize EntryRow::sizeHint() const { return {300, kHeight}; }

void EntryRow::apply(const RowModel& m) {
  // After the first apply, an equal model changes nothing.
  if (applied_ && m == model_) return;
  bool first = !applied_;
  applied_ = true;
  // A repaint is needed only for what paintEvent draws: the running tint and the dot.
  bool repaint = first || m.running != model_.running || m.dot != model_.dot;
  set_text_if_changed(description_, m.description);
  if (first || m.no_description != model_.no_description)
    kit::set_style_role(description_,
                        m.no_description ? kit::StyleRole::Muted : kit::StyleRole::None);
  set_text_if_changed(task_, m.task_label);
  task_->setVisible(!m.task_label.isEmpty());
  if (first || m.description != model_.description || m.task_label != model_.task_label) {
    // Screen readers get the description and the task together, separated by a comma.
    edit_->setAccessibleName(m.task_label.isEmpty()
                                 ? m.description
                                 : m.description + QStringLiteral(", ") + m.task_label);
  }
  set_text_if_changed(range_, m.range);
  set_text_if_changed(duration_, m.duration);
  set_tip_if_changed(duration_, m.tip);
  set_tip_if_changed(continue_, m.continue_tip);
  continue_->set_label(m.continue_tip);  // its name, in the current language
  // The running row has no continue button. Its retained size keeps the columns aligned.
  continue_->setVisible(!m.running);
  model_ = m;
  if (repaint) update();
}

bool EntryRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    switch (event->type()) {
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only a release inside the area opens the entry, so pressing and dragging out cancels the
        // click.
        if (me->button() == Qt::LeftButton && edit_->rect().contains(me->position().toPoint())) {
          emit edit_requested(model_.entry);
          return true;
        }
        break;
      }
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter ||
             ke->key() == Qt::Key_Space) &&
            !ke->isAutoRepeat()) {
          emit edit_requested(model_.entry);
          return true;
        }
        break;
      }
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // A repaint draws or removes the focus ring.
        update();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void EntryRow::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  // Layers: the running tint, then the hover or focus wash, then the focus ring.
  if (model_.running) p.fillRect(rect(), with_alpha(pal.running, 0.08));
  const bool focused = edit_->hasFocus();
  if (underMouse() || focused) p.fillRect(rect(), with_alpha(pal.hover, 0.5));
  p.setRenderHint(QPainter::Antialiasing);
  if (focused) {
    // The keyboard focus: a ring in the accent colour inside the row.
    QColor ring = pal.accent;
    ring.setAlphaF(0.8);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
  }
  const int d = kit::rem(0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(model_.dot ? rgb(*model_.dot) : with_alpha(pal.muted_foreground, 0.4));
  // A dot rem(0.5) wide at x rem(1), centred vertically. With no colour it is drawn muted at 40%.
  p.drawEllipse(QRectF(kit::rem(1), (height() - d) / 2.0, d, d));
}

// --- DayGroupWidget -----------------------------------------------------

DayGroupWidget::DayGroupWidget(int64_t day_number, QWidget* parent)
    : QWidget(parent), day_number_(day_number) {
  setObjectName(QStringLiteral("day-%1").arg(day_number));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* head = new QWidget(this);
  head_ = head;
  auto* hl = new QVBoxLayout(head);
  hl->setContentsMargins(kit::rem(1), kit::rem(0.75), kit::rem(1), kit::rem(0.375));
  hl->setSpacing(kit::rem(0.375));
  auto* header = new QHBoxLayout();
  header->setSpacing(kit::rem(0.75));
  label_ = new QLabel(head);
  label_->setObjectName("day-label");
  label_->setTextFormat(Qt::PlainText);
  set_pixel_font(label_, kit::rem(0.875), QFont::DemiBold);
  breaks_ = new QLabel(head);
  plain_caption(breaks_);
  breaks_->setObjectName("day-breaks");
  total_ = new kit::FigureLabel({}, head);
  total_->setObjectName("day-total");
  set_pixel_font(total_, kit::rem(0.875));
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

int DayGroupWidget::estimated_head_height(bool with_bar) {
  QFont f;
  f.setPixelSize(kit::rem(0.875));
  f.setWeight(QFont::DemiBold);
  // Built from the head layout's margins and the demi-bold label font, plus spacing and the bar's
  // 10 px. It is used when the head has no real height yet.
  int h = kit::rem(0.75) + QFontMetrics(f).height() + kit::rem(0.375);
  if (with_bar) h += kit::rem(0.375) + 10;
  return h;
}

int DayGroupWidget::head_height() const {
  // The real height counts only once the head is visible and laid out.
  return head_->height() > 0 && head_->testAttribute(Qt::WA_WState_Visible)
             ? head_->height()
             : estimated_head_height(bar_->isVisibleTo(this));
}

QWidget* DayGroupWidget::chain_focus(QWidget* prev) const {
  for (EntryRow* r : rows_) {
    // Each row adds edit area then continue button after prev. The last button is returned so the
    // caller can carry the chain into the next group.
    QWidget::setTabOrder(prev, r->edit_area());
    QWidget::setTabOrder(r->edit_area(), r->continue_button());
    prev = r->continue_button();
  }
  return prev;
}

QWidget* DayGroupWidget::first_focus() const {
  return rows_.empty() ? nullptr : rows_.front()->edit_area();
}

QWidget* DayGroupWidget::last_focus() const {
  if (rows_.empty()) return nullptr;
  EntryRow* r = rows_.back();
  // The running row's button is hidden, so its edit area is the last stop.
  return r->continue_button()->isVisible() ? r->continue_button() : r->edit_area();
}

bool DayGroupWidget::apply(const GroupModel& m) {
  set_text_if_changed(label_, m.label);
  set_text_if_changed(breaks_, m.breaks);
  breaks_->setVisible(!m.breaks.isEmpty());
  set_text_if_changed(total_, m.total);
  bar_->setVisible(m.show_bar);
  // Pieces are sent only while the bar is shown.
  if (m.show_bar) bar_->set_pieces(m.pieces, m.day_number);

  // The same ids in the same order keep every widget, and only the models are applied.
  bool same = rows_.size() == m.rows.size();
  for (size_t i = 0; same && i < rows_.size(); ++i)
    same = rows_[i]->model().entry.id == m.rows[i].entry.id;
  if (!same) {
    // Rows with a known id are moved into the new order, new ids get new rows, and rows whose id
    // is gone are retired.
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
        // The hook sees each new row before its first apply.
        if (on_new_row) on_new_row(r);
        r->apply(rm);  // before it is shown, so it is polished once
      }
      rows_layout_->addWidget(r);
      r->show();
      next.push_back(r);
    }
    for (auto& [id, r] : old) retire(r);
    rows_ = std::move(next);
  }
  // New rows get their model a second time here, which returns at once because it is equal.
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->apply(m.rows[i]);
  // True when the set or order of rows changed.
  return !same;
}

// --- suggestions --------------------------------------------------------

SuggestionRow::SuggestionRow(size_t index, QWidget* parent) : QWidget(parent), index_(index) {
  setObjectName(QStringLiteral("suggestion-%1").arg(index));
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kit::rem(0.75), kit::rem(0.375), kit::rem(0.75), kit::rem(0.375));
  row->setSpacing(kit::rem(0.5));
  description_ = new kit::ElidedLabel(this);
  set_pixel_font(description_, kit::rem(0.875));
  dot_ = new kit::ColorDot(kit::rem(0.5), this);
  dot_->set_fallback(&kit::Palette::muted_foreground, 0.4);
  task_ = new kit::ElidedLabel(this);
  kit::make_caption(task_);
  task_->setMaximumWidth(220);
  task_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  row->addWidget(description_, 1);
  row->addWidget(dot_, 0, Qt::AlignVCenter);
  row->addWidget(task_, 0);
}

void SuggestionRow::apply(const SuggestionModel& m) {
  // An equal model after the first apply changes nothing.
  if (applied_ && m == model_) return;
  applied_ = true;
  set_text_if_changed(description_, m.description);
  bool has_task = !m.task_label.isEmpty();
  // The dot and task label show only when there is a task label.
  dot_->setVisible(has_task);
  dot_->set_color(m.dot);
  task_->setVisible(has_task);
  set_text_if_changed(task_, m.task_label);
  model_ = m;
  update();
}

void SuggestionRow::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor bg;
  // A highlighted row gets the full hover colour, and a row under the mouse only gets it at half
  // alpha.
  if (model_.highlighted)
    bg = pal.hover;
  else if (underMouse())
    bg = with_alpha(pal.hover, 0.5);
  if (bg.isValid()) {
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    // Inset 4 px at the sides so the rounded fill sits inside the panel's body.
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 4, 4);
  }
}

void SuggestionRow::mousePressEvent(QMouseEvent* e) {
  // Picked on the press, and the press goes no further (the input keeps focus).
  if (e->button() == Qt::LeftButton) {
    e->accept();
    emit pressed(index_);
    return;
  }
  QWidget::mousePressEvent(e);
}

SuggestionPanel::SuggestionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("suggestions");
  setFocusPolicy(Qt::NoFocus);
  layout_ = new QVBoxLayout(this);
  // Room for the drawn shadow around the panel.
  layout_->setContentsMargins(3, kit::rem(0.25) + 1, 3, kit::rem(0.25) + 4);
  layout_->setSpacing(0);
}

void SuggestionPanel::apply(const std::vector<SuggestionModel>& models) {
  // Rows are trimmed from the end. Each row's index_ was fixed at creation from its position, so
  // it stays equal to that position.
  while (rows_.size() > models.size()) {
    SuggestionRow* r = rows_.back();
    rows_.pop_back();
    layout_->removeWidget(r);
    retire(r);  // may be the row whose press led here
  }
  while (rows_.size() < models.size()) {
    auto* r = new SuggestionRow(rows_.size(), this);
    // Rows' presses are forwarded as the panel's own signal, with the row's index.
    connect(r, &SuggestionRow::pressed, this, &SuggestionPanel::pressed);
    layout_->addWidget(r);
    r->show();
    rows_.push_back(r);
  }
  for (size_t i = 0; i < models.size(); ++i) rows_[i]->apply(models[i]);
}

void SuggestionPanel::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The body leaves 3 px at each side, 1 at the top and 4 at the bottom for the shadow, matching
  // the layout's side margins.
  QRectF body = QRectF(rect()).adjusted(3, 1, -3, -4);
  // A soft shadow: a few widening translucent outlines below the panel.
  for (int i = 3; i >= 1; --i) {
    QColor s(0, 0, 0, kit::Theme::instance().mode() == kit::ThemeMode::Dark ? 40 : 18);
    p.setPen(Qt::NoPen);
    p.setBrush(s);
    p.drawRoundedRect(body.adjusted(-i + 1, i - 1, i - 1, i), 8 + i, 8 + i);
  }
  p.setPen(QPen(pal.border, 1));
  p.setBrush(pal.background);
  // Inset half a pixel so the 1 px border falls on whole pixels.
  p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace tolva::today

/*
 * Builds and updates one row of the Today list. The constructor lays out a fixed-height strip:
 * dot, a clickable edit area holding description and task, time range, duration, and the
 * start-again button. apply copies a RowModel into those widgets and touches only what changed. A
 * left click on the edit area, or Enter or Space on the focused row, emits edit_requested, and the
 * button emits continue_requested. Both signals carry model_.entry, so they report whatever apply
 * stored last. paintEvent draws the running tint, the hover or focus wash and the focus ring.
 */
#include "ui/today/entry_row.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "i18n/i18n.h"
#include "ui/kit/button.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/today/day_access.h"
#include "ui/today/look.h"

namespace tolva::today {

EntryRow::EntryRow(int64_t id, QWidget* parent) : QWidget(parent) {
  make_row_accessible();
  setObjectName(QStringLiteral("entry-%1").arg(id));
  setAttribute(Qt::WA_Hover);
  setFixedHeight(kHeight);
  // Reached with Tab (a click leaves the focus where it is); Enter or Space opens it.
  setFocusPolicy(Qt::TabFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kit::rem(1), 0, kit::rem(1), 0);
  row->setSpacing(kit::rem(0.75));

  dot_ = new kit::ColorDot(kit::rem(0.5), this);
  dot_->set_fallback(&kit::Palette::no_task);
  row->addWidget(dot_, 0, Qt::AlignVCenter);

  edit_ = new QWidget(this);
  edit_->setObjectName(QStringLiteral("entry-edit-%1").arg(id));
  edit_->setCursor(Qt::PointingHandCursor);
  // The row watches its edit area's events here, so eventFilter, not a subclass, turns a click
  // there into edit_requested.
  edit_->installEventFilter(this);
  auto* edit = new QHBoxLayout(edit_);
  edit->setContentsMargins(0, 0, 0, 0);
  edit->setSpacing(kit::rem(0.5));
  description_ = new kit::ElidedLabel(edit_);
  description_->setObjectName("entry-description");
  kit::set_pixel_font(description_, kit::rem(0.875));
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
  // Ignored horizontally, so the labels' hints cannot widen the row; with stretch 1 it takes
  // whatever width the range, duration and button leave.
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
  kit::set_pixel_font(duration_, kit::rem(0.875));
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
  // Example: a button hint of 23 px gives free = 9, so 4 px go before it and 5 px are added to the
  // right margin; a hint of 32 px or more gives 0 on both sides.
  const int free = std::max(0, slot - continue_->sizeHint().width());
  row->addSpacing(free / 2);
  row->addWidget(continue_);
  row->setContentsMargins(row->contentsMargins().left(), 0, kit::rem(1) + free - free / 2, 0);
  connect(continue_, &QPushButton::clicked, this,
          [this] { emit continue_requested(model_.entry); });
}

QSize EntryRow::sizeHint() const { return {300, kHeight}; }

void EntryRow::apply(const RowModel& m) {
  // Every call after the first returns early on an equal model, so unchanged rows cost no widget
  // updates.
  if (applied_ && m == model_) return;
  bool first = !applied_;
  applied_ = true;
  // Worked out before model_ is overwritten, since paintEvent reads model_.running and only that
  // field changes the painted background.
  bool repaint = first || m.running != model_.running;
  dot_->set_color(m.dot);
  set_text_if_changed(description_, m.description);
  if (first || m.no_description != model_.no_description)
    kit::set_style_role(description_,
                        m.no_description ? kit::StyleRole::Muted : kit::StyleRole::None);
  set_text_if_changed(task_, m.task_label);
  // An empty task label is hidden so the description can use its width.
  task_->setVisible(!m.task_label.isEmpty());
  // A running row's name changes with its shown duration, once a minute.
  if (first || m.name != model_.name) setAccessibleName(m.name);
  set_text_if_changed(range_, m.range);
  set_text_if_changed(duration_, m.duration);
  set_tip_if_changed(duration_, m.tip);
  set_tip_if_changed(continue_, m.continue_tip);
  continue_->set_label(m.continue_tip);  // its name, in the current language
  continue_->setVisible(!m.running);
  // Stored only after the comparisons above, which need the previous model.
  model_ = m;
  if (repaint) update();
}

bool EntryRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    // The release must fall inside the area, so a press dragged off the row opens nothing.
    if (me->button() == Qt::LeftButton && edit_->rect().contains(me->position().toPoint())) {
      emit edit_requested(model_.entry);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void EntryRow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Auto-repeat is ignored, so holding the key opens the entry once.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
      !event->isAutoRepeat()) {
    emit edit_requested(model_.entry);
    return;
  }
  QWidget::keyPressEvent(event);
}

void EntryRow::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  // The running tint goes down first; the hover or focus wash is blended over it.
  if (model_.running) p.fillRect(rect(), kit::with_alpha(pal.running, 0.08));
  const bool focused = hasFocus();
  if (underMouse() || focused) p.fillRect(rect(), kit::with_alpha(pal.hover, 0.5));
  // The keyboard focus: a ring inside the row.
  if (focused) kit::paint_focus_ring(p, QRectF(rect()).adjusted(1.75, 1.75, -1.75, -1.75), 5.75);
}

}  // namespace tolva::today

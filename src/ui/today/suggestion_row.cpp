/*
 * One clickable line of the suggestion list: an elided description, then a colour dot and an
 * elided task label that show only when the model names a task. apply copies a SuggestionModel
 * into the child widgets and returns early when nothing changed. paintEvent draws its fill from
 * the stored model. A left press emits pressed with the index fixed at construction.
 */
#include "ui/today/suggestion_row.h"

#include <utility>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/today/look.h"

namespace tolva::today {

SuggestionRow::SuggestionRow(size_t index, QWidget* parent) : QWidget(parent), index_(index) {
  setObjectName(QStringLiteral("suggestion-%1").arg(index));
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kit::rem(0.75), kit::rem(0.375), kit::rem(0.75), kit::rem(0.375));
  row->setSpacing(kit::rem(0.5));
  description_ = new kit::ElidedLabel(this);
  kit::set_pixel_font(description_, kit::rem(0.875));
  dot_ = new kit::ColorDot(kit::rem(0.5), this);
  dot_->set_fallback(&kit::Palette::no_task);
  task_ = new kit::ElidedLabel(this);
  kit::make_caption(task_);
  task_->setMaximumWidth(220);
  task_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  row->addWidget(description_, 1);
  row->addWidget(dot_, 0, Qt::AlignVCenter);
  row->addWidget(task_, 0);
}

void SuggestionRow::apply(const SuggestionModel& m) {
  // The first call always runs, even when m equals the default model_ already held, because
  // applied_ is still false.
  if (applied_ && m == model_) return;
  // applied_before is false only on the first call, which forces the highlighted property to be
  // set once even when it is false.
  const bool applied_before = std::exchange(applied_, true);
  set_text_if_changed(description_, m.description);
  bool has_task = !m.task_label.isEmpty();
  dot_->setVisible(has_task);
  dot_->set_color(m.dot);
  task_->setVisible(has_task);
  set_text_if_changed(task_, m.task_label);
  // Marked where the painted highlight is, for whoever looks for it by id.
  if (!applied_before || m.highlighted != model_.highlighted)
    setProperty("highlighted", m.highlighted);
  model_ = m;
  update();
}

void SuggestionRow::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor bg;
  // The highlight wins over hover. With neither, bg stays invalid and nothing is drawn, so the
  // panel's background shows through.
  if (model_.highlighted)
    bg = pal.hover;
  else if (underMouse())
    bg = kit::with_alpha(pal.hover, 0.5);
  if (bg.isValid()) {
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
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

}  // namespace tolva::today

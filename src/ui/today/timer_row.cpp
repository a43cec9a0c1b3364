/*
 * Lays out the timer area: the description input in its own box on top, then a row with the task
 * picker, the running time and the start/stop button. The constructor builds every widget once.
 * set_language_texts refreshes the texts that depend only on the language. render is called with
 * the elapsed seconds and the running state and updates the time and the button from them. A click
 * on the button is forwarded as start_stop_clicked.
 */
#include "ui/today/timer_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "clock/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/select.h"
#include "ui/kit/text_input.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"

namespace tolva::today {

TimerRow::TimerRow(QWidget* parent) : Edged(Edged::Bottom, parent) {
  setObjectName("timer-area");
  auto* timer = new QVBoxLayout(this);
  timer->setContentsMargins(kit::rem(1), kit::rem(1), kit::rem(1), kit::rem(1));
  timer->setSpacing(kit::rem(0.75));
  // The input gets its own box so that description_box() can hand the suggestions a widget to open
  // under.
  description_box_ = new QWidget(this);
  description_box_->setObjectName("description-box");
  auto* dbox = new QVBoxLayout(description_box_);
  dbox->setContentsMargins(0, 0, 0, 0);
  description_ = new kit::TextInput(description_box_);
  description_->setObjectName("description");
  dbox->addWidget(description_);
  timer->addWidget(description_box_);

  auto* timer_row = new QHBoxLayout();
  timer_row->setSpacing(kit::rem(0.75));
  task_picker_ = new_task_picker("common.no_task", this);
  auto* picker_box = new QWidget(this);
  picker_box->setObjectName("task-picker-box");
  picker_box->setMinimumWidth(0);
  auto* pbox = new QHBoxLayout(picker_box);
  pbox->setContentsMargins(0, 0, 0, 0);
  // When the picker has a select, it moves into picker_box. With the Ignored horizontal policy on
  // both, the picker can shrink below its content's width, so the running time and the button keep
  // their room when the row narrows.
  if (kit::SearchableSelect* select = choice_select(task_picker_)) {
    select->setParent(picker_box);
    select->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pbox->addWidget(select);
  }
  picker_box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  timer_row->addWidget(picker_box, 1);
  running_time_ = new kit::FigureLabel(QStringLiteral("0:00:00"), this);
  running_time_->setObjectName("running-time");
  running_time_->set_base_width(110);
  running_time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  kit::set_pixel_font(running_time_, kit::rem(1.25), QFont::DemiBold);
  kit::set_style_role(running_time_, kit::StyleRole::Muted);
  timer_row->addWidget(running_time_);
  start_stop_ =
      new kit::Button("icons/play.svg", tr_key("today.start"), kit::Variant::Primary, this);
  start_stop_->setObjectName("start-stop");
  connect(start_stop_, &QPushButton::clicked, this, &TimerRow::start_stop_clicked);
  timer_row->addWidget(start_stop_);
  timer->addLayout(timer_row);
}

void TimerRow::set_language_texts() {
  description_->setPlaceholderText(tr_key("today.describe"));
  description_->setAccessibleName(tr_key("today.describe"));
  // Its placeholders in the new language, and the name screen readers give it.
  if (kit::SearchableSelect* select = choice_select(task_picker_))
    select->setAccessibleName(tr_key("entry.task"));
  start_stop_->keep_room_for({tr_key("today.start"), tr_key("today.stop")});
}

void TimerRow::render(int64_t elapsed_seconds, bool running) {
  set_text_if_changed(running_time_, qs(format_elapsed(elapsed_seconds)));
  kit::set_style_role(running_time_, running ? kit::StyleRole::None : kit::StyleRole::Muted);
  start_stop_->set_label(tr_key(running ? "today.stop" : "today.start"));
  kit::Variant v = running ? kit::Variant::Danger : kit::Variant::Primary;
  // The label is set on every call, but the variant and icon change only when the state switches
  // between running and stopped, not on every tick.
  if (start_stop_->variant() != v) {
    start_stop_->set_variant(v);
    start_stop_->set_icon(running ? "icons/square.svg" : "icons/play.svg");
  }
}

}  // namespace tolva::today

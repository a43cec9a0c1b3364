/*
 * Builds the status bar once, then on each render compares the new texts and visibilities with
 * what is shown, so the caller can count real changes. The left side holds two alternatives: the
 * running row (dot, description, optional task, elapsed time) and the idle label. render leaves
 * exactly one of them visible. The right side shows today's worked time against the target. Every
 * update goes through set_text_if_changed or set_visible_if_changed, and their results are OR-ed
 * into the return value.
 */
#include "ui/shell/status_line.h"

#include <QHBoxLayout>
#include <QLabel>

#include "report/report.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"

namespace tolva {

namespace {

// Caps the description's width so that a long one is elided instead of widening the bar.
constexpr int kRunningLabelMaxWidth = 420;

}  // namespace

StatusLine::StatusLine(QWidget* parent) : kit::StatusBar(parent) {
  setObjectName("status-bar");

  running_row_ = new QWidget(this);
  running_row_->setObjectName("status-running");
  auto* row = new QHBoxLayout(running_row_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kit::rem(0.5));
  // The running entry's dot, in the color that marks its row on the Today page.
  running_dot_ = new kit::ColorDot(kit::rem(0.5), running_row_);
  running_dot_->setObjectName("running-dot");
  running_dot_->set_fallback(&kit::Palette::running);
  row->addWidget(running_dot_, 0, Qt::AlignVCenter);
  running_label_ = new kit::ElidedLabel(running_row_);
  running_label_->setObjectName("status-label");
  running_label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  running_label_->keep_ellipsis(true);
  running_label_->setMaximumWidth(kRunningLabelMaxWidth);
  // The status bar's text size; the style sheet reaches only its labels.
  QFont label_font = running_label_->font();
  label_font.setPixelSize(kit::rem(0.75));
  running_label_->setFont(label_font);
  row->addWidget(running_label_, 0, Qt::AlignVCenter);
  // A task label of any length is cut before it pushes the time away.
  auto* task_label = new kit::ElidedLabel(running_row_);
  task_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  task_label->keep_ellipsis(true);
  running_task_ = task_label;
  running_task_->setObjectName("status-task");
  kit::make_caption(running_task_);
  row->addWidget(running_task_, 0, Qt::AlignVCenter);
  // Tabular figures give every digit the same width, so the elapsed time does not shift as it
  // changes each second.
  running_elapsed_ = kit::tabular_figures(new kit::FigureLabel(QString(), running_row_));
  running_elapsed_->setObjectName("status-elapsed");
  running_elapsed_->setTextFormat(Qt::PlainText);
  row->addWidget(running_elapsed_, 0, Qt::AlignVCenter);
  left()->addWidget(running_row_);

  nothing_running_ = new QLabel(this);
  nothing_running_->setObjectName("status-idle");
  nothing_running_->setTextFormat(Qt::PlainText);
  kit::make_caption(nothing_running_);
  left()->addWidget(nothing_running_);

  today_total_ = new QLabel(this);
  today_total_->setObjectName("status-today");
  today_total_->setTextFormat(Qt::PlainText);
  kit::make_caption(today_total_);
  right()->addWidget(today_total_);
}

bool StatusLine::render(const Tracker& tracker, int64_t now) {
  bool changed = false;
  const std::optional<Entry>& running = tracker.running;
  if (running) {
    // An empty description shows the translated "status.untitled" text instead of a blank label.
    const QString label = running->description.empty() ? tr_key("status.untitled")
                                                       : kit::shown_text(running->description);
    changed |= set_text_if_changed(running_label_, label);
    const std::optional<std::string> task = tracker.task_label(running->task_id);
    // The task text is set only when the entry has a task label; otherwise the label keeps its old
    // text but is hidden by the next line.
    if (task) changed |= set_text_if_changed(running_task_, kit::shown_text(*task));
    changed |= set_visible_if_changed(running_task_, task.has_value());
    changed |=
        set_text_if_changed(running_elapsed_, qs(format_elapsed(entry_elapsed(*running, now))));
  } else {
    // The idle text is translated again on every render; only an actual difference counts as a
    // change.
    changed |= set_text_if_changed(nothing_running_, tr_key("status.nothing_running"));
  }
  // The visibilities are set after the texts, so after every render exactly one of the running row
  // and the idle label is visible.
  changed |= set_visible_if_changed(running_row_, running.has_value());
  changed |= set_visible_if_changed(nothing_running_, !running.has_value());

  // Today's total comes from the recent entries closed at now. For example, target_minutes 480
  // gives a target of 28800 s, shown against the formatted worked seconds.
  const int64_t worked =
      worked_seconds_in_day(tracker.closed_recent_entries(now), tracker.today, now, tracker.zone());
  // The value is widened to 64 bits before the multiplication by 60, so a large minute count
  // cannot overflow int.
  const int64_t target = int64_t{tracker.settings.target_minutes} * 60;
  const std::string worked_text = format_duration(worked);
  const std::string target_text = format_duration(target);
  changed |= set_text_if_changed(
      today_total_, tr_key("status.today", {{"worked", worked_text}, {"target", target_text}}));
  return changed;
}

}  // namespace tolva

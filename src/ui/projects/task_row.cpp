#include "ui/projects/task_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "clock/clock.h"
#include "i18n/i18n.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/color_picker.h"

namespace tolva::projects {

namespace {

// An icon-only control is named by its tooltip: Qt reads a tooltip only as
// the description.
void set_tip_and_name(QWidget* w, const QString& text) {
  set_tip_if_changed(w, text);
  if (w->accessibleName() != text) w->setAccessibleName(text);
}

}  // namespace

QString element_id(const char* name, int64_t id) {
  return QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(id);
}

RowTexts current_row_texts() {
  RowTexts t;
  t.archive = tr_key("projects.archive");
  t.restore = tr_key("projects.restore");
  t.remove = tr_key("common.delete");
  t.archived_task = tr_key("common.archived_task");
  t.new_project = tr_key("projects.new_project");
  t.add_task = tr_key("projects.add_task");
  t.without_task = tr_key("projects.without_task");
  t.color = tr_key("projects.colour");
  return t;
}

// --- DropWrap -------------------------------------------------------------

DropWrap::DropWrap(int inset, QWidget* parent) : QWidget(parent), inset_(inset) {
  box_ = new QHBoxLayout(this);
  box_->setContentsMargins(inset, 0, kit::rem(0.75), 0);
  box_->setSpacing(kit::rem(0.25));
  setFixedHeight(kRowHeight);
  setMinimumWidth(0);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void DropWrap::set_marked(bool on) {
  if (marked_ == on) return;
  marked_ = on;
  update();
}

void DropWrap::paintEvent(QPaintEvent*) {
  if (!marked_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kit::palette().accent);
  const QRectF line(inset_, 0, std::max(0, width() - inset_), 2);
  p.drawRoundedRect(line, 1, 1);
}

// --- NameLabel ------------------------------------------------------------

NameLabel::NameLabel(QWidget* parent) : kit::ElidedLabel(parent) {
  setContentsMargins(kTextInset, 2, kTextInset, 2);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
}

void NameLabel::paintEvent(QPaintEvent* e) {
  const QString shown = shown_text();
  if (hasFocus()) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor focus = kit::palette().accent;
    focus.setAlpha(170);
    p.setPen(QPen(focus, 1));
    p.setBrush(Qt::NoBrush);
    const int w = std::min(width(), fontMetrics().horizontalAdvance(shown) + 2 * kTextInset);
    const int h = std::min(height(), fontMetrics().height() + 2 * (1 + 5));
    p.drawRoundedRect(QRectF(0.5, (height() - h) / 2 + 0.5, w - 1, h - 1), 6, 6);
  }
  kit::ElidedLabel::paintEvent(e);
  // A cut name shows whole in its tooltip.
  const QString tip = shown == text() ? QString() : bounded_text();
  set_tip_if_changed(this, tip);
}

void NameLabel::mouseReleaseEvent(QMouseEvent* e) {
  kit::ElidedLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit activated();
}

void NameLabel::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F2:
      if (!e->isAutoRepeat()) emit activated();
      e->accept();
      return;
    default:
      kit::ElidedLabel::keyPressEvent(e);
  }
}

// --- TimeLabel ------------------------------------------------------------

TimeLabel::TimeLabel(QWidget* parent) : kit::FigureLabel(QString(), parent) {
  setFixedWidth(kTimeWidth);
  kit::set_style_role(this, kit::StyleRole::Muted);
  QFont f = font();
  f.setPixelSize(kit::rem(0.875));
  setFont(f);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TimeLabel::set_seconds(int64_t seconds) {
  // The text, not the number: the same seconds read otherwise in another language.
  const QString text = qs(format_duration(seconds));
  if (text != this->text()) setText(text);
}

// --- ListRow --------------------------------------------------------------

ListRow::ListRow(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kRowHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ListRow::sizeHint() const { return {kit::rem(20), kRowHeight}; }

void ListRow::paintEvent(QPaintEvent*) {
  if (!shaded_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor muted = kit::palette().hover;
  muted.setAlphaF(0.4f);
  p.setPen(Qt::NoPen);
  p.setBrush(muted);
  p.drawRoundedRect(QRectF(rect()), 6, 6);
}

QWidget* ListRow::add_actions(RowKind kind, int64_t id, const char* archive_name,
                              const char* delete_name) {
  auto* actions = new QWidget(this);
  actions->setFixedWidth(kActionWidth);
  auto* box = new QHBoxLayout(actions);
  box->setContentsMargins(0, 0, kit::rem(0.5), 0);
  box->setSpacing(kit::rem(0.25));
  box->addStretch(1);
  archive_ = kit::icon_button("icons/archive.svg", QString(), kit::IconColor::Foreground, actions);
  archive_->setObjectName(element_id(archive_name, id));
  delete_ = kit::icon_button("icons/trash.svg", QString(), kit::IconColor::Danger, actions);
  delete_->setObjectName(element_id(delete_name, id));
  box->addWidget(archive_);
  box->addWidget(delete_);
  connect(archive_, &QAbstractButton::clicked, this,
          [this, kind] { emit archive_requested(kind, row_.id, !row_.archived); });
  connect(delete_, &QAbstractButton::clicked, this,
          [this, kind] { emit delete_requested(kind, row_.id, qs(row_.name)); });
  return actions;
}

void ListRow::apply_actions(bool archived, const RowTexts& texts) {
  archive_->set_icon(archived ? "icons/archive-restore.svg" : "icons/archive.svg");
  set_tip_and_name(archive_, archived ? texts.restore : texts.archive);
  set_tip_and_name(delete_, texts.remove);
}

void ListRow::set_name_part(DropWrap* part, QWidget* shown) {
  name_part_ = part;
  name_shown_ = shown;
}

void ListRow::host_input(QWidget* input) {
  if (!name_part_) return;
  // In the place of what it hides, which stays in the row.
  name_part_->box()->insertWidget(name_part_->box()->indexOf(name_shown_), input, 1);
  input->show();
  // A focused widget that is hidden passes the focus down the window's chain
  // (to the next row, which scrolls into sight): hand it over first.
  if (name_shown_->hasFocus()) input->setFocus(Qt::OtherFocusReason);
  name_shown_->hide();
}

void ListRow::release_input(QWidget* input) {
  if (!name_part_) return;
  name_part_->box()->removeWidget(input);
  name_shown_->show();
}

void ListRow::unmark_unless_zone() {
  if (!row_.zone && name_part_) name_part_->set_marked(false);
}

ListRow::Control ListRow::control_of(const QWidget* w) const {
  if (!w) return Control::Other;
  if (w == archive_) return Control::Archive;
  if (w == delete_) return Control::Delete;
  if (w == name_focus()) return Control::Name;
  return Control::Other;
}

QWidget* ListRow::control(Control c) const {
  switch (c) {
    case Control::Archive:
      return archive_;
    case Control::Delete:
      return delete_;
    case Control::Name:
      return name_focus();
    case Control::Color:
    case Control::Other:
      break;
  }
  return nullptr;
}

// --- TaskRow --------------------------------------------------------------

TaskRow::TaskRow(int64_t task_id, QWidget* parent) : ListRow(parent) {
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);

  auto* wrap = new DropWrap(28, this);
  wrap->setObjectName(element_id("task-drop", task_id));
  grip_ = new Grip(wrap);
  grip_->setObjectName(element_id("grip", task_id));
  dot_ = new DotButton(wrap);
  dot_->setObjectName(element_id("dot", task_id));
  name_ = new NameLabel(wrap);
  name_->setObjectName(element_id("task-name", task_id));
  // The name's focus ring takes the room of the gap after the dot.
  wrap->box()->setSpacing(0);
  wrap->box()->addWidget(grip_);
  wrap->box()->addSpacing(kit::rem(0.25));
  wrap->box()->addWidget(dot_);
  wrap->box()->addWidget(name_, 1);
  box->addWidget(wrap, 1);
  set_name_part(wrap, name_);

  time_ = new TimeLabel(this);
  box->addWidget(time_);

  box->addWidget(add_actions(RowKind::Task, task_id, "archive-task", "delete-task"));

  connect(name_, &NameLabel::activated, this,
          [this] { emit naming_requested(NameTarget::task(row_.id)); });
  connect(dot_, &QAbstractButton::clicked, this,
          [this] { emit color_requested(row_.id, row_.color, dot_); });
  connect(grip_, &Grip::drag_requested, this,
          [this](const DraggedTask& task) { emit drag_requested(grip_, task); });
}

void TaskRow::apply(const Row& row, const RowTexts& texts) {
  if (applied_ && row == row_ && texts == texts_) return;
  const bool first = !applied_;
  applied_ = true;
  if (first || row.name != row_.name || row.archived != row_.archived ||
      texts.archived_task != texts_.archived_task) {
    name_->setText(row.archived ? tr_key("common.archived_task", {{"name", row.name}})
                                : qs(row.name));
  }
  row_ = row;
  texts_ = texts;
  grip_->set_draggable(row.draggable());
  grip_->set_task(DraggedTask{row.id, row.name});
  dot_->set_color(row.color);
  set_tip_and_name(dot_, texts.color);
  time_->set_seconds(row.seconds);
  archive_->setVisible(row.shows_archive());
  apply_actions(row.archived, texts);
  unmark_unless_zone();
}

ListRow::Control TaskRow::control_of(const QWidget* w) const {
  return w && w == dot_ ? Control::Color : ListRow::control_of(w);
}

QWidget* TaskRow::control(Control c) const {
  return c == Control::Color ? dot_ : ListRow::control(c);
}

}  // namespace tolva::projects

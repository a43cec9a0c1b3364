/*
 * Shared helpers and base behaviour of every Projects list row: translated texts, element ids,
 * layout pieces, the shaded background, the archive and delete column, and the slot where the
 * page's single name input stands in for the row's name. Subclasses build their widgets in the
 * constructor, calling add_actions and set_name_part there, then call apply_actions and
 * unmark_unless_zone from apply. The buttons' lambdas read row_ when clicked, so they report
 * whatever the last apply stored.
 */
#include "ui/projects/list_row.h"

#include <QHBoxLayout>
#include <QPainter>

#include "i18n/i18n.h"
#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::projects {

// For example, element_id("project-name", 42) yields "project-name-42".
QString element_id(const char* name, int64_t id) {
  return QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(id);
}

// The keys are looked up on every call, so a call after a language change returns the new texts;
// rows compare the result with texts_ to detect that change.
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

void set_tip_and_name(QWidget* w, const QString& text) {
  set_tip_if_changed(w, text);
  // Compared first, so an unchanged text leaves the widget untouched.
  if (w->accessibleName() != text) w->setAccessibleName(text);
}

void set_semibold(QWidget* w) {
  QFont f = w->font();
  f.setWeight(QFont::DemiBold);
  w->setFont(f);
}

QHBoxLayout* flat_row(QWidget* w) {
  auto* box = new QHBoxLayout(w);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  return box;
}

QWidget* empty_column(QWidget* parent) {
  auto* w = new QWidget(parent);
  w->setFixedWidth(kActionWidth);
  return w;
}

ListRow::ListRow(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kRowHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ListRow::sizeHint() const { return {kit::rem(20), kRowHeight}; }

void ListRow::paintEvent(QPaintEvent*) {
  // Only rows that called set_shaded paint: the hover colour at 40 % opacity fills the rect with 6
  // px rounded corners.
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

void ListRow::apply_actions(const RowTexts& texts) {
  archive_->set_icon(row_.archived ? "icons/archive-restore.svg" : "icons/archive.svg");
  set_tip_and_name(archive_, row_.archived ? texts.restore : texts.archive);
  set_tip_and_name(delete_, texts.remove);
  // Every row has its own: what the button acts on tells them apart.
  set_description_if_changed(archive_, qs(row_.subject));
  set_description_if_changed(delete_, qs(row_.subject));
}

void ListRow::set_name_part(DropWrap* part, QWidget* shown) {
  name_part_ = part;
  name_shown_ = shown;
}

void ListRow::host_input(QWidget* input) {
  // Rows that never called set_name_part have no slot, so the input goes nowhere.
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
  // The input leaves only this row's layout; the shown widget was never removed, so it reappears
  // in its old place.
  name_part_->box()->removeWidget(input);
  name_shown_->show();
}

void ListRow::unmark_unless_zone() {
  // A row that is still a drop zone keeps its mark as it is; only rows without a zone are cleared
  // here.
  if (!row_.zone && name_part_) name_part_->set_marked(false);
}

ListRow::Control ListRow::control_of(const QWidget* w) const {
  // Null and every widget other than this row's buttons and shown name map to Other; Color is
  // never returned here.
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

}  // namespace tolva::projects

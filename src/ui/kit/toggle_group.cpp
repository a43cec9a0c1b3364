#include "ui/kit/toggle_group.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/kit/access_event.h"
#include "ui/kit/arrow_keys.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/qt_glue.h"

namespace tolva::kit {

namespace {

// A toggle draws as a push button of the style sheet; its focus frame only
// when the keyboard brought the focus. A choice is checkable, so Qt and
// screen readers know its state, but only set_states changes that state: a
// click reports, the owner decides. A tab is selected, not checked.
class Toggle : public QPushButton {
 public:
  Toggle(ToggleGroup::Kind kind, QWidget* parent) : QPushButton(parent), kind_(kind) {
    track_keyboard_focus(this);
    setCheckable(kind != ToggleGroup::Kind::Tabs);
  }
  // As set_states last gave it.
  bool on() const { return property("selected").toBool(); }
  ToggleGroup::Kind kind() const { return kind_; }

 protected:
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    drop_pointer_focus(option, this);
    // The style sheet draws the state from the "selected" property; the
    // checked state stays out of the picture.
    option.state &= ~QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButton, option);
  }

 private:
  ToggleGroup::Kind kind_;
};

// A toggle as the group's kind says: a radio button, a check box or a tab.
class ToggleAccessible : public QAccessibleWidget {
 public:
  explicit ToggleAccessible(Toggle* t) : QAccessibleWidget(t, QAccessible::Button) {}

  QAccessible::Role role() const override {
    switch (toggle()->kind()) {
      case ToggleGroup::Kind::Many:
        return QAccessible::CheckBox;
      case ToggleGroup::Kind::Tabs:
        return QAccessible::PageTab;
      case ToggleGroup::Kind::One:
        break;
    }
    return QAccessible::RadioButton;
  }
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) s = without_mnemonics(toggle()->text());
    return s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const bool on = toggle()->on();
    if (tab()) {
      s.selectable = true;
      s.selected = on;
    } else {
      s.checkable = true;
      s.checked = on;
    }
    if (toggle()->isDown()) s.pressed = true;
    return s;
  }
  QStringList actionNames() const override {
    return QStringList(tab() ? pressAction() : toggleAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction() || action == toggleAction())
      toggle()->click();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  Toggle* toggle() const { return static_cast<Toggle*>(widget()); }
  bool tab() const { return toggle()->kind() == ToggleGroup::Kind::Tabs; }
};

// The group: a tab list, or the group of its radio buttons or check boxes.
class GroupAccessible : public QAccessibleWidget {
 public:
  explicit GroupAccessible(ToggleGroup* g) : QAccessibleWidget(g, QAccessible::Grouping) {}
  QAccessible::Role role() const override {
    return static_cast<ToggleGroup*>(widget())->kind() == ToggleGroup::Kind::Tabs
               ? QAccessible::PageTabList
               : QAccessible::Grouping;
  }
};

QAccessibleInterface* toggle_accessible(const QString&, QObject* object) {
  if (auto* group = qobject_cast<ToggleGroup*>(object)) return new GroupAccessible(group);
  if (auto* toggle = dynamic_cast<Toggle*>(object)) return new ToggleAccessible(toggle);
  return nullptr;
}

}  // namespace

ToggleGroup::ToggleGroup(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  // Before any toggle is made.
  install_access_factory(toggle_accessible);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addStretch(1);
}

void ToggleGroup::set_labels(const QStringList& labels) {
  auto* row = static_cast<QHBoxLayout*>(layout());
  while (static_cast<int>(buttons_.size()) > labels.size()) {
    QPushButton* b = buttons_.back();
    buttons_.pop_back();
    retire(b);
  }
  for (int i = static_cast<int>(buttons_.size()); i < labels.size(); ++i) {
    auto* b = new Toggle(kind_, this);
    b->setObjectName(QString::number(i));
    set_style_role(b, StyleRole::Toggle);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    row->insertWidget(i, b);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, i] {
      std::vector<bool> after = states_;
      after[i] = !after[i];
      emit clicked(after);
    });
    buttons_.push_back(b);
  }
  states_.resize(buttons_.size(), false);
  for (int i = 0; i < labels.size(); ++i)
    set_text_if_changed(buttons_[i], shown_as_typed(labels[i]));
  refresh_stops();
}

void ToggleGroup::set_states(const std::vector<bool>& states) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const bool on = i < states.size() && states[i];
    if (states_[i] == on) continue;
    states_[i] = on;
    QPushButton* b = buttons_[i];
    b->setProperty("selected", on);
    // Screen readers are told: Qt sends a checked button's change itself.
    if (b->isCheckable()) {
      b->setChecked(on);
    } else {
      QAccessibleEvent event(b, on ? QAccessible::Selection : QAccessible::SelectionRemove);
      send_access_event(&event);
    }
    repolish(b);
  }
  refresh_stops();
}

void ToggleGroup::refresh_stops() {
  if (!single_stop()) return;
  size_t stop = 0;
  while (stop < states_.size() && !states_[stop]) ++stop;
  if (stop == states_.size()) stop = 0;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Qt::FocusPolicy policy = i == stop ? Qt::StrongFocus : Qt::ClickFocus;
    if (buttons_[i]->focusPolicy() != policy) buttons_[i]->setFocusPolicy(policy);
  }
}

bool ToggleGroup::focusNextPrevChild(bool next) {
  if (!single_stop()) return QWidget::focusNextPrevChild(next);
  // Tab leaves the radio buttons from whichever has the focus (one the
  // arrows came to whose choice was refused, too): none is a stop on the way.
  for (QPushButton* b : buttons_) b->setFocusPolicy(Qt::ClickFocus);
  const bool moved = QWidget::focusNextPrevChild(next);
  refresh_stops();
  return moved;
}

bool ToggleGroup::eventFilter(QObject* watched, QEvent* event) {
  if (single_stop() && event->type() == QEvent::KeyPress) {
    const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
    if (at != buttons_.end()) {
      const int to = arrow_target(*static_cast<QKeyEvent*>(event), layoutDirection(),
                                  static_cast<int>(at - buttons_.begin()), count(), false);
      if (to >= 0) {
        if (count() > 1) step_to(to);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ToggleGroup::step_to(int index) {
  QPointer<QPushButton> to = buttons_[static_cast<size_t>(index)];
  // Chosen first, so the focus comes to it with its new state.
  if (!to->property("selected").toBool()) to->click();
  if (to) to->setFocus(Qt::OtherFocusReason);
}

std::vector<bool> ToggleGroup::states() const { return states_; }

QPushButton* ToggleGroup::toggle(int index) const {
  return index >= 0 && index < count() ? buttons_[index] : nullptr;
}

}  // namespace tolva::kit

#include "ui/kit/toggle_group.h"

#include <QHBoxLayout>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/kit/key_focus.h"
#include "ui/kit/qt_glue.h"

namespace tolva::kit {

namespace {

// A toggle draws as a push button of the style sheet; its focus frame only
// when the keyboard brought the focus.
class Toggle : public QPushButton {
 public:
  explicit Toggle(QWidget* parent) : QPushButton(parent) { track_keyboard_focus(this); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    drop_pointer_focus(option, this);
    painter.drawControl(QStyle::CE_PushButton, option);
  }
};

}  // namespace

ToggleGroup::ToggleGroup(QWidget* parent) : QWidget(parent) {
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
    auto* b = new Toggle(this);
    b->setObjectName(QString::number(i));
    set_style_role(b, StyleRole::Toggle);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    row->insertWidget(i, b);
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
}

void ToggleGroup::set_states(const std::vector<bool>& states) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const bool on = i < states.size() && states[i];
    if (states_[i] == on) continue;
    states_[i] = on;
    buttons_[i]->setProperty("selected", on);
    repolish(buttons_[i]);
  }
}

std::vector<bool> ToggleGroup::states() const { return states_; }

QPushButton* ToggleGroup::toggle(int index) const {
  return index >= 0 && index < count() ? buttons_[index] : nullptr;
}

}  // namespace tolva::kit

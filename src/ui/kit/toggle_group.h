#pragma once
// A row of toggles that reports clicks and shows the states it is given.
#include <vector>

#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace tolva::kit {

// A row of toggles (element id = the group's objectName, each toggle's
// objectName its index). A click does not change the toggles itself: it
// reports every toggle's state after the click (the clicked one inverted, the
// others as shown); the owner then calls set_states. A toggle draws its focus
// frame only for a focus the keyboard brought.
class ToggleGroup : public QWidget {
  Q_OBJECT
 public:
  explicit ToggleGroup(QWidget* parent = nullptr);
  // Replaces the toggles' texts (plain text); keeps the states of the first ones.
  void set_labels(const QStringList& labels);
  void set_states(const std::vector<bool>& states);
  std::vector<bool> states() const;
  QPushButton* toggle(int index) const;
  int count() const { return static_cast<int>(buttons_.size()); }

 signals:
  void clicked(const std::vector<bool>& states_after);

 private:
  std::vector<QPushButton*> buttons_;
  std::vector<bool> states_;
};

}  // namespace tolva::kit

#pragma once
// A row of toggles that reports clicks and shows the states it is given.
#include <cstdint>
#include <vector>

#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace tolva::kit {

// A row of toggles (element id = the group's objectName, each toggle's
// objectName its index). A click does not change the toggles itself: it
// reports every toggle's state after the click (the clicked one inverted, the
// others as shown); the owner then calls set_states, so what shows is what
// the owner keeps, also after a change it refused. A toggle draws its focus
// frame only for a focus the keyboard brought.
//
// Screen readers hear the toggles as the group's kind says, each toggle's
// state as set_states last gave it, and the change when it changes.
//
// The keyboard as on the desktop: check boxes and tabs are each a Tab stop;
// radio buttons are one together, entered at the chosen one (the first while
// none is), and the arrow keys move within them and choose, as a click does.
class ToggleGroup : public QWidget {
  Q_OBJECT
 public:
  enum class Kind : uint8_t {
    One,   // one of them is chosen: radio buttons, the one on checked
    Many,  // any number are chosen: check boxes, each one on checked
    Tabs,  // a tab list: the tab on selected
  };
  explicit ToggleGroup(QWidget* parent = nullptr) : ToggleGroup(Kind::One, parent) {}
  explicit ToggleGroup(Kind kind, QWidget* parent = nullptr);
  Kind kind() const { return kind_; }
  // Replaces the toggles' texts (plain text); keeps the states of the first ones.
  void set_labels(const QStringList& labels);
  void set_states(const std::vector<bool>& states);
  std::vector<bool> states() const;
  QPushButton* toggle(int index) const;
  int count() const { return static_cast<int>(buttons_.size()); }

 signals:
  void clicked(const std::vector<bool>& states_after);

 protected:
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One of them is chosen (radio buttons): a single Tab stop.
  bool single_stop() const { return kind_ == Kind::One; }
  // Only the chosen radio button (the first while none is) is a Tab stop.
  void refresh_stops();
  // An arrow key on a radio button: the one it moved to is clicked and
  // takes the focus.
  void step_to(int index);

  Kind kind_;
  std::vector<QPushButton*> buttons_;
  std::vector<bool> states_;
};

}  // namespace tolva::kit

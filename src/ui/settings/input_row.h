#pragma once
// An input of the typed settings with its label and unit. The inputs belong
// to the view; the cards that hold them (the daily target, the time between
// entries, the day bar) only place them and keep the texts around them
// current, never the inputs' own.
#include <QWidget>

#include "ui/kit/text_input.h"

class QLabel;

namespace tolva::settings {

// A box of a fixed width around an input.
QWidget* input_box(kit::TextInput* input, int width, QWidget* parent);

// A label at least 70 px wide, the input in a box 80 px wide, the unit.
class InputRow : public QWidget {
  Q_OBJECT
 public:
  InputRow(kit::TextInput* input, QWidget* parent = nullptr);
  // The label also names the input for screen readers.
  void render(const QString& label, const QString& unit);

 private:
  kit::TextInput* input_;
  QLabel* label_;
  QLabel* unit_;
};

}  // namespace tolva::settings

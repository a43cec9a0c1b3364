#include "ui/settings/settings_card.h"

namespace tolva::settings {

QLabel* label_line(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace tolva::settings

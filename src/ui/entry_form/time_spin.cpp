#include "ui/entry_form/time_spin.h"

#include "ui/kit/theme.h"

namespace tolva {

TimeSpin::TimeSpin(int min, int max, bool pad, QWidget* parent) : QSpinBox(parent), pad_(pad) {
  setRange(min, max);
  setWrapping(true);
  setAlignment(Qt::AlignCenter);
  setAccelerated(true);
  // Arrow keys and the wheel step the value; the styled frame has no room
  // for the platform's arrow buttons.
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setFixedWidth(kit::rem(3));
}

QString TimeSpin::textFromValue(int value) const {
  return pad_ ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

}  // namespace tolva

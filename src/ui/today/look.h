#pragma once
// Small drawing helpers the Today page's widgets share.
#include <cstdint>

#include <QColor>
#include <QLabel>

#include "ui/kit/qt_glue.h"

namespace tolva::today {

inline QColor rgb(uint32_t v) { return QColor::fromRgb(v & 0xFFFFFFu); }

// A plain-text caption. Marked while still unpolished, it is polished once,
// when shown, instead of once per mark.
inline void plain_caption(QLabel* label) {
  kit::set_style_role(label, kit::StyleRole::Caption);
  label->setTextFormat(Qt::PlainText);
}

}  // namespace tolva::today

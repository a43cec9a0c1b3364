#include "ui/kit/elided_label.h"

#include <algorithm>

#include <QPainter>

namespace tolva::kit {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::set_kept_width(int px) {
  if (kept_width_ == px) return;
  kept_width_ = px;
  updateGeometry();
}

void ElidedLabel::keep_ellipsis(bool on) {
  if (keeps_ellipsis_ == on) return;
  keeps_ellipsis_ = on;
  updateGeometry();
}

QString ElidedLabel::shown_text() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  const QFontMetrics fm = fontMetrics();
  return {std::min(fm.horizontalAdvance(text()) + m.left() + m.right() + 1, maximumWidth()),
          fm.height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  const QFontMetrics fm = fontMetrics();
  int kept = 0;
  if (keeps_ellipsis_) {
    kept = fm.horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 1;
  } else if (kept_width_ > 0) {
    kept = std::min(kept_width_, sizeHint().width());
  }
  return {std::min(kept, maximumWidth()), fm.height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_text());
}

}  // namespace tolva::kit

/*
 * Bounds a label's text to its first kShownChars characters and elides whatever still does not fit
 * the label's width. ElidedLabel caches that bounded text, keyed on the buffer behind text(), so
 * sizeHint, minimumSizeHint and painting share one computation. The label paints itself: one line,
 * elided at the right to its contents rect.
 */
#include "ui/kit/elided_label.h"

#include <algorithm>

#include <QPainter>

#include "ui/kit/qt_glue.h"
#include "util/text.h"

namespace tolva::kit {

QString shown_text(std::string_view utf8) { return qs(shown_prefix(utf8)); }

QString shown_text(const QString& text) {
  // Characters, not UTF-16 units: a pair of surrogates is one.
  qsizetype chars = 0;
  // Counts characters rather than UTF-16 units. Cutting happens when the character after the first
  // kShownChars begins. With kShownChars of 3, "abcd" reaches i = 3 with chars = 3 and becomes
  // "abc…", while "abc" stays whole.
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A low surrogate right after a high one is skipped, so the pair counts once and a cut never
    // falls between its two halves.
    if (text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) continue;
    if (chars++ == static_cast<qsizetype>(kShownChars)) return text.left(i) + QChar(0x2026);
  }
  return text;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // Nothing to select or follow: QLabel then never lays out the whole text
  // as a document for a click.
  setTextInteractionFlags(Qt::NoTextInteraction);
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

const QString& ElidedLabel::bounded_text() const {
  const QString t = text();
  // The QString that text() returns shares QLabel's stored buffer, so an unchanged text matches by
  // address and size without comparing characters.
  if (t.constData() != source_.constData() || t.size() != source_.size()) {
    source_ = t;
    bounded_ = kit::shown_text(t);
  }
  return bounded_;
}

QString ElidedLabel::shown_text() const {
  return fontMetrics().elidedText(bounded_text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  const QFontMetrics fm = fontMetrics();
  // Measures only the bounded text, so even a very long text asks for no more width than its first
  // kShownChars characters need.
  return {std::min(fm.horizontalAdvance(bounded_text()) + m.left() + m.right() + 1, maximumWidth()),
          fm.height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  const QFontMetrics fm = fontMetrics();
  int kept = 0;
  // keep_ellipsis takes precedence over a kept width. A kept width is capped by the text's own
  // width: keeping 80 px of a 50 px text gives 50.
  if (keeps_ellipsis_) {
    kept = fm.horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 1;
  } else if (kept_width_ > 0) {
    kept = std::min(kept_width_, sizeHint().width());
  }
  return {std::min(kept, maximumWidth()), fm.height() + m.top() + m.bottom()};
}

// Calls QWidget's handlers directly, bypassing QLabel's focus handling.
void ElidedLabel::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); }
void ElidedLabel::focusOutEvent(QFocusEvent* e) { QWidget::focusOutEvent(e); }

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Draws in the palette's foreground role, which the style sheet's label colour sets.
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_text());
}

}  // namespace tolva::kit

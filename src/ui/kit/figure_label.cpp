/*
 * Draws a one-line label whose digits each advance by the widest digit's width. The text is
 * measured and painted as runs of other characters at their own advance, each run followed by one
 * digit centred in that cell. text_width feeds sizeHint, shown_text and paintEvent, so layout and
 * drawing agree. When tabular figures are off, or the text outgrows its area, painting falls back
 * to ordinary elided text.
 */
#include "ui/kit/figure_label.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QStyle>

namespace tolva::kit {

namespace {

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The cell is the largest advance among '0' to '9' in this font; every digit is given exactly this
// width.
qreal digit_cell(const QFontMetricsF& fm) {
  qreal cell = 0;
  for (char d = '0'; d <= '9'; ++d) cell = std::max(cell, fm.horizontalAdvance(QLatin1Char(d)));
  return cell;
}

}  // namespace

FigureLabel::FigureLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
}

void FigureLabel::set_tabular(bool on) {
  if (tabular_ == on) return;
  tabular_ = on;
  updateGeometry();
  update();
}

void FigureLabel::set_color(std::optional<QColor> color) {
  if (color == color_) return;
  color_ = color;
  update();
}

qreal FigureLabel::text_width(const QString& text) const {
  QFontMetricsF fm(font());
  if (!tabular_) return fm.horizontalAdvance(text);
  const qreal cell = digit_cell(fm);
  qreal width = 0;
  qsizetype run_start = 0;
  // The loop runs to text.size() inclusive so the trailing run of non-digits is measured too. For
  // "12:05" the width is four cells plus the advance of ":".
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_digit(text[i])) {
      if (i > run_start) width += fm.horizontalAdvance(text.mid(run_start, i - run_start));
      if (i < text.size()) width += cell;
      run_start = i + 1;
    }
  }
  return width;
}

void FigureLabel::set_base_width(int width) {
  base_width_ = width;
  // A fixed horizontal policy keeps layouts from stretching or shrinking the label; sizeHint still
  // grows past base_width_ for a longer text.
  setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
  updateGeometry();
}

QSize FigureLabel::sizeHint() const {
  QFontMetricsF fm(font());
  const QMargins m = contentsMargins();
  // margin() counts on both sides, on top of the contents margins. Rounding up keeps a fractional
  // text width from being clipped by a pixel.
  const int w =
      static_cast<int>(std::ceil(text_width(text()))) + m.left() + m.right() + 2 * margin();
  const int h = static_cast<int>(std::ceil(fm.height())) + m.top() + m.bottom() + 2 * margin();
  return {std::max(w, base_width_), h};
}

QRectF FigureLabel::text_area() const {
  return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

QString FigureLabel::shown_text() const {
  const QRectF area = text_area();
  // A text up to half a pixel wider than the area is still drawn whole instead of elided.
  if (text_width(text()) <= area.width() + 0.5) return text();
  // elidedText measures with the font's own digit advances, not the tabular cells.
  return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, area.width());
}

// Layouts can never squeeze the label below its full text or its base width.
QSize FigureLabel::minimumSizeHint() const { return sizeHint(); }

void FigureLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(color_ ? *color_ : palette().color(foregroundRole()));
  const QRectF area = text_area();
  const QString t = text();
  QFontMetricsF fm(font());
  const qreal width = text_width(t);
  qreal x = area.left();
  // visualAlignment turns leading and trailing alignment into left and right for right-to-left
  // layouts.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  if (align & Qt::AlignRight)
    x = area.right() - width;
  else if (align & Qt::AlignHCenter)
    x = area.left() + (area.width() - width) / 2;
  // Vertically: the bottom or top edge when asked for, otherwise the font's height is centred in
  // the area.
  qreal top = area.top();
  if (align & Qt::AlignBottom)
    top = area.bottom() - fm.height();
  else if (!(align & Qt::AlignTop))
    top = area.top() + (area.height() - fm.height()) / 2;
  const qreal baseline = top + fm.ascent();
  if (!tabular_ || width > area.width() + 0.5) {
    // Too narrow for the full text: draw it elided the ordinary way.
    painter.drawText(QPointF(width > area.width() ? area.left() : x, baseline), shown_text());
    return;
  }
  const qreal cell = digit_cell(fm);
  qsizetype run_start = 0;
  for (qsizetype i = 0; i <= t.size(); ++i) {
    if (i == t.size() || is_digit(t[i])) {
      if (i > run_start) {
        const QString run = t.mid(run_start, i - run_start);
        painter.drawText(QPointF(x, baseline), run);
        x += fm.horizontalAdvance(run);
      }
      if (i < t.size()) {
        const qreal adv = fm.horizontalAdvance(t[i]);
        // Centres the glyph in its cell: with a cell of 8 and a '1' 6 wide, it is drawn 1 px in.
        painter.drawText(QPointF(x + (cell - adv) / 2, baseline), QString(t[i]));
        x += cell;
      }
      run_start = i + 1;
    }
  }
}

// Returns the label so construction and enabling fit in one expression.
FigureLabel* tabular_figures(FigureLabel* label) {
  label->set_tabular(true);
  return label;
}

}  // namespace tolva::kit

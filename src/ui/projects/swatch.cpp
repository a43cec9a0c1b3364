/*
 * Draws one colour of the picker as a checkable round button with a child ColorDot centred in it;
 * paintEvent adds only the hover fill, the ring for the current colour and the keyboard focus ring
 * around it. Its helpers format a colour as a hex code and name it from the palette.
 */
#include "ui/projects/swatch.h"

#include <algorithm>

#include <QPainter>

#include "i18n/i18n.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/projects_model.h"

namespace tolva::projects {

namespace {

constexpr int kSwatchDisc = kit::rem(1);

}  // namespace

// Pads to six lowercase hex digits: 0xff gives "#0000ff".
QString color_code(uint32_t c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')); }

QString color_name(uint32_t c) {
  const char* key = swatch_name_key(c);
  // Colours without a palette name key are read out as their code.
  return key ? tr_key(key) : color_code(c);
}

void paint_round_focus_ring(QPainter& p, const QRectF& r) {
  // A radius of half the shorter side makes a 24×24 rect a full circle.
  kit::paint_focus_ring(p, r, std::min(r.width(), r.height()) / 2);
}

Swatch::Swatch(uint32_t c, bool current, QWidget* parent)
    : QAbstractButton(parent), color_(c), current_(current) {
  // The object name uses the decimal value: 0xff gives "swatch-255".
  setObjectName(QStringLiteral("swatch-%1").arg(c));
  setFixedSize(kSize, kSize);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  kit::track_keyboard_focus(this);
  setCheckable(true);
  setChecked(current);
  setToolTip(color_code(c));
  setAccessibleName(color_name(c));
  auto* disc = new kit::ColorDot(kSwatchDisc, this);
  disc->move((kSize - kSwatchDisc) / 2, (kSize - kSwatchDisc) / 2);
  disc->set_color(c);
}

QSize Swatch::sizeHint() const { return {kSize, kSize}; }

void Swatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(rect());
  const kit::Palette& pal = kit::palette();
  if (underMouse() && !current_) {
    p.setPen(Qt::NoPen);
    p.setBrush(pal.hover);
    p.drawEllipse(r);
  }
  // The ring appears only for focus that came from the keyboard, not from a click.
  const bool focus = hasFocus() && kit::keyboard_focus(this);
  if (current_) {
    // With the focus too, the mark moves inwards and the focus ring takes the edge.
    p.setPen(QPen(pal.foreground, focus ? 1.5 : 2));
    p.setBrush(Qt::NoBrush);
    // The inset keeps the stroke inside the bounds; with focus it moves 3 px in, leaving the edge
    // to the focus ring.
    p.drawEllipse(focus ? r.adjusted(3, 3, -3, -3) : r.adjusted(1, 1, -1, -1));
  }
  if (focus) paint_round_focus_ring(p, r);
}

}  // namespace tolva::projects

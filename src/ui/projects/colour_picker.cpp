/*
 * Draws a task's colour control: a round button carrying a colour dot, the palette swatches, and a
 * popover that lays them out in a grid. Both button kinds paint only their backdrop and rings; the
 * colour itself is a ColorDot child centred in them. ColourPicker makes one swatch per palette
 * entry and places them in rows of a fixed width. On a click it emits picked, then closes,
 * deleting itself once closed.
 */
#include "ui/projects/colour_picker.h"

#include <QPainter>
#include <QPointer>

#include "store/rows.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/theme.h"

namespace tolva::projects {

namespace {

constexpr int kDot = 12;                // 0.75 rem
constexpr int kDotButton = 20;          // room for the focus ring around the dot
constexpr int kSwatch = kit::rem(1.5);  // 24
constexpr int kSwatchDisc = kit::rem(1);
constexpr int kSwatchGap = kit::rem(0.25);
constexpr int kPickerWidth = 140;

void paint_focus_ring(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kit::palette().accent, 1.5));
  p.setBrush(Qt::NoBrush);
  // Insetting by half the 1.5 px pen keeps the stroke inside the rect.
  p.drawEllipse(r.adjusted(0.75, 0.75, -0.75, -0.75));
}

// Swatches keep their order when the block is narrower than a row of all.
class SwatchGrid : public QWidget {
 public:
  explicit SwatchGrid(QWidget* parent) : QWidget(parent) {}
  void place() {
    // Adding one gap to the width allows for the last swatch needing none. For example, 24 px
    // swatches and 4 px gaps give (140 + 4) / 28 = 5 per row; the result is never below 1.
    const int per_row = std::max(1, (kPickerWidth + kSwatchGap) / (kSwatch + kSwatchGap));
    int i = 0;
    for (QObject* o : children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) continue;
      w->setGeometry((i % per_row) * (kSwatch + kSwatchGap), (i / per_row) * (kSwatch + kSwatchGap),
                     kSwatch, kSwatch);
      ++i;
    }
    const int rows = (i + per_row - 1) / per_row;
    // For example, 22 swatches in rows of 5 take 5 rows, 5 * 28 - 4 = 136 px high; no swatches
    // give 0.
    setFixedSize(kPickerWidth, std::max(0, rows * (kSwatch + kSwatchGap) - kSwatchGap));
  }
};

}  // namespace

// --- DotButton ------------------------------------------------------------

DotButton::DotButton(QWidget* parent) : QAbstractButton(parent) {
  setFixedSize(kDotButton, kDotButton);
  dot_ = new kit::ColorDot(kDot, this);
  // Centres the 12 px dot in the 20 px button, 4 px in from each side.
  dot_->move((kDotButton - kDot) / 2, (kDotButton - kDot) / 2);
  dot_->set_color(color_);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize DotButton::sizeHint() const { return {kDotButton, kDotButton}; }

void DotButton::set_color(uint32_t c) {
  color_ = c;
  dot_->set_color(c);
}

void DotButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(rect());
  if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(kit::palette().hover);
    p.drawEllipse(r);
  }
  if (hasFocus()) paint_focus_ring(p, r);
}

// --- Swatch ---------------------------------------------------------------

Swatch::Swatch(uint32_t c, bool current, QWidget* parent)
    : QAbstractButton(parent), color_(c), current_(current) {
  setObjectName(QStringLiteral("swatch-%1").arg(c));
  setFixedSize(kSwatch, kSwatch);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Six zero-padded hex digits, e.g. colour 0xff shows as #0000ff.
  setToolTip(QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')));
  auto* disc = new kit::ColorDot(kSwatchDisc, this);
  disc->move((kSwatch - kSwatchDisc) / 2, (kSwatch - kSwatchDisc) / 2);
  disc->set_color(c);
}

QSize Swatch::sizeHint() const { return {kSwatch, kSwatch}; }

void Swatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(rect());
  const kit::Palette& pal = kit::palette();
  // The current swatch gets its ring instead of a hover fill.
  if (underMouse() && !current_) {
    p.setPen(Qt::NoPen);
    p.setBrush(pal.hover);
    p.drawEllipse(r);
  }
  if (current_) {
    p.setPen(QPen(pal.foreground, 2));
    p.setBrush(Qt::NoBrush);
    // A 1 px inset keeps the 2 px stroke inside the widget.
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
  } else if (hasFocus()) {
    paint_focus_ring(p, r);
  }
}

// --- ColourPicker ---------------------------------------------------------

ColourPicker::ColourPicker(QWidget* anchor, int64_t task_id, uint32_t current)
    : kit::Popover(anchor), task_id_(task_id) {
  setObjectName(QStringLiteral("colour-%1").arg(task_id));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new SwatchGrid(this);
  Swatch* focus = nullptr;
  for (uint32_t c : task_palette) {
    auto* s = new Swatch(c, c == current, grid);
    if (c == current || !focus) focus = s;
    connect(s, &QAbstractButton::clicked, this, [this, c] {
      // A slot on picked may delete the popover, so close() runs only if it survives.
      QPointer<ColourPicker> self(this);
      emit picked(task_id_, c);
      if (self) close();
    });
  }
  grid->place();
  set_content(grid);
  // Focusing the popover passes focus on to this swatch.
  if (focus) setFocusProxy(focus);
}

}  // namespace tolva::projects

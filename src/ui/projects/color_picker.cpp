/*
 * Builds a popover of palette swatches for one task, laid out in a fixed-column grid, and drives
 * it from the keyboard. The constructor makes one swatch per palette entry, filters each swatch's
 * events and gives focus to the current colour's swatch, else the first. Arrow, Home and End
 * presses on a swatch become a GridStep, and grid_step gives the index to focus; Enter clicks. A
 * click emits picked with the task id and colour, then closes the popover, which deletes itself.
 */
#include "ui/projects/color_picker.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPointer>

#include "i18n/i18n.h"
#include "model/task_palette.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/projects_model.h"
#include "ui/projects/swatch.h"

namespace tolva::projects {

namespace {

constexpr int kSwatch = Swatch::kSize;
constexpr int kSwatchGap = kit::rem(0.25);
constexpr int kPickerWidth = 140;

// Counts the swatches that fit in the width, with no gap needed after the last one. It is never
// below 1, so place() never divides by zero.
constexpr int kColumns = std::max(1, (kPickerWidth + kSwatchGap) / (kSwatch + kSwatchGap));

// Swatches keep their order when the block is narrower than a row of all.
class SwatchGrid : public QWidget {
 public:
  explicit SwatchGrid(QWidget* parent) : QWidget(parent) {}
  void place() {
    const int per_row = kColumns;
    int i = 0;
    // children() is in creation order, so the grid keeps palette order; non-widget children are
    // skipped and take no cell.
    for (QObject* o : children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) continue;
      w->setGeometry((i % per_row) * (kSwatch + kSwatchGap), (i / per_row) * (kSwatch + kSwatchGap),
                     kSwatch, kSwatch);
      ++i;
    }
    const int rows = (i + per_row - 1) / per_row;
    // The height drops the last row's trailing gap; with no swatches it is 0.
    setFixedSize(kPickerWidth, std::max(0, rows * (kSwatch + kSwatchGap) - kSwatchGap));
  }
};

}  // namespace

ColorPicker::ColorPicker(QWidget* anchor, int64_t task_id, uint32_t current)
    : kit::Popover(anchor), task_id_(task_id) {
  setObjectName(QStringLiteral("colour-%1").arg(task_id));
  setAccessibleName(tr_key("projects.colour"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new SwatchGrid(this);
  Swatch* focus = nullptr;
  for (uint32_t c : task_palette) {
    auto* s = new Swatch(c, c == current, grid);
    swatches_.push_back(s);
    s->installEventFilter(this);
    // The first swatch is kept until the current colour is met.
    if (c == current || !focus) focus = s;
    connect(s, &QAbstractButton::clicked, this, [this, c] {
      // A slot on picked may delete the picker, so close() runs only if it still exists.
      QPointer<ColorPicker> self(this);
      emit picked(task_id_, c);
      if (self) close();
    });
  }
  grid->place();
  set_content(grid);
  if (focus) {
    setFocusProxy(focus);
    // The popup's focus widget is what gets the focus when it opens.
    focus->setFocus(Qt::PopupFocusReason);
  }
}

int ColorPicker::columns() { return kColumns; }

bool ColorPicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return kit::Popover::eventFilter(watched, event);
  auto at = std::find(swatches_.begin(), swatches_.end(), watched);
  if (at == swatches_.end()) return kit::Popover::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // With any modifier other than keypad, the key passes on unhandled.
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  GridStep step = GridStep::First;
  switch (key->key()) {
    case Qt::Key_Left:
      step = GridStep::Left;
      break;
    case Qt::Key_Right:
      step = GridStep::Right;
      break;
    case Qt::Key_Up:
      step = GridStep::Up;
      break;
    case Qt::Key_Down:
      step = GridStep::Down;
      break;
    case Qt::Key_Home:
      step = GridStep::First;
      break;
    case Qt::Key_End:
      step = GridStep::Last;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A held key picks once.
      if (!key->isAutoRepeat()) (*at)->click();
      return true;
    default:
      return false;
  }
  const int from = static_cast<int>(at - swatches_.begin());
  const int to = grid_step(from, static_cast<int>(swatches_.size()), kColumns, step);
  swatches_[static_cast<size_t>(to)]->setFocus(Qt::TabFocusReason);
  return true;
}

}  // namespace tolva::projects

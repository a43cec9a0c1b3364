#include "ui/shell/update_notes.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include "i18n/i18n.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"

namespace tolva {

namespace {

// Room for the focus ring around the text, while the notes scroll.
constexpr int kRingRoom = 2;

}  // namespace

UpdateNotes::UpdateNotes(const QString& notes, QWidget* parent) : QScrollArea(parent) {
  setObjectName("update-notes-area");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
  kit::track_keyboard_focus(this);
  label_ = kit::caption(QString());
  label_->setObjectName("update-notes");
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label_->setAutoFillBackground(false);
  // A word wider than the dialog breaks inside itself.
  kit::set_breakable_text(label_, notes);
  setWidget(label_);
  setAccessibleName(tr_key("update.notes"));
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { follow_scrolling(); });
}

int UpdateNotes::bound() const { return kit::rem(18); }

int UpdateNotes::ring_room(int width) const {
  return label_->heightForWidth(width) > bound() ? kRingRoom : 0;
}

int UpdateNotes::heightForWidth(int width) const {
  const int room = ring_room(width);
  const int inner = std::max(1, width - 2 * room);
  return std::min(label_->heightForWidth(inner), bound()) + 2 * room;
}

QSize UpdateNotes::sizeHint() const {
  const int width = label_->sizeHint().width();
  return {width, heightForWidth(width)};
}

QSize UpdateNotes::minimumSizeHint() const { return {kit::rem(4), kit::rem(2)}; }

bool UpdateNotes::scrolls() const { return verticalScrollBar()->maximum() > 0; }

void UpdateNotes::follow_scrolling() {
  // The ring's room only while it can show: where the notes fit, they line
  // up with the text above them. More room only makes them taller, so this
  // settles at once.
  const int room = ring_room(width());
  if (viewportMargins().left() != room) setViewportMargins(room, room, room, room);
  const Qt::FocusPolicy policy = scrolls() ? Qt::StrongFocus : Qt::NoFocus;
  if (focusPolicy() != policy) setFocusPolicy(policy);
}

void UpdateNotes::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  follow_scrolling();
}

bool UpdateNotes::event(QEvent* event) {
  const bool handled = QScrollArea::event(event);
  if (event->type() == QEvent::Paint && hasFocus() && kit::keyboard_focus(this)) {
    QPainter p(this);
    kit::paint_focus_ring(p, QRectF(rect()), 6);
  }
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  return handled;
}

}  // namespace tolva

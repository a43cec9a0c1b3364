/*
 * Builds one toast, an 18 px icon, the message label and a close button, with the icon and the
 * label's first line centred on the button's height. When a path is given, the label shows the
 * message with that path swapped for a wrappable form, and fit_path redoes the swap whenever the
 * label's width or font changes. The timer and the close button both end in expired(this). The
 * toast does not remove or delete itself, which leaves that to whoever listens.
 */
#include "ui/kit/toast.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/kit/announce.h"
#include "ui/kit/button.h"
#include "ui/kit/icons.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

Toast::Toast(ToastKind kind, const QString& message, int duration_ms, QWidget* parent,
             const QString& path)
    : QFrame(parent), kind_(kind), message_(message), path_(path) {
  make_announced(this);
  setAccessibleName(message);
  setObjectName("toast");
  set_style_role(this, StyleRole::Toast);
  setProperty("kind", kind == ToastKind::Error ? "error" : "success");
  setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(10);
  auto* icon = new QLabel(this);
  const char* icon_path =
      kind == ToastKind::Error ? "icons/circle-x.svg" : "icons/circle-check.svg";
  const IconColor role = kind == ToastKind::Error ? IconColor::Danger : IconColor::Success;
  icon->setPixmap(kit::icon(icon_path, role).pixmap(QSize(18, 18), devicePixelRatioF()));
  icon->setFixedSize(18, 18);
  QString shown = message;
  // The label has no width yet, so this first swap uses wrappable_path without one; fit_path below
  // redoes it once the row is laid out.
  if (!path.isEmpty()) shown.replace(path, wrappable_path(path));
  auto* text = text_ = new QLabel(shown, this);
  text->setObjectName("toast-text");
  text->setTextFormat(Qt::PlainText);
  // The shown text differs only when the path was swapped, and then screen readers still hear the
  // plain message.
  if (shown != message) text->setAccessibleName(message);
  text->setWordWrap(true);
  // One width for every toast, so a stack lines up and short messages stay on one line.
  setFixedWidth(rem(22));
  auto* close =
      icon_button("icons/x.svg", kit_text("Dialog.close", "Close"), IconColor::Muted, this);
  close->setObjectName("toast-close");
  close->set_size(ButtonSize::Small);
  // Icon and first line of text centred on the close button, longer texts
  // growing downwards.
  close->ensurePolished();
  text->ensurePolished();
  const int line = close->sizeHint().height();
  icon->setContentsMargins(0, 0, 0, 0);
  auto* icon_box = new QWidget(this);
  auto* icon_column = new QVBoxLayout(icon_box);
  // With a 28 px close button the icon gets (28 - 18) / 2 = 5 px on top; std::max keeps the margin
  // at zero when the button is shorter than the icon.
  icon_column->setContentsMargins(0, std::max(0, (line - 18) / 2), 0, 0);
  icon_column->addWidget(icon);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->setContentsMargins(0, std::max(0, (line - text->fontMetrics().height()) / 2), 0, 0);
  row->addWidget(icon_box, 0, Qt::AlignTop);
  row->addWidget(text, 1);
  row->addWidget(close, 0, Qt::AlignTop);
  // Where a name in the path breaks depends on the text's width: known once
  // laid out, before the stack places the toast by its height.
  row->activate();
  fit_path();
  text->installEventFilter(this);
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(duration_ms);
  // Timing out and closing send the same signal, so the owner handles both in one place.
  connect(timer_, &QTimer::timeout, this, [this] { emit expired(this); });
  connect(close, &QPushButton::clicked, this, [this] { emit expired(this); });
  timer_->start();
}

void Toast::fit_path() {
  if (path_.isEmpty()) return;
  QString shown = message_;
  // Rebuilt from message_ each time rather than from the shown text, so breaks from an earlier
  // width never pile up.
  shown.replace(path_, wrappable_path(path_, text_->fontMetrics(), text_->contentsRect().width()));
  // Setting the text only on a change keeps a resize that leaves the breaks as they were from
  // starting another layout round.
  if (shown != text_->text()) text_->setText(shown);
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
  // Resize changes the width the path must fit, and FontChange changes the metrics it is measured
  // with.
  if (watched == text_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
    fit_path();
  return QFrame::eventFilter(watched, event);
}

}  // namespace tolva::kit

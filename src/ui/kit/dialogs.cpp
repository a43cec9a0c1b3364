/*
 * Holds the kit's window-level UI: the Dialog, transient Toast notices, the ToastStack that pins
 * them to a window's bottom-right corner, and the WindowRoot a window owns to reach both.
 * WindowRoot::of climbs from any widget through parent windows to the first root; open_dialog
 * parents each dialog on the topmost visible one, makes it window-modal and self-deleting, and
 * tracks it until it finishes. A toast emits expired on its timer or its close button, and the
 * stack then retires it and moves or hides itself.
 */
#include "ui/kit/dialogs.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/kit/button.h"
#include "ui/kit/icons.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"
#include "ui/kit/tooltip_text.h"

namespace tolva::kit {

namespace {

// The text with each run between two break opportunities that is wider than
// `width` elided in its middle, so that word wrap can fit every line.
QString elide_long_runs(const QString& text, const QFontMetrics& fm, int width) {
  if (text.isEmpty() || fm.horizontalAdvance(text) <= width) return text;
  QString out;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype from = 0;
  while (from < text.size()) {
    qsizetype to = breaks.toNextBoundary();
    // A boundary of -1 past the last one, or one beyond the text, is clamped to the end so the
    // last run is still handled.
    if (to < 0 || to > text.size()) to = text.size();
    if (to <= from) {
      out += text.mid(from);
      break;
    }
    // The run without the white space it ends in, which wrapping drops.
    qsizetype end = to;
    while (end > from && text[end - 1].isSpace()) --end;
    const QString run = text.mid(from, end - from);
    // Elision applies to the run without its trailing spaces, which are put back unchanged after
    // it.
    out += fm.horizontalAdvance(run) > width ? fm.elidedText(run, Qt::ElideMiddle, width) : run;
    out += text.mid(end, to - end);
    from = to;
  }
  return out;
}

void fit_text(QLabel* label, const QString& text, int width) {
  label->ensurePolished();
  const QString shown = elide_long_runs(text, label->fontMetrics(), width);
  // A changed string is how a cut is noticed; an uncut text clears any tooltip or accessible name
  // an earlier cut set.
  const bool cut = shown != text;
  set_text_if_changed(label, shown);
  label->setToolTip(cut ? plain_tooltip(text) : QString());
  label->setAccessibleName(cut ? text : QString());
}

}  // namespace

// --- Dialog ------------------------------------------------------------------

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("dialog");
  setModal(false);
  setMinimumWidth(400);
  setMaximumWidth(kMaxWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(rem(1.5), rem(1.25), rem(1.5), rem(1.25));
  outer->setSpacing(rem(1));

  body_ = new QVBoxLayout();
  body_->setSpacing(rem(0.5));
  title_ = new QLabel(this);
  title_->setObjectName("dialog-title");
  set_style_role(title_, StyleRole::DialogTitle);
  title_->setTextFormat(Qt::PlainText);
  title_->setWordWrap(true);
  description_ = new QLabel(this);
  description_->setObjectName("dialog-description");
  set_style_role(description_, StyleRole::DialogDescription);
  description_->setTextFormat(Qt::PlainText);
  description_->setWordWrap(true);
  description_->hide();
  body_->addWidget(title_);
  body_->addWidget(description_);
  outer->addLayout(body_);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(rem(0.5));
  buttons->addStretch(1);
  cancel_ = new Button(kit_text("Dialog.cancel", "Cancel"), this);
  cancel_->setObjectName("dialog-cancel");
  cancel_->set_variant(Variant::Outline);
  ok_ = new Button(kit_text("Dialog.ok", "OK"), this);
  ok_->setObjectName("dialog-ok");
  ok_->set_variant(Variant::Primary);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  outer->addLayout(buttons);

  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &Dialog::press_ok);
  // QDialog emits rejected for Cancel, Escape and reject() alike, so on_cancel_ covers each of
  // them.
  connect(this, &QDialog::rejected, this, [this] {
    if (on_cancel_) on_cancel_();
  });
}

void Dialog::set_title(const QString& title) {
  title_text_ = title;
  setWindowTitle(title);
  fit_texts();
}

void Dialog::set_description(const QString& text) {
  description_text_ = text;
  description_->setVisible(!text.isEmpty());
  fit_texts();
}

void Dialog::fit_texts() {
  // The labels get the dialog's width less its margins, at most; a caller
  // may have made the dialog narrower than the kit's bound.
  const QMargins margins = layout()->contentsMargins();
  const int width = std::min(maximumWidth(), kMaxWidth) - margins.left() - margins.right();
  fit_text(title_, title_text_, width);
  fit_text(description_, description_text_, width);
}

void Dialog::setVisible(bool visible) {
  // Styled by now: the texts are measured in the fonts they are drawn in.
  if (visible) {
    ensurePolished();
    fit_texts();
  }
  QDialog::setVisible(visible);
}

void Dialog::set_content(QWidget* content) {
  if (content_ == content) return;
  if (content_) {
    body_->removeWidget(content_);
    retire(content_);
  }
  content_ = content;
  if (content_) {
    content_->setParent(this);
    body_->addSpacing(rem(0.25));
    body_->addWidget(content_);
  }
}

void Dialog::set_ok_text(const QString& text) { ok_->set_label(text); }
void Dialog::set_ok_variant(Variant variant) { ok_->set_variant(variant); }
void Dialog::set_cancel_text(const QString& text) { cancel_->set_label(text); }
void Dialog::set_show_cancel(bool show) { cancel_->setVisible(show); }

void Dialog::press_ok() {
  bool close = true;
  if (on_ok_) close = on_ok_();
  if (close && isVisible()) accept();
}

// --- Toasts ------------------------------------------------------------------

Toast::Toast(ToastKind kind, const QString& message, int duration_ms, QWidget* parent)
    : QFrame(parent), kind_(kind) {
  setObjectName("toast");
  set_style_role(this, StyleRole::Toast);
  // The kind property lets the style sheet colour error and success toasts apart.
  setProperty("kind", kind == ToastKind::Error ? "error" : "success");
  setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(10);
  auto* icon = new QLabel(this);
  const char* path = kind == ToastKind::Error ? "icons/circle-x.svg" : "icons/circle-check.svg";
  const IconColor role = kind == ToastKind::Error ? IconColor::Danger : IconColor::Success;
  icon->setPixmap(kit::icon(path, role).pixmap(QSize(18, 18), devicePixelRatioF()));
  icon->setFixedSize(18, 18);
  text_ = new QLabel(message, this);
  text_->setObjectName("toast-text");
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  // One width for every toast, so a stack lines up and short messages stay on one line.
  setFixedWidth(rem(22));
  auto* close =
      icon_button("icons/x.svg", kit_text("Dialog.close", "Close"), IconColor::Muted, this);
  close->setObjectName("toast-close");
  close->set_size(ButtonSize::Small);
  // Icon and first line of text centred on the close button, longer texts
  // growing downwards.
  close->ensurePolished();
  text_->ensurePolished();
  // The close button's height counts as one line: icon and text get top margins of half the
  // difference, so a 28 px button and the 18 px icon give a 5 px margin.
  const int line = close->sizeHint().height();
  icon->setContentsMargins(0, 0, 0, 0);
  auto* icon_box = new QWidget(this);
  auto* icon_column = new QVBoxLayout(icon_box);
  icon_column->setContentsMargins(0, std::max(0, (line - 18) / 2), 0, 0);
  icon_column->addWidget(icon);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setContentsMargins(0, std::max(0, (line - text_->fontMetrics().height()) / 2), 0, 0);
  row->addWidget(icon_box, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  row->addWidget(close, 0, Qt::AlignTop);
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(duration_ms);
  // Timeout and the close button both emit expired with this toast; the stack decides what happens
  // then.
  connect(timer_, &QTimer::timeout, this, [this] { emit expired(this); });
  connect(close, &QPushButton::clicked, this, [this] { emit expired(this); });
  timer_->start();
}

QString Toast::message() const { return text_->text(); }

ToastStack::ToastStack(QWidget* window) : QWidget(window) {
  setObjectName("toasts");
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  // SetFixedSize makes the stack exactly as big as its toasts, which place relies on to anchor it.
  column_->setSizeConstraint(QLayout::SetFixedSize);
  // The filter on the window follows its resizes and layout changes to keep the stack in its
  // corner.
  window->installEventFilter(this);
  hide();
}

void ToastStack::set_duration_ms(int success_ms, int error_ms) {
  success_ms_ = success_ms;
  error_ms_ = error_ms;
}

Toast* ToastStack::push(ToastKind kind, const QString& message) {
  auto current = toasts();
  // The oldest toasts go first until there is room: with a limit of 3 and three shown, the first
  // is removed before the new one is added.
  while (static_cast<int>(current.size()) >= kMaxToasts) {
    remove(current.front());
    current.erase(current.begin());
  }
  auto* toast = new Toast(kind, message, kind == ToastKind::Error ? error_ms_ : success_ms_, this);
  connect(toast, &Toast::expired, this, &ToastStack::remove);
  column_->addWidget(toast);
  toast->show();
  show();
  place();
  return toast;
}

std::vector<Toast*> ToastStack::toasts() const {
  std::vector<Toast*> out;
  for (int i = 0; i < column_->count(); ++i) {
    if (auto* t = qobject_cast<Toast*>(column_->itemAt(i)->widget())) out.push_back(t);
  }
  return out;
}

void ToastStack::remove(Toast* toast) {
  column_->removeWidget(toast);
  retire(toast);  // may be inside the toast's own signal
  // An empty stack hides; otherwise it shrinks and is moved back into the corner.
  if (column_->count() == 0)
    hide();
  else
    place();
}

void ToastStack::place() {
  QWidget* w = parentWidget();
  if (!w) return;
  // Activating the layout and adjusting the size first makes width and height current before the
  // move.
  column_->activate();
  adjustSize();
  const int margin = rem(1);
  const int bottom = rem(2.5);  // clear of the status bar
  // Anchored 1 rem from the right and 2.5 rem from the bottom, clamped at 0 so a window smaller
  // than the stack pins it top-left; an 800 px window, a 352 px stack and a 16 px margin give x =
  // 432.
  move(std::max(0, w->width() - width() - margin), std::max(0, w->height() - height() - bottom));
  raise();
}

bool ToastStack::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    if (isVisible()) place();
  }
  return QWidget::eventFilter(watched, event);
}

// --- WindowRoot ----------------------------------------------------------------

WindowRoot::WindowRoot(QWidget* window) : QObject(window), window_(window) {
  setObjectName("window-root");
  // The stack is a child of the window, not of the root, so it is laid over the window's content.
  toasts_ = new ToastStack(window);
}

WindowRoot* WindowRoot::of(const QWidget* w) {
  const QWidget* win = w ? w->window() : nullptr;
  while (win) {
    // Only a root directly owned by that window counts; otherwise the search climbs to the window
    // of its parent, so a dialog finds its main window's root.
    if (auto* root = win->findChild<WindowRoot*>(QString(), Qt::FindDirectChildrenOnly))
      return root;
    const QWidget* up = win->parentWidget();
    win = up ? up->window() : nullptr;
  }
  return nullptr;
}

void WindowRoot::open_dialog(Dialog* dialog) {
  // A new dialog sits above the topmost visible one, so a confirmation opened from a dialog is
  // modal to that dialog rather than to the main window.
  QWidget* above = topmost();
  if (!above) above = window_;
  // Keeping the flags and adding Qt::Dialog keeps it a separate window, which reparenting would
  // otherwise turn into a child widget.
  dialog->setParent(above, dialog->windowFlags() | Qt::Dialog);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  stack_.push_back(dialog);
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    // finished fires on accept and on reject, so the stack entry goes either way.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), dialog), stack_.end());
  });
  dialog->open();
}

std::vector<Dialog*> WindowRoot::dialogs() const {
  std::vector<Dialog*> out;
  // Entries that are null or hidden are left out, so stack order among the shown dialogs decides
  // the topmost.
  for (const auto& d : stack_)
    if (d && d->isVisible()) out.push_back(d);
  return out;
}

Dialog* WindowRoot::topmost() const {
  auto all = dialogs();
  return all.empty() ? nullptr : all.back();
}

void WindowRoot::close_topmost() {
  // reject, not close, so the dialog's cancel handler runs.
  if (Dialog* d = topmost()) d->reject();
}

Toast* WindowRoot::push_notification(ToastKind kind, const QString& message) {
  return toasts_->push(kind, message);
}

Toast* push_notification(const QWidget* anywhere, ToastKind kind, const QString& message) {
  WindowRoot* root = WindowRoot::of(anywhere);
  return root ? root->push_notification(kind, message) : nullptr;
}

Dialog* confirm(const QWidget* from, const QString& title, const QString& text,
                const QString& ok_text, bool danger, std::function<bool()> on_ok) {
  WindowRoot* root = WindowRoot::of(from);
  // Without a root there is nowhere to open it, so nothing is created and null is returned.
  if (!root) return nullptr;
  auto* d = new Dialog();
  d->set_title(title);
  d->set_description(text);
  if (!ok_text.isEmpty()) d->set_ok_text(ok_text);
  d->set_danger(danger);
  d->on_ok(std::move(on_ok));
  // The dialog deletes itself on close, so the returned pointer is only good while it is open.
  root->open_dialog(d);
  return d;
}

}  // namespace tolva::kit

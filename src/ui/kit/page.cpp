/*
 * Implements the page skeleton. scroll_to_focus follows the application's focus changes into a
 * scroll area. PageFrame builds a title-headed column, either on the page itself or inside a
 * resizable scroll area. RenderGate runs the render callback only when the page is visible, no
 * render is running and nothing holds it; every request that cannot run leaves dirty_ set, so the
 * next Show or the last release() runs it. Debouncer wraps a single-shot timer, and WindowHook
 * moves an event filter to whichever window holds the page.
 */
#include "ui/kit/page.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

// --- PageFrame ----------------------------------------------------------

void scroll_to_focus(QScrollArea* area) {
  area->setFocusPolicy(Qt::NoFocus);
  area->viewport()->setFocusPolicy(Qt::NoFocus);
  const auto follow =
      QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        // A null widget means the focus left the application, so there is nothing to scroll to.
        if (!now) return;
        const QWidget* content = area->widget();
        // Only widgets inside this area's content count. A focus elsewhere in the window leaves
        // the scroll position as it is.
        if (content && content->isAncestorOf(now) && QApplication::mouseButtons() == Qt::NoButton)
          area->ensureWidgetVisible(now);
      });
  // The focus also moves while the area goes, when it is a QScrollArea no
  // more: ~QWidget clears the area's own focus (to none), then deletes the
  // children, which clear or hand on theirs. destroyed() comes between the
  // two, and the following ends there.
  QObject::connect(area, &QObject::destroyed, qApp, [follow] { QObject::disconnect(follow); });
}

void show_in_area(QScrollArea* area, const QWidget* inside, const QRect& part, int margin) {
  const QWidget* content = area ? area->widget() : nullptr;
  if (!content || !inside || !content->isAncestorOf(inside)) return;
  const QPoint centre = inside->mapTo(content, part.center());
  // ensureVisible takes a centre and x/y margins, so half the part's size plus the margin covers
  // the whole part. A 20×10 part with margin 4 asks for 14 px on each side and 9 px above and
  // below the centre.
  area->ensureVisible(centre.x(), centre.y(), part.width() / 2 + margin,
                      part.height() / 2 + margin);
}

PageFrame::PageFrame(QWidget* parent) : QWidget(parent) { build(this); }

PageFrame::PageFrame(const QString& scroll_id, QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(scroll_id);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_to_focus(scroll_);
  outer->addWidget(scroll_);
  // The column is built on this content widget before it is set into the area. setWidgetResizable
  // then makes the content follow the viewport's width.
  auto* content = new QWidget;
  content->setObjectName(scroll_id + QStringLiteral("-content"));
  build(content);
  scroll_->setWidget(content);
}

void PageFrame::build(QWidget* holder) {
  column_ = new QVBoxLayout(holder);
  column_->setContentsMargins(rem(1.5), rem(1.5), rem(1.5), rem(1.5));
  title_ = page_title(holder);
  column_->addWidget(title_);
}

void PageFrame::set_title(const QString& text) { set_text_if_changed(title_, text); }

void PageFrame::scroll_to_top() {
  if (!scroll_) return;
  scroll_->horizontalScrollBar()->setValue(0);
  scroll_->verticalScrollBar()->setValue(0);
}

// --- RenderGate ---------------------------------------------------------

RenderGate::RenderGate(QWidget* page, std::function<void()> render)
    : page_(page), render_(std::move(render)) {
  page->installEventFilter(this);
}

// dirty_ is set first, so every return without a render leaves one owed. It is picked up later by
// queued_, by the last release(), or by the Show filter.
void RenderGate::request() {
  dirty_ = true;
  if (rendering_) {
    queued_ = true;
    return;
  }
  // page_ is a QPointer, so a deleted page stops renders here.
  if (holds_ > 0 || !page_ || !page_->isVisible()) return;
  run();
}

void RenderGate::hold() { ++holds_; }

void RenderGate::release() {
  if (holds_ == 0) return;
  // Extra releases are ignored, so holds_ never goes below zero. Only the last release renders,
  // and only if a render is owed.
  if (--holds_ == 0 && dirty_) request();
}

bool RenderGate::eventFilter(QObject* watched, QEvent* event) {
  if (watched == page_ && event->type() == QEvent::Show && dirty_) request();
  return QObject::eventFilter(watched, event);
}

void RenderGate::run() {
  const Language language = current_language();
  // rendered_language_ is empty before the first run, so the first render always sees a changed
  // language.
  language_changed_ = rendered_language_ != language;
  rendered_language_ = language;
  // dirty_ is cleared before render_(), so a request() made inside the render marks it dirty again
  // and queues instead of nesting.
  dirty_ = false;
  rendering_ = true;
  ++renders_;
  render_();
  rendering_ = false;
  if (queued_) {
    // After this render has returned, from the event loop.
    queued_ = false;
    // The gate is the context, so the deferred request is dropped if the gate is gone. It still
    // checks visibility and holds.
    QTimer::singleShot(0, this, [this] { request(); });
  }
}

// --- Debouncer ----------------------------------------------------------

Debouncer::Debouncer(QObject* owner, int delay_ms, std::function<void()> action)
    : timer_(new QTimer(owner)), action_(std::move(action)) {
  timer_->setSingleShot(true);
  timer_->setInterval(delay_ms);
  // Without the disconnect in the destructor, a timer that outlives this object could call action_
  // after it is freed.
  connection_ = QObject::connect(timer_, &QTimer::timeout, timer_, [this] { action_(); });
}

Debouncer::~Debouncer() {
  // The timer may outlive this object by a moment (its owner deletes it).
  QObject::disconnect(connection_);
  if (timer_) timer_->stop();
}

// Starting an active timer restarts it, which collapses a burst of starts into one run.
void Debouncer::start() { timer_->start(); }

void Debouncer::stop() {
  if (timer_) timer_->stop();
}

void Debouncer::flush() {
  if (!pending()) return;
  // The timer stops first, so the action runs only once, not again at the timeout.
  timer_->stop();
  action_();
}

bool Debouncer::pending() const { return timer_ && timer_->isActive(); }

void Debouncer::set_delay(int delay_ms) {
  if (timer_) timer_->setInterval(delay_ms);
}

// Returns 0 once the owner has deleted the timer.
int Debouncer::delay() const { return timer_ ? timer_->interval() : 0; }

// --- WindowHook ---------------------------------------------------------------

WindowHook::WindowHook(QWidget* page, QObject* filter)
    : QObject(page), page_(page), filter_(filter) {
  page_->installEventFilter(this);
  // Hooks at once when the page already sits in a window.
  follow();
}

WindowHook::~WindowHook() { release(); }

void WindowHook::release() {
  if (released_) return;
  // released_ makes a second release, including the destructor's, a no-op; follow() refuses after
  // it.
  released_ = true;
  page_->removeEventFilter(this);
  if (window_) window_->removeEventFilter(filter_);
  window_ = nullptr;
}

bool WindowHook::eventFilter(QObject* watched, QEvent* event) {
  // A page placed in a window, or in a widget that then is, is shown there.
  if (watched == page_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
    follow();
  return QObject::eventFilter(watched, event);
}

void WindowHook::follow() {
  if (released_) return;
  QWidget* window = page_->window();
  // A page that is its own top-level window gets no filter.
  if (window == page_) window = nullptr;
  if (window == window_) return;
  // The filter leaves the old window before it goes on the new one, so only one window carries it
  // through this hook.
  if (window_) window_->removeEventFilter(filter_);
  window_ = window;
  if (window_) window_->installEventFilter(filter_);
}

}  // namespace tolva::kit

#pragma once
// The skeleton every page is built on. A page is a folder of small files: a
// model of plain functions without Qt (tested as tables), widgets that take a
// model value and change only what differs, and a view that wires them to the
// Tracker. The view takes three pieces from here.
//
// PageFrame: the page's outer frame. The page title ("page-title") heads a
// column with margins of 1.5 rem; the page adds its content to column() (and
// a stretch, if its content sits at the top). A frame built with a scroll id
// puts title and column inside a scroll area with that element id, so a tall
// page scrolls as a whole; scroll_to_top() goes back to its start. Widths,
// spacing and cards are the page's own business.
//
// scroll_to_focus: a scroll area is no Tab stop, as its focus would show
// nothing; the controls inside take the focus, and it scrolls to them. The
// scrolling PageFrame's area is one; a page's own scroll areas are made one.
//
// RenderGate: decides when the page draws. The page's Tracker observer updates
// the page's own fields (the queries that depend on the revision) and then
// only calls request(); the gate runs the page's render function now or
// later:
//   - a hidden page is marked dirty and drawn when it is shown;
//   - a render asked for during a render is queued and runs after it, never
//     inside it;
//   - while hold() is in force (a drag runs its own event loop, and the rows
//     under it must stay), renders wait; the last release() runs the one
//     asked for meanwhile;
//   - language_changed() tells the render function whether the interface
//     language differs from the one of the previous render (true on the
//     first), so texts are set again only then.
// The render function brings every widget up to date from the Tracker and the
// page's fields, changing only what differs (never the text of an input the
// user is typing in).
//
// Debouncer: runs an action once, a delay after the last start(), on a
// single-shot timer owned by its widget: the autosave of typed text. stop()
// drops a waiting run, flush() runs it at once if one waits (leaving the
// field, changing the week, closing the window).
//
// WindowHook: keeps a page's filter on the window the page is in, from the
// moment it is placed there (a page may be built before it has a window) and
// again whenever it moves to another one, letting the old one go: a page
// hears its window's resizes and closing wherever it was built.
//
// A page, in short. Today, Projects and Reports are plain widgets; Settings,
// one scrolling column of cards, is a PageFrame. All but Today, which is
// shown first, build their widgets when they are first shown.
//
//   class SomeView : public QWidget {
//    public:
//     SomeView(Tracker& tracker, QWidget* parent = nullptr)
//         : QWidget(parent), tracker_(tracker), gate_(this, [this] { render(); }) {
//       setObjectName("some-page");
//       subscription_ = tracker_.observe([this] { on_tracker_changed(); });
//     }
//     void setVisible(bool visible) override {
//       if (visible && !built_) build();  // the widgets wait for the first show
//       QWidget::setVisible(visible);
//     }
//
//    private:
//     void on_tracker_changed() {
//       if (tracker_.revision != seen_revision_) {  // queries only when it moved
//         seen_revision_ = tracker_.revision;
//         rows_due_ = true;
//       }
//       gate_.request();
//     }
//     void render() {
//       if (rows_due_) query_rows();
//       if (gate_.language_changed()) { /* texts that follow the language */ }
//       // ... the rows, changing only what differs ...
//     }
//     Tracker& tracker_;
//     kit::RenderGate gate_;
//     Tracker::Subscription subscription_;
//     uint64_t seen_revision_ = 0;
//     bool rows_due_ = true;
//     bool built_ = false;
//   };
//
// Pages never include each other nor the shell: a page emits signals ("edit
// this entry") that the shell connects, and reaches the core only through
// named operations and queries (no SQL in a page). Errors of the Tracker come
// as StoreError: fmt_store_error gives the text of the error notification.
#include <cstdint>
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "i18n/i18n.h"

class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace tolva::kit {

// Makes `area` no Tab stop of its own (nor its viewport), and scrolls it to
// the control inside that takes the focus, however the focus came (also by
// Tab from a control outside it); but not under a pressed mouse button,
// where scrolling would move the control away from the release that ends
// its click. Page Up and Page Down still reach it from the controls inside.
void scroll_to_focus(QScrollArea* area);

// Scrolls `area` just far enough to show `part` of `inside` (in its
// coordinates) with `margin` around it: a caret, a table's focused cell.
// Nothing where `inside` is not in the area's content.
void show_in_area(QScrollArea* area, const QWidget* inside, const QRect& part, int margin);

class PageFrame : public QWidget {
  Q_OBJECT
 public:
  // Title and column straight on the page.
  explicit PageFrame(QWidget* parent = nullptr);
  // Title and column inside a scroll area whose element id is `scroll_id`.
  PageFrame(const QString& scroll_id, QWidget* parent);

  void set_title(const QString& text);
  QLabel* title() const { return title_; }
  // Below the title; the page's content goes here.
  QVBoxLayout* column() const { return column_; }
  // Null when the page does not scroll.
  QScrollArea* scroll_area() const { return scroll_; }
  // Back to the start of the scroll area (nothing without one).
  void scroll_to_top();

 private:
  void build(QWidget* holder);

  QScrollArea* scroll_ = nullptr;
  QLabel* title_ = nullptr;
  QVBoxLayout* column_ = nullptr;
};

class RenderGate : public QObject {
  Q_OBJECT
 public:
  // Draws `page` with `render`. Keep the gate as a member of the page.
  RenderGate(QWidget* page, std::function<void()> render);

  // Renders now when the page is visible, no render is running and nothing
  // holds renders; otherwise remembers that one is due.
  void request();
  // Renders wait from the first hold() to the matching last release().
  void hold();
  void release();

  bool dirty() const { return dirty_; }
  bool rendering() const { return rendering_; }
  bool held() const { return holds_ > 0; }
  // During a render: whether the language differs from the previous render's.
  bool language_changed() const { return language_changed_; }
  // How many renders ran (for tests and benchmarks).
  uint64_t renders() const { return renders_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run();

  QPointer<QWidget> page_;
  std::function<void()> render_;
  bool dirty_ = true;
  bool rendering_ = false;
  bool queued_ = false;
  int holds_ = 0;
  std::optional<Language> rendered_language_;
  bool language_changed_ = false;
  uint64_t renders_ = 0;
};

class Debouncer {
 public:
  // `action` runs `delay_ms` after the last start(); the timer is a child of `owner`.
  Debouncer(QObject* owner, int delay_ms, std::function<void()> action);
  ~Debouncer();
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;

  // Starts the delay again; what waited is replaced, not run.
  void start();
  // Drops a waiting run.
  void stop();
  // Runs a waiting run now; nothing when none waits.
  void flush();
  bool pending() const;
  // Another delay, from the next start() on (tests).
  void set_delay(int delay_ms);
  int delay() const;

 private:
  QPointer<QTimer> timer_;
  std::function<void()> action_;
  QMetaObject::Connection connection_;
};

class WindowHook : public QObject {
  Q_OBJECT
 public:
  // `filter` goes on the window of `page` (not on `page` itself, when it is
  // a window of its own).
  WindowHook(QWidget* page, QObject* filter);
  ~WindowHook() override;
  // The window hooked, or null.
  QWidget* window() const { return window_; }
  // Lets the window go, for good (a page going away).
  void release();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();

  QWidget* page_;
  QObject* filter_;
  QPointer<QWidget> window_;
  bool released_ = false;
};

}  // namespace tolva::kit

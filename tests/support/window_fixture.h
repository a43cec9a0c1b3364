#pragma once
// A window on the fixed-clock Tracker, shown and active, and the helpers a
// test drives it by. Three kinds: a bare window with the kit's root, for
// dialogs and notifications that open as they do over the main window
// (open_window); one page alone in such a window (PageFixture); and the main
// window as start-up opens it (support/main_window_fixture.h).
#include <memory>
#include <type_traits>
#include <vector>

#include <QApplication>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "support/drive.h"
#include "support/find.h"
#include "support/tracker_fixture.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"

namespace tolva::test {

template <class Window = QWidget>
class WindowFixture : public TrackerFixture {
 protected:
  // The window goes with its dialogs, then the Tracker.
  void TearDown() override {
    close_window();
    TrackerFixture::TearDown();
  }

  // A bare window of `size` with the kit's root, in place of any before.
  // Call with ASSERT_NO_FATAL_FAILURE.
  void open_window(QSize size = {1000, 700}) {
    auto shown = std::make_unique<QWidget>();
    shown->resize(size);
    auto* its_root = new kit::WindowRoot(shown.get());
    show_window(std::move(shown), its_root);
  }

  // Makes `shown` the test's window (the one before goes), shows it and
  // waits until it is active.
  void show_window(std::unique_ptr<Window> shown, kit::WindowRoot* its_root) {
    window = std::move(shown);
    root = its_root;
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QApplication::processEvents();
  }

  void close_window() {
    window.reset();
    root = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Where the helpers below look for element ids.
  virtual QWidget* scope() const { return window.get(); }

  // The widget with that id; a test failure when there is none.
  template <class T = QWidget>
  T* find(const QString& id) const {
    return expect_id<T>(scope(), id);
  }
  // The same, for a widget that may well be missing.
  template <class T = QWidget>
  T* by_id(const QString& id) const {
    return test::by_id<T>(scope(), id);
  }
  QString label_text(const QString& id) const { return test::label_text(scope(), id); }
  // Clicks the shown widget with that id.
  void click(const QString& id) {
    QWidget* w = find(id);
    ASSERT_TRUE(w && w->isVisibleTo(scope())) << id.toStdString() << " is not shown";
    test::click(w);
  }
  void click(QWidget* w) { test::click(w); }

  // The notifications shown, oldest first: their texts, or themselves.
  QStringList toasts() const { return toast_texts(root); }
  std::vector<kit::Toast*> toast_widgets() const { return root->toasts()->toasts(); }
  void dismiss_toasts() { test::dismiss_toasts(root); }

  std::unique_ptr<Window> window;
  kit::WindowRoot* root = nullptr;
};

// One page alone in a bare window, built by make_page(); the helpers look
// among the page's widgets.
template <class View>
class PageFixture : public WindowFixture<> {
 protected:
  void TearDown() override {
    view = nullptr;
    WindowFixture::TearDown();
  }

  // The page in a new window of page_window_size(), `width` wide when given.
  // As in the shell's page stack, the page's own least width binds nothing.
  // Call with ASSERT_NO_FATAL_FAILURE.
  void show_page(int width = 0) {
    QSize size = page_window_size();
    if (width > 0) size.setWidth(width);
    auto shown = std::make_unique<QWidget>();
    shown->resize(size);
    auto* its_root = new kit::WindowRoot(shown.get());
    auto* layout = new QVBoxLayout(shown.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    view = make_page(shown.get());
    layout->addWidget(view);
    show_window(std::move(shown), its_root);
  }

  virtual QSize page_window_size() const { return {1180, 760}; }
  // A page that needs more than the Tracker is built by the test's own override.
  virtual View* make_page(QWidget* window) {
    if constexpr (std::is_constructible_v<View, Tracker&, QWidget*>) {
      return new View(*tracker, window);
    } else {
      ADD_FAILURE() << "this page needs a make_page of its own";
      return nullptr;
    }
  }

  QWidget* scope() const override { return view; }

  View* view = nullptr;
};

}  // namespace tolva::test

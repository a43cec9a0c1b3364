/*
 * Builds the Today page over the tracker fixture's tracker in a new 760 px high window, with a
 * kit::WindowRoot and a zero-margin layout, waits until the window is exposed, and looks up
 * children of the view by object name.
 */
#pragma once
// The Today page alone in a window, on a fixed-clock Tracker.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "support/tracker_fixture.h"
#include "ui/kit/dialogs.h"
#include "ui/today/today_view.h"

namespace tolva::test {

class PageWindow : public TrackerFixture {
 protected:
  void TearDown() override {
    // The window goes first, and with it the view that is its child, before the tracker fixture
    // tears down.
    window.reset();
    TrackerFixture::TearDown();
  }

  // Call with ASSERT_NO_FATAL_FAILURE.
  void show_page(int width = 1180) {
    window = std::make_unique<QWidget>();
    window->resize(width, 760);
    new kit::WindowRoot(window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new TodayView(*tracker, window.get());
    layout->addWidget(view);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
  }

  template <class T = QWidget>
  T* find(const QString& id) const {
    T* w = view->findChild<T*>(id);
    // This check does not stop the test: null comes back, so callers check it themselves.
    EXPECT_NE(w, nullptr) << id.toStdString();
    return w;
  }

  std::unique_ptr<QWidget> window;
  TodayView* view = nullptr;
};

}  // namespace tolva::test

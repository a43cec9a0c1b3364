/*
 * Builds a shown, exposed 1000 by 700 window with the kit's root over the Tracker fixture, and
 * removes it, flushing deferred deletes, before the Tracker goes.
 */
#include "support/window_fixture.h"

#include <QCoreApplication>
#include <QTest>

namespace tolva::test {

void WindowFixture::SetUp() {
  TrackerFixture::SetUp();
  window = new QWidget();
  window->resize(1000, 700);
  root = new kit::WindowRoot(window);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void WindowFixture::TearDown() {
  delete window;
  window = nullptr;
  root = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TrackerFixture::TearDown();
}

}  // namespace tolva::test

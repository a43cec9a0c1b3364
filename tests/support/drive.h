#pragma once
// Driving widgets as a user does, and reading what the window shows back.
#include <gtest/gtest.h>

#include <utility>

#include <QString>
#include <QStringList>
#include <QTest>

class QWidget;

namespace tolva::kit {
class WindowRoot;
}

namespace tolva::test {

// Runs the events the last step posted, widgets deleted later included.
void settle();

// A left click in the middle of `w`. What it posts runs at the next settle(),
// so that a test sees the state the click left.
void click(QWidget* w);

// The texts of the notifications the root shows, oldest first.
QStringList toast_texts(const kit::WindowRoot* root);
// Ends every notification shown, as its time running out does.
void dismiss_toasts(const kit::WindowRoot* root);

// The tooltip as QToolTip would show it: rich text as its plain text.
QString shown_tooltip(const QWidget* w);

// The element id of the widget with the keyboard focus; "<none>" without one.
QString focused_id();

// "id (Class)", "<no id>" for a widget without one: a widget in a message.
QString described(const QWidget* w);

// Runs the event loop until `done()` holds, for `ms` at the most. QtTest's
// QTRY_ macros report to QtTest, which a GoogleTest test never hears: assert
// on this instead, ASSERT_TRUE(eventually([&] { return ...; })).
template <class Done>
::testing::AssertionResult eventually(Done&& done, int ms = 5000) {
  if (QTest::qWaitFor(std::forward<Done>(done), ms)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not within " << ms << " ms";
}

}  // namespace tolva::test

// The kit's buttons, toggles and select fields take the focus on a click,
// but draw their focus frame only when the keyboard brought it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "ui/kit/button.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/select.h"
#include "ui/kit/text_input.h"
#include "ui/kit/toggle_group.h"

namespace tolva::kit {
namespace {

// The factory returns the focusable button it makes, which may sit inside a wrapper widget of its
// own.
struct Control {
  const char* name;
  std::function<QPushButton*(QWidget*)> make;
};

// PrintTo makes gtest show the control's name in failure messages.
void PrintTo(const Control& c, std::ostream* os) { *os << c.name; }

Button* variant(QWidget* parent, Variant v) {
  auto* b = new Button("Previous week", parent);
  b->set_variant(v);
  return b;
}

const Control kControls[] = {
    {"default button", [](QWidget* p) { return variant(p, Variant::Default); }},
    {"primary button", [](QWidget* p) { return variant(p, Variant::Primary); }},
    {"outline button", [](QWidget* p) { return variant(p, Variant::Outline); }},
    {"ghost button", [](QWidget* p) { return variant(p, Variant::Ghost); }},
    {"danger button", [](QWidget* p) { return variant(p, Variant::Danger); }},
    {"button with icon",
     [](QWidget* p) { return new Button("icons/play.svg", "Start", Variant::Primary, p); }},
    {"icon button", [](QWidget* p) { return icon_button("icons/x.svg", "Close", {}, p); }},
    {"toggle",
     [](QWidget* p) {
       auto* group = new ToggleGroup(p);
       group->set_labels({"12-hour", "24-hour"});
       group->set_states({true, false});
       // The toggle lives inside its group, so the group is what goes into the layout.
       return group->toggle(0);
     }},
    {"select",
     [](QWidget* p) {
       auto* s = new SearchableSelect(p);
       // One unnamed group with one entry gives the select something to show.
       s->set_groups({{"", {{"Mail", "", std::nullopt, 1}}}});
       return s;
     }},
};

// The text input "before" comes first in the row, so Tab from it reaches the control. plain is the
// control's image with the focus elsewhere, the reference for "no frame".
class KeyFocus : public ::testing::TestWithParam<Control> {
 protected:
  void SetUp() override {
    page = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(page.get());
    before = new TextInput(page.get());
    before->setObjectName("before");
    row->addWidget(before);
    control = GetParam().make(page.get());
    // When the factory's widget has another parent, such as a toggle's group, that parent is laid
    // out instead.
    row->addWidget(control->parentWidget() == page.get() ? control : control->parentWidget());
    page->resize(600, 80);
    page->show();
    page->activateWindow();
    // The window must be active for focus and key events to act.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    settle();
    ASSERT_TRUE(before->hasFocus());
    plain = shot();
  }
  static void settle() {
    // A fixed three rounds of processEvents let deferred focus changes and repaints arrive before
    // an image is taken.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // A frame is detected by comparing grabbed images, not by inspecting style state.
  QImage shot() const { return control->grab().toImage(); }
  // A click on the control, as a user gives it; a select's list that opened
  // is closed again from outside it, as a click elsewhere would.
  void click() {
    QTest::mouseClick(control, Qt::LeftButton);
    settle();
    // A click opens a select's list, which is closed again so the focus checks see only the
    // control.
    if (auto* select = qobject_cast<SearchableSelect*>(control); select && select->is_open()) {
      select->close_list();
      settle();
    }
  }
  void click_before() {
    QTest::mouseClick(before, Qt::LeftButton);
    settle();
  }

  std::unique_ptr<QWidget> page;
  TextInput* before = nullptr;
  QPushButton* control = nullptr;
  QImage plain;
};

TEST_P(KeyFocus, AClickTakesTheFocusWithoutAFrameAndTheKeyboardDrawsIt) {
  click();
  ASSERT_TRUE(control->hasFocus());
  EXPECT_FALSE(keyboard_focus(control));
  // An image equal to plain means the click drew no frame.
  EXPECT_EQ(shot(), plain) << "no frame after a click";

  click_before();
  QTest::keyClick(before, Qt::Key_Tab);
  settle();
  ASSERT_TRUE(control->hasFocus());
  EXPECT_TRUE(keyboard_focus(control));
  const QImage tabbed = shot();
  EXPECT_NE(tabbed, plain) << "Tab draws the frame";

  // Moved by the program: framed after a key press, not after a click.
  click_before();
  // The latest input decides the frame: after a key press, a move by the program is framed, and
  // after a click it is not.
  QTest::keyClick(before, Qt::Key_A);
  control->setFocus(Qt::OtherFocusReason);
  settle();
  EXPECT_TRUE(keyboard_focus(control));
  EXPECT_EQ(shot(), tabbed);
  click_before();
  control->setFocus(Qt::OtherFocusReason);
  settle();
  EXPECT_FALSE(keyboard_focus(control));
  EXPECT_EQ(shot(), plain);
  // A modifier alone is no keyboard use.
  click_before();
  // Shift pressed alone does not count as keyboard use.
  QTest::keyClick(before, Qt::Key_Shift);
  control->setFocus(Qt::OtherFocusReason);
  settle();
  EXPECT_EQ(shot(), plain);
}

INSTANTIATE_TEST_SUITE_P(Controls, KeyFocus, ::testing::ValuesIn(kControls), [](const auto& info) {
  // gtest parameter names allow only letters, digits and underscores, so "button with icon"
  // becomes "button_with_icon".
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ' || c == '-') c = '_';
  return name;
});

TEST(KeyFocusButton, SpaceStillPressesAClickedButton) {
  QWidget page;
  auto* row = new QHBoxLayout(&page);
  auto* button = new Button("Previous week", &page);
  row->addWidget(button);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QSignalSpy clicks(button, &QPushButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(button->hasFocus());
  QTest::keyClick(button, Qt::Key_Space);
  // The click and Space each emit clicked once, and using Space turns the frame on.
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_TRUE(keyboard_focus(button)) << "the frame shows once the keyboard is used on it";
}

}  // namespace
}  // namespace tolva::kit

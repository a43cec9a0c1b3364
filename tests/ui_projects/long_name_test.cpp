// A task name of megabytes on the Projects page: it is drawn cut, its
// tooltip is bounded, and naming it without a change writes nothing.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "support/window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/text_input.h"
#include "ui/projects/projects_view.h"
#include "util/text.h"

namespace tolva {
namespace {

using test::settle;

class LongName : public test::PageFixture<ProjectsView> {
 protected:
  QSize page_window_size() const override { return {1000, 700}; }
};

TEST_F(LongName, ShownCutAndLeftWholeByANamingWithoutChange) {
  std::string name = "Task";
  while (name.size() < 1'000'000) name += " with a very long name";
  const int64_t t = task(project("Client"), name);
  ASSERT_NO_FATAL_FAILURE(show_page());
  settle();

  auto* label = find<kit::ElidedLabel>(QString("task-name-%1").arg(t));
  ASSERT_NE(label, nullptr);
  label->repaint();  // the tooltip of a cut name is set when it is drawn
  EXPECT_TRUE(label->shown_text().startsWith("Task with"));
  EXPECT_LE(label->toolTip().size(), static_cast<qsizetype>(kShownChars) + 1);

  click(label);
  settle();
  auto* input = find<kit::TextInput>("name-input");
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(input->isVisibleTo(view));
  EXPECT_LE(input->text().size(), static_cast<qsizetype>(kShownChars) + 1);
  const uint64_t revision = tracker->revision;
  QTest::keyClick(input, Qt::Key_Return);
  settle();
  EXPECT_EQ(tracker->revision, revision);
  ASSERT_EQ(tracker->tasks.size(), 1u);
  EXPECT_EQ(tracker->tasks[0].name, name);
}

}  // namespace
}  // namespace tolva

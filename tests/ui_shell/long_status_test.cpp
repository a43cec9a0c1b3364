// The status bar with a running entry whose description and task name are
// far longer than any bar: both are cut, and the window keeps its width.
#include <gtest/gtest.h>

#include <string>

#include "support/main_window_fixture.h"
#include "ui/kit/elided_label.h"
#include "util/text.h"

namespace tolva {
namespace {

using LongStatus = test::MainWindowFixture;

TEST_F(LongStatus, ALongDescriptionAndTaskNameAreCutAndLeaveTheWindowsWidth) {
  std::string long_text = "Lorem";
  while (long_text.size() < 200'000) long_text += " ipsum dolor sit amet";
  const int64_t task = this->task(project("Client"), "Task " + long_text);
  ASSERT_TRUE(tracker->start_entry(long_text, task).ok());
  ASSERT_NO_FATAL_FAILURE(open_window());
  QApplication::processEvents();
  for (const char* id : {"status-label", "status-task"}) {
    auto* label = find<kit::ElidedLabel>(id);
    ASSERT_NE(label, nullptr) << id;
    EXPECT_LE(label->text().size(), static_cast<qsizetype>(kShownChars) + 1) << id;
    EXPECT_FALSE(label->shown_text().isEmpty()) << id;
  }
  EXPECT_LT(window->minimumSizeHint().width(), 1180);
  EXPECT_EQ(tracker->running->description, long_text);
}

}  // namespace
}  // namespace tolva

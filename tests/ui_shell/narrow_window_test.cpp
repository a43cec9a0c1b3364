// The pages at the window's least width, with the widest sidebar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "i18n/i18n.h"
#include "support/main_window_fixture.h"
#include "tracker/settings.h"
#include "ui/kit/button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/sidebar.h"

namespace tolva {
namespace {

using test::settle;
using NarrowWindow = test::MainWindowFixture;

// Opens the window, then switches it to German with the sidebar expanded through save_settings,
// and resizes it to 1 pixel wide. Layout clamps that to kMainWindowMinWidth, and the sidebar takes
// kit::Sidebar::kGermanWidth. On the Projects page every visible project or task name label must
// show its text uncut, and every visible add- button must be at least its size hint wide.
TEST_F(NarrowWindow, TheProjectsPageShowsNamesAndAddButtonsWhole) {
  const int64_t work = project("Kundenbetreuung und Vertrieb");
  task(work, "Quartalsplanung mit dem Team");
  task(work, "R\u00fcckrufe an Bestandskunden");
  project("Interne Weiterbildung");
  ASSERT_NO_FATAL_FAILURE(open_window());
  SettingsValues german = tracker->settings;
  german.language = Language::De;
  german.sidebar_collapsed = false;
  ASSERT_TRUE(tracker->save_settings(german).ok());
  // A width of 1 is below any minimum, so the layout settles at the least width allowed.
  window->resize(1, window->height());
  settle();
  ASSERT_EQ(window->width(), kMainWindowMinWidth);
  ASSERT_EQ(window->findChild<kit::Sidebar*>()->width(), kit::Sidebar::kGermanWidth);
  shell->select_page(Page::Projects);
  settle();

  int names = 0;
  for (auto* label : window->findChildren<kit::ElidedLabel*>()) {
    const QString id = label->objectName();
    if (!label->isVisible() || !(id.startsWith("task-name-") || id.startsWith("project-name-")))
      continue;
    ++names;
    EXPECT_EQ(label->shown_text(), label->text()) << id.toStdString();
  }
  // Two projects and two tasks were made, so four name labels must be visible; fewer would leave
  // the check above with nothing to test.
  EXPECT_EQ(names, 4);
  int buttons = 0;
  for (auto* button : window->findChildren<kit::Button*>()) {
    if (!button->isVisible() || !button->objectName().startsWith("add-")) continue;
    ++buttons;
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
  }
  EXPECT_EQ(buttons, 3);
}

}  // namespace
}  // namespace tolva

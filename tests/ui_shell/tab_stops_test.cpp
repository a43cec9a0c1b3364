// Every Tab stop shows where the focus is: on each page, in each language,
// wide and at the least width, by Tab and by Shift+Tab, the focus comes only to controls that
// draw it (a frame, a text input's caret) and are in sight, never to a scroll
// area or a plain container. The sidebar's pages are one stop, and so is each
// radio group.
#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "support/main_window_fixture.h"
#include "support/tab_walk.h"
#include "tracker/tracker.h"
#include "ui/kit/sidebar.h"
#include "ui/shell/bounds.h"
#include "ui/shell/shell.h"

namespace tolva {
namespace {

using test::settle;

class TabStops : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::TrackerFixture::SetUp());
    const int64_t work = project("Work");
    const int64_t mail = task(work, "Mail");
    task(work, "Review");
    ASSERT_TRUE(tracker->add_entry("Earlier", mail, now - 7200, now - 3600).ok());
    ASSERT_TRUE(tracker->add_entry("Yesterday", mail, now - 90000, now - 86400).ok());
    // More rows than the list shows at once.
    for (int day = 1; day < 8; ++day)
      for (int hour = 0; hour < 3; ++hour) {
        const int64_t start = now - day * 86400 - hour * 3600;
        ASSERT_TRUE(tracker->add_entry("Earlier", mail, start, start + 1800).ok());
      }
    ASSERT_TRUE(tracker->start_entry("Now", mail).ok());
    // A first day other than the first item: the walk enters the group there.
    SettingsValues values = tracker->settings;
    values.week_start = 3;
    ASSERT_TRUE(tracker->save_settings(values).ok());
    ASSERT_NO_FATAL_FAILURE(open_window());
  }
  void TearDown() override {
    test::MainWindowFixture::TearDown();
    apply_language(Language::En);
  }
};

TEST_F(TabStops, EveryStopOnEveryPageShowsTheFocusBothWays) {
  const struct {
    Page page;
    const char* entry;
  } pages[] = {{Page::Today, "nav-today"},
               {Page::Projects, "nav-projects"},
               {Page::Reports, "nav-reports"},
               {Page::Settings, "nav-settings"}};
  const int wide = window->width();
  for (Language language : {Language::En, Language::De, Language::Fr, Language::Es})
    for (const int width : {wide, kMainWindowMinWidth})
      for (const auto& p : pages) {
        SCOPED_TRACE(p.entry);
        SCOPED_TRACE(width);
        SCOPED_TRACE(static_cast<int>(language));
        SettingsValues values = tracker->settings;
        values.language = language;
        ASSERT_TRUE(tracker->save_settings(values).ok());
        window->resize(width, window->height());
        shell->select_page(p.page);
        settle();
        QWidget* start = shell->sidebar()->item(p.entry);
        ASSERT_NE(start, nullptr);
        const test::TabWalk walk = test::tab_walk(window.get(), start, 200);
        EXPECT_TRUE(walk.forward_closed) << "Tab comes round to the sidebar again";
        EXPECT_TRUE(walk.backward_closed) << "Shift+Tab comes round to the sidebar again";
        // The walk went through the page, not just the sidebar.
        QWidget* page = shell->page_widget(p.page);
        const auto in_page = [page](const std::vector<test::TabStop>& stops) {
          int n = 0;
          for (const test::TabStop& s : stops) n += s.widget && page->isAncestorOf(s.widget);
          return n;
        };
        EXPECT_GT(in_page(walk.forward), 2);
        EXPECT_EQ(in_page(walk.forward), in_page(walk.backward));
        // The sidebar's pages are one stop, the page shown, where the walk began.
        for (const auto& walked : {walk.forward, walk.backward})
          for (const test::TabStop& s : walked)
            EXPECT_FALSE(qobject_cast<kit::SidebarItem*>(s.widget)) << s.described.toStdString();
        // Each radio group is one stop, at the stored choice; each working day one.
        if (p.page == Page::Settings) {
          const struct {
            const char* group;
            int stops;
          } groups[] = {{"theme", 1},
                        {"week-start", 1},
                        {"work-days", 7},
                        {"clock-format", 1},
                        {"time-format", 1}};
          for (const auto& g : groups) {
            QWidget* group = find(g.group);
            for (const auto& walked : {walk.forward, walk.backward}) {
              int n = 0;
              for (const test::TabStop& s : walked) n += s.widget && group->isAncestorOf(s.widget);
              EXPECT_EQ(n, g.stops) << g.group;
            }
          }
          QWidget* week_start = find("week-start");
          QString entered;
          for (const test::TabStop& s : walk.forward)
            if (s.widget && week_start->isAncestorOf(s.widget)) entered = s.widget->objectName();
          EXPECT_EQ(entered, QString::number(tracker->settings.week_start));
        }
        EXPECT_EQ(test::blank_stops(walk.forward).join("; ").toStdString(), "") << "by Tab";
        EXPECT_EQ(test::blank_stops(walk.backward).join("; ").toStdString(), "") << "by Shift+Tab";
      }
}

}  // namespace
}  // namespace tolva

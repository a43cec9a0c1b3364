// The program's own texts are never cut short: every page in every language,
// at the window's least width and at its usual one, with the sidebar
// expanded and collapsed and the update button shown. Names and
// descriptions the user typed may be cut, and so may one label the layout
// lets shrink: the Settings entry beside the update button in the expanded
// sidebar, whose whole label is then its tooltip and its name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>

#include "i18n/i18n.h"
#include "support/cut_texts.h"
#include "support/main_window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/select.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/toggle_group.h"
#include "ui/shell/bounds.h"
#include "ui/shell/shell.h"
#include "ui/updates/updates.h"

namespace tolva {
namespace {

using test::settle;

class FullTexts : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::TrackerFixture::SetUp());
    const int64_t client = project("Client work for a customer with a long name");
    const int64_t design = task(client, "Design of the new pages and everything around them");
    const int64_t mail = task(client, "Mail");
    task(project("Internal"), "Admin");
    const int64_t old = task(client, "Old task");
    for (Task t : tracker->tasks)
      if (t.id == old) {
        t.archived = true;
        ASSERT_TRUE(tracker->update_task(t).ok());
      }
    for (int day = 0; day < 7; ++day) {
      const int64_t start = now - day * 86400 - 5 * 3600;
      ASSERT_TRUE(tracker
                      ->add_entry("Writing the first draft of a long text for the client", design,
                                  start, start + 7200)
                      .ok());
      ASSERT_TRUE(tracker->add_entry("Answers", mail, start + 7200, start + 9000).ok());
    }
    ASSERT_TRUE(tracker->start_entry("Reading what came in over night and sorting it", mail).ok());
    Update update;
    update.version = "1.2.0";
    updates->apply_check_result(std::optional<Update>(update), false);
    ASSERT_NO_FATAL_FAILURE(open_window());
  }
  void TearDown() override {
    test::MainWindowFixture::TearDown();
    apply_language(Language::En);
  }

  void set_view(Language language, bool collapsed) {
    SettingsValues values = tracker->settings;
    values.language = language;
    values.sidebar_collapsed = collapsed;
    ASSERT_TRUE(tracker->save_settings(values).ok());
    settle();
  }

  // What the user typed: by element id, or that of the row holding it.
  static bool user_data(const QWidget* w) {
    static const QRegularExpression ids(QStringLiteral(
        "^(entry-description|entry-task|status-label|status-task|name|(task|project)-name-\\d+)$"));
    static const QRegularExpression rows(QStringLiteral("^(where-row|project-label-\\d+)$"));
    if (ids.match(w->objectName()).hasMatch()) return true;
    if (w->objectName().isEmpty() && w->parentWidget() &&
        rows.match(w->parentWidget()->objectName()).hasMatch())
      return true;
    // The task picker's choice; its placeholder is the program's.
    if (auto* select = qobject_cast<const kit::SearchableSelect*>(w))
      return w->objectName() == QLatin1String("select") && select->selected_item();
    return false;
  }
  // What cut_texts leaves out.
  static bool shown_whole(const QWidget* w) { return user_data(w) || may_shrink(w); }

  // The one label that may shrink.
  static bool may_shrink(const QWidget* w) {
    return w->objectName() == QLatin1String("nav-settings");
  }

  // Whether the Settings entry is cut; cut, it ends in "…" and its tooltip
  // and its accessible name are its whole label.
  bool settings_entry_cut() {
    auto* entry = window->findChild<kit::SidebarItem*>("nav-settings");
    if (!entry) {
      ADD_FAILURE() << "no Settings entry";
      return false;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Name),
              entry->label());
    const bool cut = !test::cut_texts(entry, [](const QWidget*) { return false; }).isEmpty();
    const QString painted = kit::painted_text(entry, test::button_option(entry), kit::kIconGap);
    if (cut) {
      EXPECT_TRUE(painted.endsWith(QChar(0x2026))) << painted.toStdString();
      EXPECT_EQ(entry->toolTip(), entry->label());
    } else if (!entry->text().isEmpty()) {
      EXPECT_EQ(painted, entry->text());
      EXPECT_EQ(entry->toolTip(), QString());
    }
    return cut;
  }

  QStringList cut_on_every_page() {
    QStringList cut;
    for (Page page : {Page::Today, Page::Projects, Page::Reports, Page::Settings}) {
      shell->select_page(page);
      settle();
      for (const QString& c : test::cut_texts(window.get(), shown_whole))
        cut << QStringLiteral("page %1: ").arg(static_cast<int>(page)) + c;
      if (page == Page::Projects) {
        auto* tabs = window->findChild<kit::ToggleGroup*>("projects-view");
        if (!tabs || tabs->count() < 2) continue;
        tabs->toggle(1)->click();
        settle();
        for (const QString& c : test::cut_texts(window.get(), shown_whole))
          cut << QStringLiteral("archived: ") + c;
        tabs->toggle(0)->click();
        settle();
      }
    }
    return cut;
  }
};

TEST_F(FullTexts, NoProgramTextIsCutInAnyLanguageWidthOrSidebar) {
  const int wide = static_cast<int>(kMainWindowWidth);
  for (Language language : {Language::En, Language::De, Language::Fr, Language::Es})
    for (const int width : {wide, kMainWindowMinWidth})
      for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << "language " << static_cast<int>(language) << ", " << width << " px, "
                     << (collapsed ? "collapsed" : "expanded"));
        window->resize(width, window->height());
        ASSERT_NO_FATAL_FAILURE(set_view(language, collapsed));
        ASSERT_EQ(window->width(), width);
        EXPECT_EQ(cut_on_every_page().join("\n").toStdString(), "");
        // The Settings entry shares its row with the update button and the
        // toggle in the sidebar's fixed width: in German at least it has too
        // little room. Collapsed, it shows no label to cut.
        const bool cut = settings_entry_cut();
        if (collapsed || language == Language::De) {
          EXPECT_EQ(cut, !collapsed);
        }
      }
}

}  // namespace
}  // namespace tolva

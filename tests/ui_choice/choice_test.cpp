/*
 * Tests how projects and tasks become grouped choice items, how searching matches them, and how
 * the task picker behaves as a widget. task_items turns projects and tasks into groups, with an
 * "Unassigned" group and its single no-task item first; the parameterized cases check ordering,
 * archived entries and the wanted task. choice_item_matches and choice_group_search are checked
 * for case-insensitive matching on item titles and group titles. PickerTest builds a picker on a
 * shown page and drives it through sync_task_picker, mouse clicks and typed keys, checking the
 * selection, that an open list survives a sync, and what accessibility reports.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "i18n/i18n.h"
#include "support/access_events.h"
#include "ui/choice/choice.h"
#include "ui/kit/select.h"

namespace tolva {
namespace {

// One table row: name becomes the test-name suffix, wanted is passed as task_items' third
// argument, and groups holds the expected groups after the first.
struct Case {
  const char* name;
  std::vector<Project> projects;
  std::vector<Task> tasks;
  // The cases show that an archived task with this id stays listed with an "(archived)" suffix,
  // and that an id matching no task adds nothing.
  std::optional<int64_t> wanted;
  // Group titles with their item labels, after the "Unassigned" group.
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
};

class TaskItems : public ::testing::TestWithParam<Case> {
 protected:
  // Labels such as "Unassigned" and "No task" come from translations, so the language is fixed
  // before each case; other tests switch to German and back.
  void SetUp() override { apply_language(Language::En); }
};

TEST_P(TaskItems, GroupsAndLabels) {
  const Case& c = GetParam();
  const Items items = task_items(c.projects, c.tasks, c.wanted);
  // Every case, even one with no projects, must still yield the Unassigned group with one item
  // that has only its label set.
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].title, "Unassigned");
  ASSERT_EQ(items[0].items.size(), 1u);
  EXPECT_EQ(items[0].items[0], (ChoiceItem{std::nullopt, "No task", std::nullopt, std::nullopt}));
  std::vector<std::pair<std::string, std::vector<std::string>>> got;
  // Starts at 1 to skip the Unassigned group; each remaining item must carry its group's title as
  // its project, which title() later joins with the label.
  for (size_t g = 1; g < items.size(); ++g) {
    std::vector<std::string> labels;
    for (const auto& item : items[g].items) {
      labels.push_back(item.label);
      EXPECT_EQ(item.project, items[g].title);
    }
    got.emplace_back(items[g].title, labels);
  }
  EXPECT_EQ(got, c.groups);
}

// Project rows read {id, name, archived} and task rows {id, project id, name, color, archived}.
// Groups sort by lower-cased name: "Alpha" comes before "beta" because "alpha" < "beta"; "alpha"
// comes before "Alphabet" although Alphabet has id 1; three names that are equal once lower-cased
// stay in tracker order 1, 2, 3. A project whose tasks are all archived gets no group. An archived
// project holding the wanted task is listed after the active ones.
const std::vector<Case> cases = {
    {"no_projects", {}, {}, std::nullopt, {}},
    {"sorted_by_lower_case_name",
     {{1, "beta", false}, {2, "Alpha", false}},
     {{10, 1, "B task", 0x112233, false}, {11, 2, "A task", 0x445566, false}},
     std::nullopt,
     {{"Alpha", {"A task"}}, {"beta", {"B task"}}}},
    {"equal_lower_case_names_keep_tracker_order",
     {{1, "Zeta", false}, {2, "ZETA", false}, {3, "zeta", false}},
     {{10, 3, "c", 0, false}, {11, 1, "a", 0, false}, {12, 2, "b", 0, false}},
     std::nullopt,
     {{"Zeta", {"a"}}, {"ZETA", {"b"}}, {"zeta", {"c"}}}},
    {"prefix_sorts_first",
     {{1, "Alphabet", false}, {2, "alpha", false}},
     {{10, 1, "x", 0, false}, {11, 2, "y", 0, false}},
     std::nullopt,
     {{"alpha", {"y"}}, {"Alphabet", {"x"}}}},
    {"all_tasks_archived_gives_no_group",
     {{1, "Old", false}},
     {{10, 1, "gone", 0, true}},
     std::nullopt,
     {}},
    {"wanted_archived_task_is_listed_alone_and_marked",
     {{1, "Old", false}},
     {{10, 1, "gone", 0, true}, {11, 1, "also gone", 0, true}},
     10,
     {{"Old", {"gone (archived)"}}}},
    {"wanted_task_of_archived_project_after_active_projects",
     {{1, "Archive me", true}, {2, "Work", false}},
     {{10, 1, "Design", 0, false}, {11, 2, "Code", 0, false}, {12, 1, "Other", 0, false}},
     10,
     {{"Work", {"Code"}}, {"Archive me", {"Design (archived)"}}}},
    {"tasks_keep_tracker_order_within_project",
     {{1, "P", false}},
     {{12, 1, "second", 0, false}, {10, 1, "first", 0, false}, {11, 1, "off", 0, true}},
     std::nullopt,
     {{"P", {"second", "first"}}}},
    {"wanted_id_matching_no_task_adds_nothing",
     {{1, "P", false}},
     {{10, 1, "t", 0, false}},
     99,
     {{"P", {"t"}}}},
};

// The generator turns each case's name into the test suffix, so the names must be valid gtest
// identifiers (letters, digits and underscores).
INSTANTIATE_TEST_SUITE_P(Cases, TaskItems, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaskItemsFields, ItemsCarryIdProjectAndColorAndTitle) {
  apply_language(Language::En);
  // The empty third argument means no wanted task.
  const Items items = task_items({{1, "Alpha", false}}, {{7, 1, "Design", 0xa1b2c3, false}}, {});
  ASSERT_EQ(items.size(), 2u);
  const ChoiceItem& item = items[1].items[0];
  EXPECT_EQ(item.task_id, 7);
  EXPECT_EQ(item.color, 0xa1b2c3u);
  // title() joins the project and the label with spaces around U+203A; the no-task item has no
  // project, so its title is its label alone.
  EXPECT_EQ(item.title(), "Alpha \u203a Design");
  EXPECT_EQ(items[0].items[0].title(), "No task");

  // In German, the group title and the label must equal their translation keys rather than the
  // English text; English is restored afterwards so later tests in the process are unaffected.
  apply_language(Language::De);
  const Items german = task_items({}, {}, {});
  EXPECT_EQ(german[0].title, translate_key("picker.unassigned"));
  EXPECT_EQ(german[0].items[0].label, translate_key("common.no_task"));
  EXPECT_NE(german[0].items[0].label, "No task");
  apply_language(Language::En);
}

TEST(ChoiceSearch, MatchesTitlesLowerCasedAndKeepsGroupsByTitle) {
  apply_language(Language::En);
  const Items items = task_items({{1, "Alpha", false}, {2, "Ops", false}},
                                 {{7, 1, "Design", 0, false}, {8, 2, "Deploy", 0, false}}, {});
  // "ALP" matches the item labelled "Design" because matching runs on the lower-cased title "alpha
  // › design", not on the label alone.
  EXPECT_TRUE(choice_item_matches("ALP", items[1].items[0]));
  EXPECT_TRUE(choice_item_matches("no", items[0].items[0]));
  // The no-task item's title has no project part, so the group title "Unassigned" is not found in
  // it.
  EXPECT_FALSE(choice_item_matches("unassigned", items[0].items[0]));
  // An empty query matches any item.
  EXPECT_TRUE(choice_item_matches("", items[2].items[0]));

  // The search takes the query, the group's index and the group; a hit returns that index paired
  // with the positions of the matching items, here item 0 of group 1.
  auto hit = choice_group_search("des", 1, items[1]);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->first, 1);
  EXPECT_EQ(hit->second, std::vector<int>{0});
  // Matches the group's title but none of its items.
  auto title_only = choice_group_search("unass", 0, items[0]);
  ASSERT_TRUE(title_only);
  EXPECT_TRUE(title_only->second.empty());
  // "zzz" is in neither the group title nor any item title, so no result is returned.
  EXPECT_FALSE(choice_group_search("zzz", 2, items[2]));
  // An empty query keeps the whole group, listing each of its items.
  auto all = choice_group_search("", 2, items[2]);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->second, std::vector<int>{0});
  // Full Unicode lower-casing: "ÉTÉ" finds "été".
  const Items accents = task_items({{1, "Projekt", false}}, {{5, 1, "été", 0, false}}, {});
  EXPECT_TRUE(choice_item_matches("\u00c9T\u00c9", accents[1].items[0]));
}

// The picker is created with the placeholder key and the page as parent; the page is shown so that
// opening lists, focus and key events work.
class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apply_language(Language::En);
    page.resize(400, 300);
    picker = new_task_picker("common.no_task", &page);
    page.show();
  }
  // Builds one project "Alpha" whose tasks get ids 100, 101, ..., so in sample() id 101 is "Task
  // 1". Equal arguments give equal Items, which lets tests compare picker.items with a fresh
  // sample().
  Items sample(int tasks = 3) {
    std::vector<Task> list;
    for (int i = 0; i < tasks; ++i)
      list.push_back({100 + i, 1, "Task " + std::to_string(i), 0x336699, false});
    return task_items({{1, "Alpha", false}}, list, {});
  }
  QWidget page;
  TaskPicker picker;
};

TEST_F(PickerTest, StartsEmptyAndTheFirstSyncChoosesTheWantedTask) {
  kit::SearchableSelect* select = choice_select(picker);
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->objectName(), "select");
  EXPECT_TRUE(picker.items.empty());
  EXPECT_FALSE(select->selected().has_value());
  // Before any sync there are no items and nothing selected, so the select shows the placeholder
  // given at construction.
  EXPECT_EQ(select->display_text(), "No task");  // the placeholder

  // With no wanted task the first sync selects {0, 0}, the no-task item in the Unassigned group,
  // so "no task" is a real selection rather than none.
  sync_task_picker(picker, sample(), std::nullopt);
  EXPECT_EQ(picker.items, sample());
  ASSERT_TRUE(select->selected().has_value());
  EXPECT_EQ(chosen_task(picker), std::nullopt);
  EXPECT_EQ(*select->selected(), (kit::SelectIndex{0, 0})) << "none chooses the no-task item";

  // 101 is the second sample task; the shown text is its full title.
  sync_task_picker(picker, sample(), 101);
  EXPECT_EQ(chosen_task(picker), 101);
  EXPECT_EQ(select->display_text(), "Alpha \u203a Task 1");
  // A wanted id that is not among the items clears the selection instead of keeping the previous
  // row.
  sync_task_picker(picker, sample(), 555);  // a task no longer listed
  EXPECT_FALSE(select->selected().has_value());
}

TEST_F(PickerTest, UnchangedSyncLeavesTheOpenListItsSearchAndScrollAlone) {
  kit::SearchableSelect* select = choice_select(picker);
  // Forty tasks in a 300x32 select make the open list long enough to scroll; the ASSERT_GT guards
  // that.
  sync_task_picker(picker, sample(40), 120);
  select->resize(300, 32);
  select->open_list();
  ASSERT_TRUE(select->is_open());
  QTest::keyClicks(select->findChild<QLineEdit*>("select-search"), "task");
  QScrollBar* bar = select->list()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum() / 2);
  const int scroll = bar->value();
  QListWidgetItem* current = select->list()->currentItem();
  const int rows = select->list()->count();
  // Counts current-row changes; handing the same rows to the list again would move the current
  // row, and the spy would count it.
  QSignalSpy moved(select->list()->selectionModel(), &QItemSelectionModel::currentChanged);

  // Same items and same wanted id as the sync before.
  sync_task_picker(picker, sample(40), 120);
  EXPECT_TRUE(select->is_open());
  EXPECT_EQ(select->findChild<QLineEdit*>("select-search")->text(), "task");
  EXPECT_EQ(bar->value(), scroll);
  EXPECT_EQ(select->list()->count(), rows);
  EXPECT_EQ(select->list()->currentItem(), current);
  EXPECT_EQ(moved.count(), 0) << "the list was not handed over again";
  EXPECT_EQ(chosen_task(picker), 120);

  // A changed list replaces the rows but keeps the search text, the scroll
  // offset and the highlighted row.
  const QString highlighted = current->text();
  // Forty-one tasks differ from what the picker holds, so the rows are rebuilt; the highlighted
  // row is compared by its text because the old row objects are gone.
  sync_task_picker(picker, sample(41), 120);
  EXPECT_TRUE(select->is_open());
  EXPECT_EQ(select->findChild<QLineEdit*>("select-search")->text(), "task");
  EXPECT_EQ(select->list()->count(), rows + 1);
  EXPECT_EQ(bar->value(), scroll);
  ASSERT_NE(select->list()->currentItem(), nullptr);
  EXPECT_EQ(select->list()->currentItem()->text(), highlighted);
  select->close_list();
}

TEST_F(PickerTest, ConfirmingARowHandsOutTheTaskId) {
  kit::SearchableSelect* select = choice_select(picker);
  sync_task_picker(picker, sample(), std::nullopt);
  QSignalSpy confirmed(select, &kit::SearchableSelect::confirmed);
  // A mouse click on the closed select opens its list.
  QTest::mouseClick(select, Qt::LeftButton);
  ASSERT_TRUE(select->is_open());
  EXPECT_EQ(select->findChild<QLineEdit*>("select-search")->placeholderText(),
            QString::fromStdString(translate_key("picker.search")));
  // "ALP" matches each "Alpha › Task n" and drops the no-task item; the test expects Down from the
  // first highlight to land on Task 1, id 101.
  QTest::keyClicks(select->findChild<QLineEdit*>("select-search"), "ALP");
  QTest::keyClick(select->findChild<QLineEdit*>("select-search"), Qt::Key_Down);
  QTest::keyClick(select->findChild<QLineEdit*>("select-search"), Qt::Key_Return);
  ASSERT_EQ(confirmed.count(), 1);
  // task_id_of reads the task id from the first argument of the confirmed signal.
  EXPECT_EQ(task_id_of(confirmed.at(0).at(0)), 101);

  select->open_list();
  // Only "No task" contains "no", so Return confirms it and the id comes back empty.
  QTest::keyClicks(select->findChild<QLineEdit*>("select-search"), "no");
  QTest::keyClick(select->findChild<QLineEdit*>("select-search"), Qt::Key_Return);
  ASSERT_EQ(confirmed.count(), 2);
  EXPECT_EQ(task_id_of(confirmed.at(1).at(0)), std::nullopt);
}

// Typing into the search field keeps the keyboard there; the highlighted row
// is read as focused once each typed character has rebuilt the rows, and
// never a row that the typing took away, nor the list itself unnamed.
TEST_F(PickerTest, EachTypedCharacterEndsWithOneFocusOnTheHighlightedRow) {
  kit::SearchableSelect* select = choice_select(picker);
  // Twelve tasks, ids 100 to 111, with Task 5 (id 105) chosen.
  sync_task_picker(picker, sample(12), 105);
  select->open_list();
  ASSERT_TRUE(select->is_open());
  auto* search = select->findChild<QLineEdit*>("select-search");
  ASSERT_NE(search, nullptr);
  // Records accessibility events while alive; it is cleared before each keystroke so that each
  // character's events are counted on their own.
  test::AccessEvents heard;
  // After "task 1" the rows whose titles contain it are Task 1, Task 10 and Task 11; the final
  // highlight must be Task 1.
  for (const char* typed : {"t", "a", "s", "k", " ", "1"}) {
    SCOPED_TRACE(typed);
    heard.clear();
    QTest::keyClicks(search, typed);
    QListWidgetItem* row = select->list()->currentItem();
    ASSERT_NE(row, nullptr);
    // Exactly one event: no focus is reported on a removed row or on the list itself.
    ASSERT_EQ(heard.heard().size(), 1u);
    const test::AccessEvents::Heard& h = heard.heard().front();
    EXPECT_EQ(h.type, QAccessible::Focus);
    EXPECT_EQ(h.object, select->list());
    EXPECT_EQ(h.role, QAccessible::ListItem);
    // The reported name must be the row's AccessibleTextRole data, and that must not be empty.
    EXPECT_EQ(h.name, row->data(Qt::AccessibleTextRole).toString());
    EXPECT_FALSE(h.name.isEmpty());
  }
  EXPECT_EQ(select->list()->currentItem()->text(), "Task 1");
  select->close_list();
}

// A screen reader reads each row of the open list as the list shows it: a
// header as its group, in the language shown, and a task with its project.
TEST_F(PickerTest, TheOpenListReadsHeadersAsGroupsAndRowsWithTheirProject) {
  // German is set before the picker builds its rows; the expected texts are read through
  // translate_key, except the header description.
  apply_language(Language::De);
  kit::SearchableSelect* select = choice_select(picker);
  sync_task_picker(picker,
                   task_items({{1, "Internal", false}}, {{7, 1, "API", 0x336699, false}}, {}),
                   std::nullopt);
  select->open_list();
  ASSERT_TRUE(select->is_open());
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(select->list());
  ASSERT_NE(list, nullptr);
  QStringList read;
  // Each accessible child is one row as displayed, headers included.
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* row = list->child(i);
    ASSERT_NE(row, nullptr);
    read << row->text(QAccessible::Name) + " | " + row->text(QAccessible::Description);
  }
  const QString unassigned = QString::fromStdString(translate_key("picker.unassigned"));
  const QString no_task = QString::fromStdString(translate_key("common.no_task"));
  // Headers read the group title as their name and "Gruppe" as their description; task rows read
  // "label, group" with an empty description.
  const QStringList expected{unassigned + " | Gruppe", no_task + ", " + unassigned + " | ",
                             "Internal | Gruppe", "API, Internal | "};
  EXPECT_EQ(read.join('\n').toStdString(), expected.join('\n').toStdString());
  select->close_list();
  // Restores English for the tests that follow.
  apply_language(Language::En);
}

}  // namespace
}  // namespace tolva

/*
 * Tests SearchableSelect through a fixture that shows one select filled from fruit(): the closed
 * box's text, lookup by value, filtering by the default and a custom search rule, keyboard and
 * mouse choosing, replacing the groups while open, closing by a second click and the placeholders'
 * language. SelectIndex values are a group index then an item index within it, and confirmed
 * carries the chosen item's value. The list shows a header row for each titled group, which is
 * never a choice.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "i18n/i18n.h"
#include "ui/kit/select.h"

namespace tolva::kit {
namespace {

// The untitled first group gives None with no header row; the other items carry values 1 to 4, and
// their titles start with the group name.
std::vector<SelectGroup> fruit() {
  return {
      {"", {{"None", "", std::nullopt, QVariant()}}},
      {"Red",
       {{"Apple", "Red › Apple", QColor(0xff0000), 1},
        {"Cherry", "Red › Cherry", QColor(0xcc0000), 2}}},
      {"Yellow",
       {{"Banana", "Yellow › Banana", QColor(0xffff00), 3},
        {"Lemon", "Yellow › Lemon", std::nullopt, 4}}},
  };
}

// Row texts in list order, headers included; the list holds only rows the current search keeps.
QStringList rows(SearchableSelect& s) {
  QStringList out;
  for (int i = 0; i < s.list()->count(); ++i) out << s.list()->item(i)->text();
  return out;
}

class SelectTest : public ::testing::Test {
 protected:
  // The texts are set before the groups, and the select is shown and exposed so clicks and the
  // popup work.
  void SetUp() override {
    select.setObjectName("select");
    select.set_placeholder("Pick one");
    select.set_search_placeholder("Search…");
    select.set_groups(fruit());
    select.resize(260, 32);
    select.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&select));
  }
  SearchableSelect select;
};

TEST_F(SelectTest, ClosedBoxShowsPlaceholderThenTheChosenTitle) {
  EXPECT_EQ(select.display_text(), "Pick one");
  // Group 1, item 1 is Cherry; the closed box shows the item's title rather than its label.
  select.set_selected(SelectIndex{1, 1});
  EXPECT_EQ(select.display_text(), "Red › Cherry");
  // An index past the groups clears the selection instead of keeping the old one.
  select.set_selected(SelectIndex{7, 0});
  EXPECT_FALSE(select.selected().has_value());
  EXPECT_EQ(*select.find_value(QVariant()), (SelectIndex{0, 0}));
  EXPECT_EQ(*select.find_value(4), (SelectIndex{2, 1}));
  EXPECT_FALSE(select.find_value(99).has_value());
}

TEST_F(SelectTest, SearchFiltersRowsAndKeepsGroupsMatchedByTitle) {
  QTest::mouseClick(&select, Qt::LeftButton);
  ASSERT_TRUE(select.is_open());
  EXPECT_EQ(select.findChild<QLineEdit*>("select-search")->placeholderText(), "Search…");
  EXPECT_EQ(rows(select),
            (QStringList{"None", "Red", "Apple", "Cherry", "Yellow", "Banana", "Lemon"}));
  EXPECT_FALSE(select.list()->item(1)->flags() & Qt::ItemIsSelectable) << "headers are not choices";

  // "an" keeps only Banana, and the Yellow header comes with it.
  QTest::keyClicks(select.findChild<QLineEdit*>("select-search"), "an");
  EXPECT_EQ(rows(select), (QStringList{"Yellow", "Banana"}));
  select.findChild<QLineEdit*>("select-search")->clear();
  // Upper case still matches, and through the titles, which hold "Red", both Red items are kept.
  QTest::keyClicks(select.findChild<QLineEdit*>("select-search"), "RED");
  EXPECT_EQ(rows(select), (QStringList{"Red", "Apple", "Cherry"})) << "titles hold the group name";
  select.findChild<QLineEdit*>("select-search")->setText("Yel");
  // The rule gets the query and each group; it returns the item indexes to keep, where an empty
  // vector keeps the header alone and nullopt drops the group. With "Yel" only the Yellow header
  // stays.
  select.set_search(
      [](const QString& q, int, const SelectGroup& g) -> std::optional<std::vector<int>> {
        if (g.title.contains(q)) return std::vector<int>();
        return std::nullopt;
      });
  EXPECT_EQ(rows(select), (QStringList{"Yellow"})) << "a group kept for its title alone";
  // An empty rule restores the default, which reruns on the text already typed and keeps both
  // Yellow items.
  select.set_search({});  // back to the default rule, with the same text
  EXPECT_EQ(rows(select), (QStringList{"Yellow", "Banana", "Lemon"}));
}

TEST_F(SelectTest, KeyboardMovesOverChoicesAndEnterConfirms) {
  QSignalSpy confirmed(&select, &SearchableSelect::confirmed);
  select.setFocus();
  // Down on the focused closed box opens the list with None as the current row.
  QTest::keyClick(&select, Qt::Key_Down);
  ASSERT_TRUE(select.is_open());
  QLineEdit* search = select.findChild<QLineEdit*>("select-search");
  EXPECT_EQ(select.list()->currentItem()->text(), "None");
  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_EQ(select.list()->currentItem()->text(), "Apple") << "the header is skipped";
  // Apple to Cherry, then past the Yellow header to Banana.
  QTest::keyClick(search, Qt::Key_Down);
  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_EQ(select.list()->currentItem()->text(), "Banana");
  QTest::keyClick(search, Qt::Key_Up);
  EXPECT_EQ(select.list()->currentItem()->text(), "Cherry");
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_FALSE(select.is_open());
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed.at(0).at(0).toInt(), 2);
  EXPECT_EQ(select.display_text(), "Red › Cherry");

  // Reopening starts on the chosen row; Escape closes without a choice.
  select.open_list();
  // Reopening starts on the stored choice with an empty search, whatever was typed before.
  EXPECT_EQ(select.list()->currentItem()->text(), "Cherry");
  EXPECT_EQ(select.findChild<QLineEdit*>("select-search")->text(), "");
  QTest::keyClick(select.findChild<QLineEdit*>("select-search"), Qt::Key_Escape);
  EXPECT_FALSE(select.is_open());
  EXPECT_EQ(confirmed.count(), 1);
}

TEST_F(SelectTest, ClickingARowConfirmsIt) {
  QSignalSpy confirmed(&select, &SearchableSelect::confirmed);
  select.open_list();
  QListWidget* list = select.list();
  QListWidgetItem* banana = list->findItems("Banana", Qt::MatchExactly).front();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(banana).center());
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed.at(0).at(0).toInt(), 3);
  QListWidgetItem* header = nullptr;
  // The confirmed click closed the list, so it is opened again before the header click.
  select.open_list();
  header = list->findItems("Red", Qt::MatchExactly).front();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(header).center());
  EXPECT_EQ(confirmed.count(), 1) << "a header is not a choice";
  select.close_list();
}

TEST_F(SelectTest, ReplacingTheListKeepsTheChoiceByValueAndTheOpenSearch) {
  // Group 2, item 1 is Lemon, value 4.
  select.set_selected(SelectIndex{2, 1});  // Lemon
  select.open_list();
  QTest::keyClicks(select.findChild<QLineEdit*>("select-search"), "e");
  auto more = fruit();
  // Green goes in at index 1, moving Yellow to index 3; the choice follows its value to {3, 1},
  // and the open search "e" stays and also matches Lime.
  more.insert(more.begin() + 1, SelectGroup{"Green", {{"Lime", "Green › Lime", std::nullopt, 5}}});
  select.set_groups(more);
  EXPECT_TRUE(select.is_open());
  EXPECT_EQ(select.findChild<QLineEdit*>("select-search")->text(), "e");
  EXPECT_EQ(*select.selected(), (SelectIndex{3, 1}));
  EXPECT_TRUE(rows(select).contains("Lime"));
  auto fewer = fruit();
  // Dropping Yellow removes value 4, so the choice is cleared and the placeholder shows again.
  fewer.pop_back();
  select.set_groups(fewer);
  EXPECT_FALSE(select.selected().has_value());
  EXPECT_EQ(select.display_text(), "Pick one");
  select.close_list();
}

}  // namespace
}  // namespace tolva::kit

namespace tolva::kit {
namespace {

TEST_F(SelectTest, ClickingTheBoxAgainClosesTheList) {
  QTest::mouseClick(&select, Qt::LeftButton);
  ASSERT_TRUE(select.is_open());
  QTest::mouseClick(&select, Qt::LeftButton);
  // Whatever the click left queued has run.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(select.is_open());
}

}  // namespace
}  // namespace tolva::kit

namespace tolva::kit {
namespace {

// With no placeholders set, the select uses the kit's texts; switching the language changes the
// closed box and the search field on its next opening, and English is restored at the end.
TEST(SelectDefaults, PlaceholdersAreTheKitsOwnTextsInTheCurrentLanguage) {
  SearchableSelect s;
  s.set_groups({{"", {{"One", "", std::nullopt, 1}}}});
  EXPECT_EQ(s.display_text(), "Select");
  apply_language(Language::De);
  EXPECT_EQ(s.display_text(), QString::fromUtf8("Auswählen"));
  s.open_list();
  EXPECT_EQ(s.findChild<QLineEdit*>("select-search")->placeholderText(),
            QString::fromUtf8("Suchen…"));
  s.close_list();
  apply_language(Language::En);
  s.open_list();
  EXPECT_EQ(s.findChild<QLineEdit*>("select-search")->placeholderText(), "Search…");
  s.close_list();
}

}  // namespace
}  // namespace tolva::kit

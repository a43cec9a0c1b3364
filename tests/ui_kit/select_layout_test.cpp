#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "ui/kit/select.h"

namespace tolva::kit {
namespace {

std::vector<SelectGroup> groups() {
  return {
      {"Unassigned", {{"No task", "", std::nullopt, QVariant()}}},
      {"Client work",
       {{"Design", "Client work › Design", QColor(0x2563eb), 1},
        {"Review", "Client work › Review", QColor(0x16a34a), 2},
        {"Support", "Client work › Support", QColor(0xdc2626), 3}}},
      {"Internal", {{"Admin", "Internal › Admin", std::nullopt, 4}}},
  };
}

std::vector<QRect> open_rows(SearchableSelect& s) {
  s.open_list();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(s.popup()));
  std::vector<QRect> out;
  QListWidget* list = s.list();
  for (int i = 0; i < list->count(); ++i) out.push_back(list->visualItemRect(list->item(i)));
  s.close_list();
  return out;
}

// A new select (the entry form makes one each time it opens) lays its list
// out on the first opening as on the next: every row as tall as it asks,
// each starting where the one above ends.
TEST(SelectLayout, TheFirstOpeningLaysRowsOutAsTheSecondDoes) {
  QWidget window;
  window.resize(400, 300);
  auto* select = new SearchableSelect(&window);
  select->set_groups(groups());
  select->setGeometry(20, 20, 260, 32);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const std::vector<QRect> first = open_rows(*select);
  const std::vector<QRect> second = open_rows(*select);
  ASSERT_EQ(first.size(), 8u);  // three headers, five choices
  EXPECT_EQ(first, second);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].height(), select->list()->sizeHintForRow(static_cast<int>(i))) << i;
    if (i > 0) {
      EXPECT_EQ(first[i].top(), first[i - 1].bottom() + 1) << i;
    }
  }
}

}  // namespace
}  // namespace tolva::kit

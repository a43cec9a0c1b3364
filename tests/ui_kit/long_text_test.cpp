// Texts of megabytes in the kit's label, input and select: each lays out a
// bounded prefix, and an input gives the stored text back whole while the
// user leaves it as shown.
#include <gtest/gtest.h>

#include <string>

#include <QListWidget>

#include "ui/kit/elided_label.h"
#include "ui/kit/select.h"
#include "ui/kit/text_input.h"
#include "util/text.h"

namespace tolva::kit {
namespace {

// About 10 MB of words on one line.
std::string ten_megabytes() {
  std::string text = "Lorem";
  while (text.size() < 10'000'000) text += " ipsum dolor sit amet";
  return text;
}

TEST(LongText, AnElidedLabelShowsTheStartOfTenMegabytes) {
  const QString text = QString::fromStdString(ten_megabytes());
  ElidedLabel label;
  label.setText(text);
  label.resize(300, 20);
  const QString shown = label.shown_text();
  EXPECT_TRUE(shown.startsWith("Lorem ipsum")) << shown.left(40).toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_LE(label.bounded_text().size(), static_cast<qsizetype>(kShownChars) + 1);
  EXPECT_EQ(label.text().size(), text.size());  // the label keeps what it was given
  EXPECT_GT(label.sizeHint().width(), 300);
  // A short text is drawn whole and unchanged.
  label.setText("Short");
  EXPECT_EQ(label.bounded_text(), "Short");
  EXPECT_EQ(label.shown_text(), "Short");
}

TEST(LongText, ShownTextCountsCharactersNotUnits) {
  QString smileys;
  for (size_t i = 0; i < kShownChars; ++i) smileys += QString::fromUtf8("\U0001F600");
  EXPECT_EQ(shown_text(smileys), smileys);
  EXPECT_EQ(shown_text(smileys + "x"), smileys + QChar(0x2026));
  EXPECT_EQ(shown_text(std::string_view("abc")), "abc");
}

TEST(LongText, AnInputShowsAPrefixAndKeepsTheStoredTextUntilEdited) {
  const std::string stored = ten_megabytes();
  TextInput input;
  input.set_kept_text(stored);
  EXPECT_LE(input.text().size(), static_cast<qsizetype>(kShownChars) + 1);
  EXPECT_TRUE(input.text().startsWith("Lorem ipsum"));
  EXPECT_EQ(input.kept_text(), stored);
  // An edit takes what is shown; undoing it gives the stored text back.
  input.end(false);
  input.insert("!");
  EXPECT_EQ(input.kept_text(), input.text().toStdString());
  input.undo();
  EXPECT_EQ(input.kept_text(), stored);
  input.set_kept_text("plain");
  EXPECT_EQ(input.text(), "plain");
  EXPECT_EQ(input.kept_text(), "plain");
}

TEST(LongText, ASelectLaysOutABoundedPrefixOfEveryName) {
  const QString name = QString::fromStdString(ten_megabytes());
  SearchableSelect select;
  SelectGroup group;
  group.title = name;
  SelectItem item;
  item.label = name;
  item.title = name + " \u203a " + name;
  item.value = 7;
  group.items.push_back(item);
  select.set_groups({group});
  select.set_selected(SelectIndex{0, 0});
  EXPECT_TRUE(select.display_text().startsWith("Lorem ipsum"));
  EXPECT_LE(select.display_text().size(), static_cast<qsizetype>(kShownChars) + 1);
  EXPECT_LE(select.sizeHint().width(), 360);
  EXPECT_EQ(select.find_value(7), (SelectIndex{0, 0}));
  select.open_list();
  ASSERT_NE(select.list(), nullptr);
  for (int r = 0; r < select.list()->count(); ++r)
    EXPECT_LE(select.list()->item(r)->text().size(), static_cast<qsizetype>(kShownChars) + 1);
  select.close_list();
}

}  // namespace
}  // namespace tolva::kit

/*
 * Checks the kit's Qt helpers. These are UTF-8 to QString conversion and back, translated keys
 * with placeholders, and setters that report whether they changed a widget and leave it alone when
 * not. Also covered are the role, tone and today properties that the style sheet selects on and
 * that must repolish an already polished widget.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "i18n/i18n.h"
#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/theme.h"

namespace tolva::kit {
namespace {

TEST(QtGlue, TextCrossesBetweenUtf8AndQStringWhole) {
  const std::string text = "Gr\u00fc\u00dfe \u2013 \U0001F600";
  EXPECT_EQ(qs(text), QString::fromUtf8(text.c_str()));
  // The round trip keeps every character, including one outside the 16-bit range.
  EXPECT_EQ(to_std(qs(text)), text);
  // A view need not end in a NUL: only its own characters are taken.
  EXPECT_EQ(qs(std::string_view("abcdef", 3)), "abc");
  // An empty view gives a null QString.
  EXPECT_EQ(qs(std::string_view()), QString());
}

TEST(QtGlue, TranslationFillsThePlaceholders) {
  apply_language(Language::En);
  // The %{name} placeholder takes the given value; a key without values translates the same as
  // `translate_key`.
  const QString text = tr_key("common.archived_task", {{"name", "Design"}});
  EXPECT_TRUE(text.contains("Design")) << text.toStdString();
  EXPECT_FALSE(text.contains("%{")) << text.toStdString();
  EXPECT_EQ(tr_key("common.cancel"), qs(translate_key("common.cancel")));
}

TEST(QtGlue, SettersTouchTheWidgetOnlyWhenTheValueDiffers) {
  QLineEdit input;
  // Each setter returns true only when it changed the widget; an equal value leaves the widget
  // untouched.
  EXPECT_TRUE(set_text_if_changed(&input, "abc"));
  input.setCursorPosition(1);
  // setText would move the cursor to the end.
  EXPECT_FALSE(set_text_if_changed(&input, "abc"));
  EXPECT_EQ(input.cursorPosition(), 1);

  QLabel label;
  EXPECT_TRUE(set_tip_if_changed(&label, "tip"));
  EXPECT_FALSE(set_tip_if_changed(&label, "tip"));
  EXPECT_EQ(label.toolTip(), "tip");

  QWidget parent;
  auto* child = new QWidget(&parent);
  // A child of an unshown parent is not visible, yet it counts as shown because it was never
  // hidden.
  EXPECT_FALSE(set_visible_if_changed(child, true)) << "a child not hidden counts as shown";
  EXPECT_TRUE(set_visible_if_changed(child, false));
  EXPECT_TRUE(child->isHidden());
  EXPECT_FALSE(set_visible_if_changed(child, false));
  EXPECT_TRUE(set_visible_if_changed(child, true));
  EXPECT_FALSE(child->isHidden());
}

// The kit's buttons draw their label with "&" doubled, and none while icon-only.
TEST(QtGlue, TheTextSetterTakesAKitButtonByItsLabel) {
  Button b("Tom & Jerry");
  EXPECT_FALSE(set_text_if_changed(&b, "Tom & Jerry"));
  // The kit button keeps the label and draws it with "&" doubled, so no mnemonic shortcut is made;
  // the setter compares with the label, not the drawn text.
  EXPECT_EQ(b.text(), "Tom && Jerry");
  EXPECT_TRUE(set_text_if_changed(&b, "Laurel & Hardy"));
  EXPECT_EQ(b.label(), "Laurel & Hardy");
  EXPECT_EQ(b.text(), "Laurel && Hardy") << "no mnemonic";
  EXPECT_TRUE(b.shortcut().isEmpty());

  std::unique_ptr<Button> only(icon_button("icons/trash.svg", "Delete"));
  only->setToolTip("Delete (Del)");
  // An icon-only button draws no text, yet the setter still compares with its label, and a new
  // label becomes its accessible name.
  EXPECT_FALSE(set_text_if_changed(only.get(), "Delete"));
  EXPECT_TRUE(set_text_if_changed(only.get(), "Remove"));
  EXPECT_EQ(only->label(), "Remove");
  EXPECT_EQ(only->text(), "") << "an icon-only button draws no label";
  EXPECT_EQ(only->accessibleName(), "Remove");

  // A SidebarItem is likewise set and compared by its label.
  SidebarItem item("nav-x", "icons/folder.svg", "R&D");
  EXPECT_FALSE(set_text_if_changed(&item, "R&D"));
  EXPECT_TRUE(set_text_if_changed(&item, "Q&A"));
  EXPECT_EQ(item.label(), "Q&A");
}

TEST(StyleRole, EveryRoleIsASelectorOfTheStyleSheet) {
  const QString sheet = Theme::instance().style_sheet();
  std::set<std::string> names;
  // None has no name. Each value after None up to Toggle needs a distinct name that appears as a
  // [kit="..."] selector in the style sheet.
  EXPECT_EQ(style_role_name(StyleRole::None), nullptr);
  for (int i = static_cast<int>(StyleRole::None) + 1; i <= static_cast<int>(StyleRole::Toggle);
       ++i) {
    const char* name = style_role_name(static_cast<StyleRole>(i));
    ASSERT_NE(name, nullptr) << i;
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_TRUE(sheet.contains(QStringLiteral("[kit=\"%1\"]").arg(name))) << name;
  }
}

TEST(StyleRole, RestylesAPolishedWidgetOnChangeAndLeavesAnUnpolishedOneAlone) {
  QLabel fresh;
  // On an unpolished widget only the property is set; the style applies once it is polished.
  EXPECT_TRUE(set_style_role(&fresh, StyleRole::Muted));
  EXPECT_EQ(fresh.property("kit").toString(), "muted");
  EXPECT_FALSE(fresh.testAttribute(Qt::WA_WState_Polished)) << "polished once, when shown";
  fresh.ensurePolished();
  EXPECT_EQ(fresh.palette().color(fresh.foregroundRole()), palette().muted_foreground);

  QLabel label;
  label.ensurePolished();
  const QColor plain = label.palette().color(label.foregroundRole());
  ASSERT_NE(plain, palette().muted_foreground);
  // On a polished widget a change repolishes it at once. The same role again returns false, and
  // None removes the property and restores the plain colour.
  EXPECT_TRUE(set_style_role(&label, StyleRole::Muted));
  EXPECT_EQ(label.palette().color(label.foregroundRole()), palette().muted_foreground);
  EXPECT_FALSE(set_style_role(&label, StyleRole::Muted));
  EXPECT_TRUE(set_style_role(&label, StyleRole::None));
  EXPECT_FALSE(label.property("kit").isValid());
  EXPECT_EQ(label.palette().color(label.foregroundRole()), plain);
}

TEST(StyleTone, EveryToneIsASelectorOfTheStyleSheet) {
  const QString sheet = Theme::instance().style_sheet();
  EXPECT_EQ(style_tone_name(StyleTone::None), nullptr);
  for (StyleTone tone : {StyleTone::Muted, StyleTone::Danger}) {
    const char* name = style_tone_name(tone);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(sheet.contains(QStringLiteral("[tone=\"%1\"]").arg(name))) << name;
  }
}

TEST(StyleTone, RestylesAPolishedWidgetOnChangeOnly) {
  // A button with no role takes the muted tone and a caption label the danger tone, each checked
  // against a Palette member through a member pointer.
  const struct {
    StyleRole role;
    StyleTone tone;
    QColor Palette::*color;
  } cases[] = {{StyleRole::None, StyleTone::Muted, &Palette::muted_foreground},
               {StyleRole::Caption, StyleTone::Danger, &Palette::danger}};
  for (const auto& c : cases) {
    QPushButton button;
    QLabel label;
    QWidget* w = c.role == StyleRole::None ? static_cast<QWidget*>(&button) : &label;
    set_style_role(w, c.role);
    w->ensurePolished();
    const QColor plain = w->palette().color(w->foregroundRole());
    const QColor want = palette().*c.color;
    ASSERT_NE(plain, want) << style_tone_name(c.tone);
    EXPECT_TRUE(set_style_tone(w, c.tone));
    EXPECT_EQ(w->property("tone").toString(), style_tone_name(c.tone));
    EXPECT_EQ(w->palette().color(w->foregroundRole()), want) << style_tone_name(c.tone);
    // As with roles, an unchanged tone returns false, and None drops the property and brings back
    // the plain colour.
    EXPECT_FALSE(set_style_tone(w, c.tone));
    EXPECT_TRUE(set_style_tone(w, StyleTone::None));
    EXPECT_FALSE(w->property("tone").isValid());
    EXPECT_EQ(w->palette().color(w->foregroundRole()), plain) << style_tone_name(c.tone);
  }
}

TEST(TodayMark, ChangesOnlyWhenTheMarkDiffersAndNoneIsUnmarked) {
  QLabel label;
  // Clearing a mark never set changes nothing; after one is set, clearing stores an explicit false
  // instead of removing the property.
  EXPECT_FALSE(set_today_mark(&label, false));
  EXPECT_FALSE(label.property("today").isValid());
  EXPECT_TRUE(set_today_mark(&label, true));
  EXPECT_EQ(label.property("today"), QVariant(true));
  EXPECT_FALSE(set_today_mark(&label, true));
  EXPECT_TRUE(set_today_mark(&label, false));
  EXPECT_EQ(label.property("today"), QVariant(false));
}

}  // namespace
}  // namespace tolva::kit

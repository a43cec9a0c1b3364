/*
 * Checks the kit's process-wide theme and its translated texts. The theme tests cover four things:
 * the application owns the single Theme. Forcing Light or Dark swaps the palette roles, the
 * application QPalette and the installed style sheet, and emits changed only on a real switch. A
 * ring drawn by paint_focus_ring matches the style sheet's focus frame on a line edit. System
 * follows the reported desktop scheme only while it is the choice. The KitTexts tests switch
 * languages with apply_language: kit_text prefers a toolkit key and falls back to the English it
 * is given, and Qt's own strings go through the installed translator.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include "i18n/i18n.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva::kit {
namespace {

class ThemeTest : public ::testing::Test {
 protected:
  // Theme is one object shared by every test in the process, so each test hands it back in a known
  // state: desktop scheme reset to 0 and Light forced. Without this, a Dark or System choice would
  // leak into the tests that follow.
  void TearDown() override {
    Theme::instance().set_desktop_scheme(0);
    Theme::instance().apply(ThemeChoice::Light);
  }
};

TEST_F(ThemeTest, TheApplicationOwnsTheOneTheme) {
  Theme& theme = Theme::instance();
  // Parented to the QCoreApplication, the theme lives as long as the application and is deleted
  // with it; the second instance() call must hand back the very same object.
  EXPECT_EQ(theme.parent(), QCoreApplication::instance());
  EXPECT_EQ(&Theme::instance(), &theme);
}

TEST_F(ThemeTest, ForcedModesSwitchRolesAndTheInstalledStyleSheet) {
  Theme& theme = Theme::instance();
  theme.apply(ThemeChoice::Light);
  const Palette light = theme.palette();
  const QString light_sheet = qApp->styleSheet();
  // Light means a background lighter than the foreground, and the border role's colour name
  // appears in the sheet only if roles were substituted into it.
  EXPECT_GT(light.background.lightness(), light.foreground.lightness());
  EXPECT_TRUE(light_sheet.contains(light.border.name()));

  // The spy starts after the Light apply, so it counts only the switch to Dark and the repeated
  // apply below.
  QSignalSpy changed(&theme, &Theme::changed);
  theme.apply(ThemeChoice::Dark);
  EXPECT_EQ(theme.mode(), ThemeMode::Dark);
  EXPECT_EQ(changed.count(), 1);
  const Palette dark = theme.palette();
  EXPECT_LT(dark.background.lightness(), dark.foreground.lightness());
  EXPECT_NE(dark.background, light.background);
  EXPECT_NE(qApp->styleSheet(), light_sheet);
  EXPECT_TRUE(qApp->styleSheet().contains(dark.border.name()));
  // apply also sets the application's QPalette, so widgets that paint from QPalette::Window follow
  // the mode as well as styled ones.
  EXPECT_EQ(qApp->palette().color(QPalette::Window), dark.background);
  EXPECT_FALSE(qApp->styleSheet().contains('@')) << "every role placeholder is filled";

  // Applying the same mode again changes nothing.
  theme.apply(ThemeChoice::Dark);
  // Still 1: applying the choice already in force emits no changed signal.
  EXPECT_EQ(changed.count(), 1);
}

// Paints only the focus ring, as a widget that draws its own focus does.
class Ringed : public QWidget {
 protected:
  // Fills with QPalette::Base, then draws the kit's ring over the whole rect with the arguments 6
  // and 1, so its left edge can be compared with the line edit's style-sheet focus frame at the
  // same spot.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    paint_focus_ring(p, QRectF(rect()), 6, 1);
  }
};

TEST_F(ThemeTest, APaintedFocusRingIsTheStyleSheetsFocusFrameInBothModes) {
  // Both forced modes are checked, because the frame colour is a palette role and differs between
  // them.
  for (ThemeChoice mode : {ThemeChoice::Light, ThemeChoice::Dark}) {
    Theme::instance().apply(mode);
    QWidget window;
    auto* input = new QLineEdit(&window);
    auto* ringed = new Ringed();
    ringed->setParent(&window);
    input->setGeometry(10, 10, 200, 30);
    ringed->setGeometry(10, 60, 200, 30);
    window.resize(220, 100);
    window.show();
    window.activateWindow();
    // hasFocus below only holds once the window is active, so the wait must succeed before focus
    // is set.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    input->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(input->hasFocus());
    // The middle of the left edge: the frame's colour over the background.
    const QColor framed = input->grab().toImage().pixelColor(0, 15);
    // Both widgets are 200x30, so (0, 15) is the same spot on each grab.
    const QColor painted = ringed->grab().toImage().pixelColor(0, 15);
    EXPECT_NE(framed, Theme::instance().palette().background) << "the input shows its focus";
    // Each channel may differ by at most one step; the name() values are printed so a mismatch
    // shows both colours.
    EXPECT_LE(std::abs(framed.red() - painted.red()), 1)
        << framed.name().toStdString() << " " << painted.name().toStdString();
    EXPECT_LE(std::abs(framed.green() - painted.green()), 1);
    EXPECT_LE(std::abs(framed.blue() - painted.blue()), 1);
  }
}

TEST_F(ThemeTest, SystemFollowsTheDesktopSchemeOnlyWhileChosen) {
  Theme& theme = Theme::instance();
  // set_desktop_scheme changes the mode only while the choice is System, but the reported value is
  // always kept, so choosing System later picks it up, as the last block shows.
  theme.apply(ThemeChoice::System);
  theme.set_desktop_scheme(1);  // portal: prefer dark
  EXPECT_EQ(theme.mode(), ThemeMode::Dark);
  theme.set_desktop_scheme(2);  // prefer light
  EXPECT_EQ(theme.mode(), ThemeMode::Light);

  theme.apply(ThemeChoice::Dark);
  theme.set_desktop_scheme(2);
  EXPECT_EQ(theme.mode(), ThemeMode::Dark) << "a forced mode ignores the desktop";

  theme.set_desktop_scheme(1);
  theme.apply(ThemeChoice::Light);
  EXPECT_EQ(theme.mode(), ThemeMode::Light);
  theme.apply(ThemeChoice::System);
  EXPECT_EQ(theme.mode(), ThemeMode::Dark) << "System picks up the last reported scheme";
}

TEST(KitTexts, ToolkitKeysComeFirstThenTheKitsEnglish) {
  apply_language(Language::De);
  EXPECT_TRUE(toolkit_registered());
  EXPECT_EQ(kit_text("Dialog.cancel", "Cancel"), "Abbrechen");
  EXPECT_EQ(kit_text("Input.Select All", "Select All"), QString::fromUtf8("Alles auswählen"));
  EXPECT_EQ(kit_text("No.such.label", "Fallback"), "Fallback");
  // calendar_month counts from 1 (3 gives März, 12 December) and calendar_weekday from 0, Sunday,
  // to 6.
  EXPECT_EQ(calendar_month(3), QString::fromUtf8("März"));
  EXPECT_EQ(calendar_weekday(0), "So");

  apply_language(Language::Es);
  EXPECT_EQ(kit_text("Dialog.ok", "OK"), "Aceptar");

  apply_language(Language::En);
  EXPECT_EQ(kit_text("Dialog.cancel", "Cancel"), "Cancel");
  EXPECT_EQ(calendar_month(12), "December");
  EXPECT_EQ(calendar_weekday(6), "Sa");
  // Month 0 lies outside 1 to 12 and yields the empty string.
  EXPECT_EQ(calendar_month(0), "");
}

TEST(KitTexts, TranslatorCoversQtsOwnButtonAndMenuTexts) {
  apply_language(Language::Fr);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
  // The translation drops the '&' marker: "&Paste" comes back as "Coller".
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), "Coller");
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"),
            QString::fromUtf8("Tout sélectionner"));
  // A source string the translator does not cover comes back unchanged, ampersand included.
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
  apply_language(Language::En);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
}  // namespace tolva::kit

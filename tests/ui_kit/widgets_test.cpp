/*
 * Drives the kit's widgets through their public calls and real Qt events, then checks geometry,
 * properties, painted or shown text and accessibility events. It covers: figure labels, cards and
 * captions, buttons and their icon gap, and the context menus of text inputs and text areas. It
 * also covers the sidebar's widths, collapsing and footer row, bar and pie charts with their
 * accessible children, the progress bar, the toggle group, text input signals, text area keys and
 * caret following, and the popover. Tests that switch to German set the language back to En, so
 * later tests read English.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "i18n/i18n.h"
#include "support/access_events.h"
#include "support/cut_texts.h"
#include "support/drive.h"
#include "ui/kit/bar_chart.h"
#include "ui/kit/button.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/card.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/icons.h"
#include "ui/kit/pie_chart.h"
#include "ui/kit/popover.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/text_area.h"
#include "ui/kit/text_input.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/toggle_group.h"
#include "ui/kit/tooltip_text.h"

namespace tolva::kit {
namespace {

TEST(FigureLabel, EveryDigitTakesTheSameAdvance) {
  FigureLabel label;
  QFont font = label.font();
  font.setPixelSize(14);
  label.setFont(font);
  tabular_figures(&label);
  EXPECT_TRUE(label.tabular());
  // After tabular_figures every digit has one advance, so "1:11:11" and "0:00:00" measure the same
  // and a changing value keeps its width.
  EXPECT_DOUBLE_EQ(label.text_width("1:11:11"), label.text_width("0:00:00"));
  EXPECT_DOUBLE_EQ(label.text_width("8h 11"), label.text_width("8h 00"));
  label.setText("10:48:59");
  // The size hint is at least the measured text width, so the label is never laid out narrower
  // than its text.
  EXPECT_GE(label.sizeHint().width(), static_cast<int>(label.text_width("10:48:59")));
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(PageElements, CardHoldsTitleThenBodyAndCaptionIsMutedPlainText) {
  auto* body = new QLabel("body");
  // The body goes into the card's layout and becomes a child of the card, so deleting the card
  // through the unique_ptr also deletes the body.
  std::unique_ptr<Card> c(card("", body));
  EXPECT_EQ(c->title(), "");
  ASSERT_EQ(c->layout()->count(), 2);
  EXPECT_EQ(c->layout()->itemAt(0)->widget(), c->title_label()) << "empty title still drawn";
  EXPECT_EQ(c->layout()->itemAt(1)->widget(), body);
  EXPECT_EQ(c->title_label()->textFormat(), Qt::PlainText);
  EXPECT_EQ(c->layout()->spacing(), 12);
  EXPECT_EQ(c->layout()->contentsMargins(), QMargins(16, 16, 16, 16));

  // Markup stays literal: with PlainText the caption shows "<b>A & B</b>" as characters, not bold.
  std::unique_ptr<QLabel> cap(caption("<b>A & B</b>"));
  EXPECT_EQ(cap->textFormat(), Qt::PlainText);
  EXPECT_EQ(cap->property("kit").toString(), "caption");
  // The unqualified palette() here is a kit function in this namespace, not QWidget::palette, and
  // muted_foreground is one of its role colours.
  EXPECT_EQ(cap->palette().color(QPalette::WindowText), palette().muted_foreground);
}

TEST(Buttons, LabelsStayPlainAndBusyButtonsIgnoreClicks) {
  Button b("Tom & Jerry");
  EXPECT_EQ(b.label(), "Tom & Jerry");
  // label() keeps the text as given, while the QPushButton text doubles '&' so Qt draws a literal
  // ampersand and binds no Alt shortcut.
  EXPECT_EQ(b.text(), "Tom && Jerry") << "no mnemonic";
  EXPECT_FALSE(b.autoDefault());
  b.set_variant(Variant::Primary);
  EXPECT_EQ(b.property("variant").toString(), "primary");
  b.set_icon("icons/check.svg");
  EXPECT_FALSE(b.icon().isNull());
  b.show();
  QSignalSpy clicks(&b, &QPushButton::clicked);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  // While busy, both mouse and Space activation are swallowed (the count stays at 1) yet the
  // button stays enabled; clearing busy lets the next click through.
  b.set_busy(true);
  QTest::mouseClick(&b, Qt::LeftButton);
  QTest::keyClick(&b, Qt::Key_Space);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(b.isEnabled());
  b.set_busy(false);
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 2);

  std::unique_ptr<Button> only(icon_button("icons/trash.svg", "Delete", IconColor::Danger));
  EXPECT_EQ(only->text(), "");
  EXPECT_EQ(only->toolTip(), "Delete");
}

TEST(Buttons, IconAndLabelStandAGapApartAndTheButtonMakesRoomForIt) {
  // For each size, the button with an icon must be wider than the plain one by at least the icon's
  // width plus that size's gap (kSmallIconGap for Small, kIconGap for Normal).
  for (ButtonSize size : {ButtonSize::Normal, ButtonSize::Small}) {
    Button plain(QString::fromUtf8("L\u00f6schen"));
    Button with_icon("icons/trash.svg", QString::fromUtf8("L\u00f6schen"), Variant::Danger);
    plain.set_size(size);
    with_icon.set_size(size);
    const int gap = size == ButtonSize::Small ? kSmallIconGap : kIconGap;
    EXPECT_GE(with_icon.sizeHint().width() - plain.sizeHint().width(),
              with_icon.iconSize().width() + gap);
    // A layout short of room gives it no more than its hint.
    EXPECT_EQ(with_icon.minimumSizeHint().width(), with_icon.sizeHint().width());
    // Painting at the hinted size draws without clipping the label.
    with_icon.resize(with_icon.sizeHint());
    EXPECT_FALSE(with_icon.grab().isNull());
  }
  SidebarItem item("today", "icons/layout-dashboard.svg", "Today");
  // Same icon, icon size and "kit" property on both, so the width difference isolates what
  // SidebarItem adds; the test pins it at kIconGap minus 4.
  QPushButton qt_item(kit::icon("icons/layout-dashboard.svg"), "Today");
  qt_item.setIconSize(item.iconSize());
  qt_item.setProperty("kit", "sidebar-item");
  EXPECT_EQ(item.sizeHint().width() - qt_item.sizeHint().width(), kIconGap - 4);
}

// Opens a context menu by sending a QContextMenuEvent at (2, 2) to target, then finds the QMenu
// named "input-menu" among input's children and returns its non-separator action texts. An empty
// list means no menu was built. target defaults to input; a text area passes its viewport, where
// its context events arrive, while the menu is still searched under the area. The menu is closed
// and deleted so the next call finds a freshly built one.
QStringList menu_texts(QWidget* input, QWidget* target = nullptr) {
  if (!target) target = input;
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), input->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(target, &event);
  auto* menu = input->findChild<QMenu*>("input-menu");
  QStringList out;
  if (!menu) return out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  menu->close();
  delete menu;
  return out;
}

TEST(TextInputs, ContextMenuUsesToolkitTextsAndClearIsAnEdit) {
  TextInput input;
  input.setText("hello");
  input.show();
  // In English the menu is the four standard edit actions followed by the kit's Clear.
  EXPECT_EQ(menu_texts(&input), (QStringList{"Cut", "Copy", "Paste", "Select All", "Clear"}));
  // The menu is built on each open, so after switching to German the same input shows German
  // texts.
  apply_language(Language::De);
  EXPECT_EQ(menu_texts(&input),
            (QStringList{"Ausschneiden", "Kopieren", QString::fromUtf8("Einfügen"),
                         QString::fromUtf8("Alles auswählen"), "Leeren"}));
  TextArea area;
  area.setPlainText("x");
  area.show();
  // The area is sent the event on its viewport; it builds the same five entries, ending with
  // Clear, here in German.
  const QStringList area_texts = menu_texts(&area, area.viewport());
  ASSERT_EQ(area_texts.size(), 5);
  EXPECT_EQ(area_texts.last(), "Leeren");
  apply_language(Language::En);

  QSignalSpy edits(&input, &QLineEdit::textEdited);
  // clear_as_edit empties the text as a user edit would: textEdited fires once and the change goes
  // on the undo stack, so undo restores "hello".
  input.clear_as_edit();
  EXPECT_EQ(input.text(), "");
  EXPECT_EQ(edits.count(), 1);
  input.undo();
  EXPECT_EQ(input.text(), "hello");
}

TEST(SidebarWidget, WidthsCollapsingAndActiveItem) {
  Sidebar bar;
  bar.setObjectName("navigation");
  bar.add_group("track", "Track");
  auto* today = bar.add_item("track", "nav-today", "icons/layout-dashboard.svg", "Today");
  bar.add_item("track", "nav-reports", "icons/chart-pie.svg", "Reports & more");
  auto* settings = bar.create_item("nav-settings", "icons/settings.svg", "Settings");
  bar.footer()->layout()->addWidget(settings);
  bar.show();
  // A shown sidebar starts at kExpandedWidth; set_expanded_width resizes it at once, here to
  // kGermanWidth, 216.
  EXPECT_EQ(bar.width(), Sidebar::kExpandedWidth);
  bar.set_expanded_width(Sidebar::kGermanWidth);
  EXPECT_EQ(bar.width(), 216);

  QSignalSpy clicked(&bar, &Sidebar::item_clicked);
  QTest::mouseClick(settings, Qt::LeftButton);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toString(), "nav-settings");

  bar.set_active("nav-today");
  EXPECT_TRUE(today->active());
  EXPECT_FALSE(settings->active());
  bar.set_active("nav-settings");
  EXPECT_FALSE(today->active());
  EXPECT_TRUE(settings->active());

  // Item texts double '&' as Button does, so "Reports & more" is drawn with a literal ampersand.
  EXPECT_EQ(bar.item("nav-reports")->text(), "Reports && more");
  // Collapsing narrows the bar to kCollapsedWidth, empties each item's text, moves the label into
  // its tooltip and hides the group header labels; expanding brings back width 216, the texts and
  // the headers.
  bar.set_collapsed(true);
  EXPECT_EQ(bar.width(), Sidebar::kCollapsedWidth);
  EXPECT_EQ(today->text(), "");
  EXPECT_EQ(today->toolTip(), "Today");
  EXPECT_FALSE(bar.findChild<QLabel*>("group-track")->isVisible());
  bar.set_collapsed(false);
  EXPECT_EQ(bar.width(), 216);
  EXPECT_EQ(today->text(), "Today");
  EXPECT_TRUE(bar.findChild<QLabel*>("group-track")->isVisible());
  EXPECT_EQ(tooltip_with_key("Collapse", "Ctrl+B"), "Collapse (Ctrl+B)");
  // The widths a page sizes itself by.
  EXPECT_EQ(Sidebar::width_for({.collapsed = false, .language = Language::En}), 200);
  EXPECT_EQ(Sidebar::width_for({.collapsed = false, .language = Language::Es}), 200);
  EXPECT_EQ(Sidebar::width_for({.collapsed = false, .language = Language::Fr}), 200);
  // Only German gets the wider expanded width, 216; En, Es and Fr all give 200, and collapsed
  // German gives 48.
  EXPECT_EQ(Sidebar::width_for({.collapsed = false, .language = Language::De}), 216);
  EXPECT_EQ(Sidebar::width_for({.collapsed = true, .language = Language::De}), 48);
  EXPECT_EQ(Sidebar::expanded_width_for(Language::De), Sidebar::kGermanWidth);
}

// Expanded, the footer's menu takes what the update button and the toggle
// leave: a label wider than that is cut with "…", and its whole text is then
// its tooltip (and stays its name).
TEST(SidebarWidget, TheFooterEntryShrinksBesideTheUpdateButtonAndTheToggle) {
  Sidebar bar;
  auto* menu = new QWidget(bar.footer());
  auto* menu_layout = new QVBoxLayout(menu);
  menu_layout->setContentsMargins(0, 0, 0, 0);
  const QString label = "Einstellungen und noch mehr";
  SidebarItem* entry = bar.create_item("nav-settings", "icons/settings.svg", label);
  entry->setParent(menu);
  menu_layout->addWidget(entry);
  auto* update =
      new Button("icons/download.svg", "Update to 1.2.0", Variant::Primary, bar.footer());
  auto* toggle = new Button("icons/panel-left-close.svg", "Collapse", Variant::Ghost, bar.footer());
  toggle->set_icon_only(true);
  // set_footer_parts names the three footer widgets that share the row; once shown, the entry ends
  // up narrower than its size hint, so its label must be cut.
  bar.set_footer_parts(menu, update, toggle);
  bar.set_collapsed(false);
  bar.show();
  QApplication::processEvents();
  ASSERT_EQ(bar.width(), Sidebar::kExpandedWidth);

  // painted_text gives the text the entry draws at its current width, from its button option and
  // the icon gap.
  const auto painted = [entry] {
    return painted_text(entry, test::button_option(entry), kIconGap);
  };
  // The x of w's right edge in the sidebar's coordinates.
  const auto right_in_bar = [&bar](QWidget* w) {
    return w->mapTo(&bar, QPoint(w->width(), 0)).x();
  };
  EXPECT_LT(entry->width(), entry->sizeHint().width());
  EXPECT_LE(right_in_bar(toggle), bar.width());
  // The entry ends before the update button begins, so the two do not overlap.
  EXPECT_LT(right_in_bar(entry), update->mapTo(&bar, QPoint()).x());
  // U+2026 is the ellipsis that marks a cut label; the failure message prints what was drawn.
  EXPECT_TRUE(painted().endsWith(QChar(0x2026))) << painted().toStdString();
  EXPECT_EQ(entry->toolTip(), label);
  EXPECT_EQ(entry->accessibleName(), label);

  // A label that fits is drawn whole, with no tooltip.
  entry->set_label("Settings");
  QApplication::processEvents();
  EXPECT_EQ(painted(), "Settings");
  EXPECT_EQ(entry->toolTip(), QString());
  // Collapsed, the label is the tooltip again.
  bar.set_collapsed(true);
  QApplication::processEvents();
  EXPECT_EQ(entry->toolTip(), "Settings");
}

TEST(Charts, BarsCarryLabelsAndTooltipsAndHitTestByColumn) {
  BarChart chart;
  chart.resize(350, 170);
  chart.set_bars({{"Mon", 8.0, "8", "8.0 h (target 8.0 h)"},
                  {"Tue", 0.0, "0", "0.0 h (target 8.0 h)"},
                  {"Today", 7.5, "7,5", "7,5 h (target 8,0 h)"}});
  ASSERT_EQ(chart.bars().size(), 3u);
  // Three bars over 350 px give columns of roughly 117 px each: x 10 falls in column 0, 175 in
  // column 1 and 340 in column 2. Hits go by column, so y 10, far above Tue's zero-height bar,
  // still finds it.
  EXPECT_EQ(chart.bar_at(QPoint(10, 100)), 0);
  EXPECT_EQ(chart.bar_at(QPoint(175, 10)), 1) << "an empty bar can still be hovered";
  EXPECT_EQ(chart.bar_at(QPoint(340, 100)), 2);
  // Heights follow the values: 8 is taller than 7.5, and value 0 gives height 0.
  EXPECT_GT(chart.bar_rect(0).height(), chart.bar_rect(2).height());
  EXPECT_EQ(chart.bar_rect(1).height(), 0);
  chart.grab();  // paints without trouble
  EXPECT_EQ(chart.shown_categories(), (QStringList{"Mon", "Tue", "Today"}));

  PieChart pie;
  pie.resize(150, 150);
  // Values 3 and 1 split the ring three quarters to one quarter. Counting clockwise from 12, slice
  // 0 runs to 9 o'clock and slice 1 fills the upper-left quarter; the centre of the 150 px pie is
  // the hole and gives -1.
  pie.set_slices({{3, Qt::red, "a"}, {1, Qt::blue, "b"}});
  EXPECT_EQ(pie.slice_at(QPoint(110, 40)), 0);  // upper right: first slice, clockwise from 12
  EXPECT_EQ(pie.slice_at(QPoint(30, 40)), 1);   // upper left: the last quarter
  EXPECT_EQ(pie.slice_at(QPoint(75, 75)), -1);  // the hole
  pie.grab();

  ProgressBar progress;
  // set_value clamps to 100, so 140 reads back as 100.
  progress.set_value(140);
  EXPECT_EQ(progress.value(), 100);
  progress.set_reached(true);
  EXPECT_TRUE(progress.reached());
}

TEST(Charts, AReaderHearsEachBarAndTheProgressBarsValue) {
  test::AccessEvents heard;
  BarChart chart;
  chart.setAccessibleName("Last 7 days");
  chart.resize(350, 170);
  // The second bar has an empty description, the fourth field.
  chart.set_bars({{"Mon", 8.0, "8", "8.0 h (target 8.0 h)"}, {"Today", 7.5, "7.5", {}}});
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::Chart);
  EXPECT_EQ(face->text(QAccessible::Name), "Last 7 days");
  ASSERT_EQ(face->childCount(), 2);
  QAccessibleInterface* monday = face->child(0);
  // A bar's accessible name joins its label and shown value with ", "; the description is the
  // bar's fourth field.
  EXPECT_EQ(monday->text(QAccessible::Name), "Mon, 8");
  EXPECT_EQ(monday->text(QAccessible::Description), "8.0 h (target 8.0 h)");
  EXPECT_EQ(face->child(1)->text(QAccessible::Name), "Today, 7.5");
  EXPECT_EQ(face->indexOfChild(face->child(1)), 1);
  // The right half of the chart is the second bar's column.
  const QPoint right = chart.mapToGlobal(QPoint(300, 100));
  EXPECT_EQ(face->childAt(right.x(), right.y()), face->child(1));

  // A bar that reads otherwise says so; one place less, the chart.
  heard.clear();
  // Only Today's shown value changes, from "7.5" to "8", so exactly one NameChanged is heard for
  // it and no reorder.
  chart.set_bars({{"Mon", 8.0, "8", "8.0 h (target 8.0 h)"}, {"Today", 8.0, "8", {}}});
  ASSERT_EQ(heard.heard().size(), 1u);
  EXPECT_EQ(heard.heard()[0].type, QAccessible::NameChanged);
  EXPECT_EQ(heard.heard()[0].name, "Today, 8");
  heard.clear();
  // Going from two bars to one changes the child count, so one ObjectReorder is heard. The child
  // at place 0 keeps its interface, now reading Today.
  chart.set_bars({{"Today", 8.0, "8", {}}});
  ASSERT_EQ(heard.heard().size(), 1u);
  EXPECT_EQ(heard.heard()[0].type, QAccessible::ObjectReorder);
  EXPECT_EQ(face->childCount(), 1);
  EXPECT_EQ(face->child(0)->text(QAccessible::Name), "Today, 8");
  EXPECT_EQ(face->child(0), monday) << "a bar stands for its place";

  ProgressBar progress;
  progress.set_text("5h 00 of 8h 00");
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&progress);
  EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
  EXPECT_EQ(bar->text(QAccessible::Name), "5h 00 of 8h 00");
  EXPECT_EQ(bar->text(QAccessible::Value), "5h 00 of 8h 00");
  ASSERT_NE(bar->valueInterface(), nullptr);
  heard.clear();
  // currentValue keeps the exact 62.6, yet only one ValueChanged is heard for the two calls, with
  // 100 as the maximum.
  progress.set_value(62.5);
  progress.set_value(62.6);  // the same whole percent: no news
  EXPECT_DOUBLE_EQ(bar->valueInterface()->currentValue().toDouble(), 62.6);
  EXPECT_EQ(bar->valueInterface()->maximumValue().toDouble(), 100.0);
  ASSERT_EQ(heard.heard().size(), 1u);
  EXPECT_EQ(heard.heard()[0].type, QAccessible::ValueChanged);
}

TEST(Charts, ACategoryWiderThanItsColumnPushesItsNeighboursAsideUnlessNoneFit) {
  const QStringList week = {
      "lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", QString::fromUtf8("Aujourd’hui")};
  BarChart chart;
  std::vector<Bar> bars;
  for (const QString& day : week) bars.push_back({day, 1.0, "1", {}});
  chart.set_bars(bars);
  QFont small = chart.font();
  small.setPixelSize(11);
  const QFontMetricsF fm(small);
  // At 11 px the last label is wider than one column's share of 330 px, about 47 px, so this case
  // really overflows.
  ASSERT_GT(fm.horizontalAdvance(week.back()), 330.0 / 7) << "wider than its column";
  chart.resize(330, 170);
  // At 330 px every label is shown whole: the wide one takes room from its narrower neighbours.
  EXPECT_EQ(chart.shown_categories(), week);
  chart.grab();
  // Too narrow for all of them: each is cut to its column.
  chart.resize(120, 170);
  // At 120 px, about 17 px a column, no sharing can fit them, so each label is cut to its own
  // column and all seven remain.
  const QStringList cut = chart.shown_categories();
  ASSERT_EQ(cut.size(), week.size());
  EXPECT_TRUE(cut.back().endsWith(QChar(0x2026))) << cut.back().toStdString();
}

}  // namespace
}  // namespace tolva::kit

namespace tolva::kit {
namespace {

TEST(ToggleGroupWidget, ClickReportsStatesWithTheClickedOneInverted) {
  ToggleGroup group;
  group.setObjectName("work-days");
  group.set_labels({"Mo", "Tu", "We & Th"});
  group.set_states({true, false, true});
  group.show();
  ASSERT_EQ(group.count(), 3);
  // Toggle texts double '&' as buttons do.
  EXPECT_EQ(group.toggle(2)->text(), "We && Th");
  std::vector<std::vector<bool>> reports;
  QObject::connect(&group, &ToggleGroup::clicked,
                   [&](const std::vector<bool>& s) { reports.push_back(s); });
  // Toggles are found by object name, which is their index as text.
  QTest::mouseClick(group.findChild<QPushButton*>("1"), Qt::LeftButton);
  QTest::mouseClick(group.findChild<QPushButton*>("0"), Qt::LeftButton);
  ASSERT_EQ(reports.size(), 2u);
  // Clicking index 1 on {true, false, true} reports {true, true, true} but does not apply it.
  // Clicking index 0 next therefore starts from the unchanged states and reports {false, false,
  // true}.
  EXPECT_EQ(reports[0], (std::vector<bool>{true, true, true}));
  EXPECT_EQ(reports[1], (std::vector<bool>{false, false, true}))
      << "the group waits for set_states";
  group.set_states({false, true, false});
  EXPECT_EQ(group.states(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(group.toggle(1)->property("selected").toBool());
  // Fewer labels shrink the group and its states to match: one toggle, state false.
  group.set_labels({"A"});
  EXPECT_EQ(group.count(), 1);
  EXPECT_EQ(group.states(), std::vector<bool>{false});
}

TEST(TextInputEvents, EnterEscapeFocusAndBlur) {
  QWidget page;
  auto* input = new TextInput(&page);
  auto* other = new TextInput(&page);
  other->move(0, 40);
  QSignalSpy submitted(input, &TextInput::submitted);
  QSignalSpy focused(input, &TextInput::focused);
  QSignalSpy blurred(input, &TextInput::blurred);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QApplication::setActiveWindow(&page);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  input->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return focused.count() == 1; }));
  // submitted carries a bool: false for plain Return, true with Ctrl held.
  QTest::keyClick(input, Qt::Key_Return);
  QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(submitted.count(), 2);
  EXPECT_FALSE(submitted.at(0).at(0).toBool());
  EXPECT_TRUE(submitted.at(1).at(0).toBool());
  bool seen = false;
  QObject::connect(input, &TextInput::escape_pressed, [&] { seen = true; });
  QTest::keyClick(input, Qt::Key_Escape);
  EXPECT_TRUE(seen);
  // Focus moves through the event loop, so the blurred signal is waited for rather than counted at
  // once.
  other->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return blurred.count() == 1; }));
}

// A text area holds prose: Tab and Shift+Tab leave it as they leave every
// other control, and so do Ctrl+Tab and Ctrl+Shift+Tab; none types a thing.
TEST(TextAreaKeys, TabAndCtrlTabMoveTheFocusOnAndBackAndTypeNothing) {
  QWidget page;
  auto* before = new QPushButton("before", &page);
  auto* area = new TextArea(&page);
  area->move(0, 40);
  auto* after = new QPushButton("after", &page);
  after->move(0, 200);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QApplication::setActiveWindow(&page);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  // Each row gives a key, its modifiers and the widget that should take focus; Qt reports
  // Shift+Tab as Key_Backtab.
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* to;
  } keys[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, after},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, before},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, after},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, before},
  };
  for (const auto& [name, key, modifiers, to] : keys) {
    SCOPED_TRACE(name);
    // Focus is put back in the area before each key, so every case starts from it.
    area->setFocus(Qt::TabFocusReason);
    QTest::keyClick(area, key, modifiers);
    EXPECT_EQ(QApplication::focusWidget(), to);
    EXPECT_EQ(area->toPlainText(), "") << "moving on types nothing";
  }
}

// A text area kept in view of its page: the page follows the caret as it
// moves and as the text changes, and stays where it is while the wheel
// scrolls the text inside the box (the caret then leaves the box's view,
// and following it would pull the page away from the box).
TEST(TextAreaCaret, ThePageFollowsTheCaretButNotTheWheelInsideTheBox) {
  QScrollArea page;
  page.resize(300, 300);
  auto* content = new QWidget;
  // Content 1200 px high in a 300 px page, with the area at y 500 holding 90 lines, so both the
  // page and the area can scroll.
  content->setFixedSize(280, 1200);
  auto* area = new TextArea(content);
  area->setGeometry(0, 500, 280, 400);
  QString text;
  for (int i = 0; i < 90; ++i) text += QStringLiteral("Line %1\n").arg(i);
  area->setPlainText(text);
  page.setWidget(content);
  // Registers the page as the scroll area that follows this area's caret.
  area->keep_caret_in_view_of(&page);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QApplication::setActiveWindow(&page);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  area->setFocus();
  area->moveCursor(QTextCursor::Start);
  QApplication::processEvents();
  QScrollBar* page_bar = page.verticalScrollBar();
  // The page shows the top of the box, the caret among its lines.
  page_bar->setValue(450);
  QApplication::processEvents();
  // The page view starts at y 450, so the area's top at 500 is in view with the caret on its first
  // line.
  ASSERT_EQ(page_bar->value(), 450);

  // Three wheel notches of -120, sent straight to the viewport, scroll the text down and carry the
  // caret, still at Start, out of the box's view.
  for (int i = 0; i < 3; ++i) {
    const QPointF at(40, 40);
    QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
  }
  ASSERT_GT(area->verticalScrollBar()->value(), 0) << "the wheel scrolled the text";
  // Pending events are run so that any deferred following would already have moved the page.
  test::settle();
  EXPECT_EQ(page_bar->value(), 450);

  // Ctrl+End: the box scrolls to the caret, and the page as far as it needs.
  QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
  // The page follows after the key press has been handled, so the new position is polled for.
  ASSERT_TRUE(test::eventually([&] { return page_bar->value() > 450; }));
  const QRect caret = area->cursorRect();
  // The caret rect is mapped from the area's viewport into the page's viewport and must lie wholly
  // inside what the page shows.
  const QRect shown(area->viewport()->mapTo(page.viewport(), caret.topLeft()), caret.size());
  EXPECT_TRUE(page.viewport()->rect().contains(shown));
}

TEST(PopoverWidget, OpensUnderItsAnchorAndReportsClosing) {
  QWidget page;
  auto* anchor = new Button("dot", &page);
  page.resize(300, 200);
  page.show();
  // The popover is a child of the anchor, so it is deleted along with the page.
  auto* pop = new Popover(anchor);
  pop->setObjectName("colour");
  pop->set_content(new QLabel("swatches"));
  QSignalSpy closed(pop, &Popover::closed);
  pop->open();
  EXPECT_TRUE(pop->is_open());
  // Its top is at or below the anchor's bottom edge in global coordinates.
  EXPECT_GE(pop->geometry().top(), anchor->mapToGlobal(QPoint(0, anchor->height())).y());
  pop->close();
  EXPECT_FALSE(pop->is_open());
  EXPECT_EQ(closed.count(), 1);
}

}  // namespace
}  // namespace tolva::kit

// What the keyboard and a screen reader get from the kit's choices, its
// sidebar, its buttons and inputs, its select and the key names of its
// tooltips: read through QAccessible on the real widgets.
#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "support/access_events.h"
#include "support/drive.h"
#include "ui/kit/button.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/select.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/text_input.h"
#include "ui/kit/toggle_group.h"

namespace tolva::kit {
namespace {

using test::settle;

// face returns whatever Qt's accessibility layer gives for the object, and name_of and
// description_of use it without a null check, so they only suit widgets that have an accessible
// interface.
QAccessibleInterface* face(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
QString name_of(QObject* o) { return face(o)->text(QAccessible::Name); }
QString description_of(QObject* o) { return face(o)->text(QAccessible::Description); }
// The widget that holds keyboard focus in the whole application, or null when none does; key()
// asserts it is set before sending keys to it.
QWidget* focused() { return QApplication::focusWidget(); }

// A row of three controls: a field, the control under test, a field.
class Row : public ::testing::Test {
 protected:
  // Only the leading field and the middle box are made here; each test puts its control into box
  // before show() adds the trailing field, so the focus chain runs before, the control, then
  // after.
  void SetUp() override {
    row = new QHBoxLayout(&page);
    before = new TextInput(&page);
    before->setObjectName("before");
    row->addWidget(before);
    box = new QWidget(&page);
    box_layout = new QVBoxLayout(box);
    row->addWidget(box);
  }
  // The field after the control, made last so that it comes last in the
  // focus chain too.
  void show() {
    after = new TextInput(&page);
    after->setObjectName("after");
    row->addWidget(after);
    page.show();
    page.activateWindow();
    // An ASSERT inside a void helper only leaves the helper, which is why tests call show() under
    // ASSERT_NO_FATAL_FAILURE; an active window is needed before focus moves and key clicks can be
    // checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    settle();
  }
  // Each key goes to whichever widget holds focus at that moment, so a sequence of calls follows
  // focus as it moves; settle() runs queued work before the next check reads focus or states.
  void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), k, mods);
    settle();
  }

  QWidget page;
  QHBoxLayout* row = nullptr;
  TextInput* before = nullptr;
  QWidget* box = nullptr;
  QVBoxLayout* box_layout = nullptr;
  TextInput* after = nullptr;
};

// --- choice groups --------------------------------------------------------------

class Choices : public Row {
 protected:
  // A group whose owner takes every choice, or refuses them all.
  ToggleGroup* group(ToggleGroup::Kind kind, const QStringList& labels, std::vector<bool> states) {
    auto* g = new ToggleGroup(kind, box);
    box_layout->addWidget(g);
    g->set_labels(labels);
    g->set_states(states);
    // The handler stands in for the owner: it records the requested states, then stores exactly
    // one on, the first index that is on in the request but off now. Example: states {1,0,0},
    // request {1,1,0} gives {0,1,0}; a request with nothing newly on stores nothing.
    QObject::connect(g, &ToggleGroup::clicked, g, [this, g](const std::vector<bool>& after) {
      reports.push_back(after);
      if (refuse) return;
      // As the settings do: the first one on that was not on before.
      std::vector<bool> chosen(after.size(), false);
      const std::vector<bool> now = g->states();
      for (size_t i = 0; i < after.size(); ++i)
        if (after[i] && !now[i]) {
          chosen[i] = true;
          g->set_states(chosen);
          return;
        }
    });
    return g;
  }
  // Read on every click, so a test can set it after group() and before the keys it sends.
  bool refuse = false;
  // One entry per clicked signal, in the order they came, holding the requested states as sent.
  std::vector<std::vector<bool>> reports;
};

TEST_F(Choices, RadioButtonsAreOneTabStopEnteredAtTheChosenOne) {
  ToggleGroup* days =
      group(ToggleGroup::Kind::One, {"Mon", "Tue", "Wed", "Thu"}, {false, false, true, false});
  ASSERT_NO_FATAL_FAILURE(show());
  // Focus starts on the leading field with a Tab reason, so the next Tab moves forward into the
  // group.
  before->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Tab);
  // Only toggle 2 is on, so a One group's single stop is that toggle rather than the first.
  EXPECT_EQ(focused(), days->toggle(2)) << "Tab enters at the chosen one";
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), after) << "and leaves with the next Tab";
  key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), days->toggle(2)) << "Shift+Tab enters at the chosen one too";
  key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), before);

  // Nothing chosen: the first one is the stop.
  days->set_states({false, false, false, false});
  // With nothing stored as on and focus back on the leading field, the next Tab lands on toggle 0;
  // set_states and Tab emit no clicked, so reports stays empty.
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), days->toggle(0));
  EXPECT_TRUE(reports.empty()) << "Tab chooses nothing";
}

TEST_F(Choices, TheArrowsMoveWithinTheRadioButtonsAndChooseRoundTheEnds) {
  ToggleGroup* theme =
      group(ToggleGroup::Kind::One, {"System", "Light", "Dark"}, {true, false, false});
  ASSERT_NO_FATAL_FAILURE(show());
  theme->toggle(0)->setFocus(Qt::TabFocusReason);
  // Trace from toggle 0: Right to 1, Down to 2, Right wraps to 0, Left wraps to 2, Up to 1, Up to
  // 0. Each arrow moves focus and chooses, so after every step only s.to is on.
  const struct {
    Qt::Key key;
    int to;
  } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Right, 0},
               {Qt::Key_Left, 2},  {Qt::Key_Up, 1},   {Qt::Key_Up, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.to);
    key(s.key);
    EXPECT_EQ(focused(), theme->toggle(s.to));
    std::vector<bool> chosen(3, false);
    chosen[static_cast<size_t>(s.to)] = true;
    EXPECT_EQ(theme->states(), chosen);
    QAccessibleInterface* a = face(theme->toggle(s.to));
    EXPECT_EQ(a->role(), QAccessible::RadioButton);
    EXPECT_TRUE(a->state().checked);
    EXPECT_TRUE(a->state().focused);
    EXPECT_TRUE(keyboard_focus(theme->toggle(s.to))) << "its focus frame shows";
  }
  EXPECT_EQ(reports.size(), 6u) << "each arrow chooses once, as a click";
  // A single Tab leaves the group from wherever the arrows stopped.
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), after);
}

TEST_F(Choices, ARefusedChoiceKeepsTheStoredOneAndTabStillLeaves) {
  ToggleGroup* clock = group(ToggleGroup::Kind::One, {"14:30", "2:30 PM"}, {true, false});
  ASSERT_NO_FATAL_FAILURE(show());
  // Set before the arrow, so the click is recorded but nothing is stored.
  refuse = true;
  clock->toggle(0)->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Right);
  ASSERT_EQ(reports.size(), 1u);
  // The request is the stored states with the new one added, {true, true}, not the new one alone.
  EXPECT_EQ(reports[0], (std::vector<bool>{true, true}));
  EXPECT_EQ(clock->states(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(face(clock->toggle(0))->state().checked);
  EXPECT_FALSE(face(clock->toggle(1))->state().checked);
  // Focus still moves to the refused toggle even though the stored choice stays on toggle 0.
  EXPECT_EQ(focused(), clock->toggle(1));
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), after) << "not to the chosen one on the way";
  key(Qt::Key_Tab, Qt::ShiftModifier);
  // Shift+Tab comes back in at the stored choice, not at the toggle that last held focus.
  EXPECT_EQ(focused(), clock->toggle(0));
}

// In a Many group each toggle is its own stop, reached in label order by successive Tabs.
TEST_F(Choices, CheckBoxesAreEachATabStopAndTheArrowsChooseNothing) {
  ToggleGroup* work = group(ToggleGroup::Kind::Many, {"Mon", "Tue", "Wed"}, {true, false, true});
  ASSERT_NO_FATAL_FAILURE(show());
  before->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 3; ++i) {
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), work->toggle(i));
    EXPECT_EQ(face(work->toggle(i))->role(), QAccessible::CheckBox);
  }
  // Focus is on toggle 2 here; an arrow emits no clicked in this kind of group.
  key(Qt::Key_Left);
  EXPECT_TRUE(reports.empty());
}

// --- the sidebar ------------------------------------------------------------------

class SidebarReading : public ::testing::Test {
 protected:
  // Two headed groups hold three entries; the settings entry is made with create_item and moved
  // into a footer widget, so it has a different widget parent from the others.
  void SetUp() override {
    bar.setObjectName("navigation");
    bar.add_group("track", "Track");
    today = bar.add_item("track", "nav-today", "icons/layout-dashboard.svg", "Today");
    reports = bar.add_item("track", "nav-reports", "icons/chart-pie.svg", "Reports");
    bar.add_group("manage", "Manage");
    projects = bar.add_item("manage", "nav-projects", "icons/folder.svg", "Projects");
    // The last one in the footer, beside the update button and the toggle.
    auto* menu = new QWidget(bar.footer());
    menu->setObjectName("settings-menu");
    auto* menu_layout = new QVBoxLayout(menu);
    menu_layout->setContentsMargins(0, 0, 0, 0);
    settings = bar.create_item("nav-settings", "icons/settings.svg", "Settings");
    settings->setParent(menu);
    menu_layout->addWidget(settings);
    update = new Button("icons/download.svg", "Update to 2.0", Variant::Primary, bar.footer());
    // Hidden, so it takes no focus; the keyboard test relies on Tab from the shown page going
    // straight to the collapse toggle.
    update->hide();  // no update known
    toggle = new Button("icons/panel-left-close.svg", "Collapse", Variant::Ghost, bar.footer());
    toggle->set_icon_only(true);
    bar.set_footer_parts(menu, update, toggle);
    bar.set_collapsed(false);
    // The owner shows the page asked for.
    QObject::connect(&bar, &Sidebar::item_clicked, &bar, [this](const QString& id) {
      asked << id;
      bar.set_active(id);
    });
    // Set before showing, so the reading test starts with the first entry, index 0, as the only
    // selected tab.
    bar.set_active("nav-today");
    bar.show();
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    settle();
  }

  Sidebar bar;
  SidebarItem* today = nullptr;
  SidebarItem* reports = nullptr;
  SidebarItem* projects = nullptr;
  SidebarItem* settings = nullptr;
  Button* update = nullptr;
  Button* toggle = nullptr;
  QStringList asked;
};

TEST_F(SidebarReading, ThePagesAreOneTabListWithTheShownPageSelected) {
  QAccessibleInterface* list = face(bar.page_list());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  // The page list reports the bar as its parent and is the bar's first child, checked from both
  // sides so the tree reads the same going up and down.
  EXPECT_EQ(list->parent()->object(), &bar);
  EXPECT_EQ(face(&bar)->indexOfChild(list), 0);
  EXPECT_EQ(face(&bar)->child(0)->object(), bar.page_list());
  // Settings comes fourth although it lives in the footer menu, so the list gathers entries across
  // widget parents.
  const std::vector<SidebarItem*> order = {today, reports, projects, settings};
  ASSERT_EQ(list->childCount(), 4);
  for (int i = 0; i < 4; ++i) {
    QAccessibleInterface* tab = list->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->object(), order[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(tab->role(), QAccessible::PageTab) << i;
    EXPECT_EQ(tab->parent()->object(), bar.page_list()) << i;
    EXPECT_EQ(list->indexOfChild(tab), i);
    EXPECT_TRUE(tab->state().selectable);
    EXPECT_EQ(bool(tab->state().selected), i == 0) << i;
    EXPECT_FALSE(tab->state().checkable) << "no check box that cannot be unchecked";
  }
  EXPECT_EQ(name_of(settings), "Settings");
  // childAt takes global coordinates, so a point four pixels inside settings is mapped to the
  // screen first.
  EXPECT_EQ(list->childAt(settings->mapToGlobal(QPoint(4, 4)).x(),
                          settings->mapToGlobal(QPoint(4, 4)).y())
                ->object(),
            settings);
  // The boxes that hold the entries keep their other parts: a heading, the
  // update button and the toggle, each reached once.
  std::function<void(QAccessibleInterface*, QList<QObject*>&)> walk =
      [&walk](QAccessibleInterface* a, QList<QObject*>& seen) {
        seen << a->object();
        for (int i = 0; i < a->childCount(); ++i) walk(a->child(i), seen);
      };
  QList<QObject*> seen;
  walk(face(&bar), seen);
  for (QObject* o : QList<QObject*>{today, reports, projects, settings, update, toggle,
                                    bar.findChild<QLabel*>("group-track")})
    EXPECT_EQ(seen.count(o), 1) << o->objectName().toStdString();

  // Made just before the change so it holds only the events of this set_active call: the removal
  // for the old page, then the selection for the new one, in that order.
  test::AccessEvents heard;
  bar.set_active("nav-projects");
  EXPECT_TRUE(face(projects)->state().selected);
  EXPECT_FALSE(face(today)->state().selected);
  ASSERT_EQ(heard.heard().size(), 2u);
  EXPECT_EQ(heard.heard()[0].type, QAccessible::SelectionRemove);
  EXPECT_EQ(heard.heard()[0].name, "Today");
  EXPECT_EQ(heard.heard()[1].type, QAccessible::Selection);
  EXPECT_EQ(heard.heard()[1].name, "Projects");
}

TEST_F(SidebarReading, TheShownPageIsTheOneTabStopAndTheArrowsShowTheOthers) {
  today->setFocus(Qt::TabFocusReason);
  // Tab from the shown page reaches the toggle directly: reports, projects and settings are no
  // stops and update is hidden.
  QTest::keyClick(today, Qt::Key_Tab);
  EXPECT_EQ(focused(), toggle) << "the other entries are no stops";
  QTest::keyClick(toggle, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), today);

  // Trace: today, Down to reports, Down to projects, Right to settings, Down wraps to today, Up
  // wraps to settings, Left to projects, Home to today, End to settings.
  const struct {
    Qt::Key key;
    SidebarItem* to;
  } steps[] = {{Qt::Key_Down, reports}, {Qt::Key_Down, projects}, {Qt::Key_Right, settings},
               {Qt::Key_Down, today},   {Qt::Key_Up, settings},   {Qt::Key_Left, projects},
               {Qt::Key_Home, today},   {Qt::Key_End, settings}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.to->label().toStdString());
    QTest::keyClick(focused(), s.key);
    settle();
    EXPECT_EQ(focused(), s.to);
    EXPECT_EQ(asked.last(), s.to->id());
    EXPECT_TRUE(face(s.to)->state().selected);
    EXPECT_TRUE(face(s.to)->state().focused);
  }
  // Every step emitted item_clicked once, eight steps in all.
  EXPECT_EQ(asked.size(), 8);
  // Space on the shown page's tab changes nothing.
  QTest::keyClick(settings, Qt::Key_Space);
  EXPECT_TRUE(settings->active());
  // After the arrows the tab stop sits on settings, the page shown last.
  QTest::keyClick(settings, Qt::Key_Tab);
  EXPECT_EQ(focused(), toggle);
  QTest::keyClick(toggle, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), settings) << "the stop follows the page shown";
}

// --- descriptions -------------------------------------------------------------------

TEST(Descriptions, NoneRepeatsTheName) {
  // Each case builds a widget under the shared page and gives the expected name and description;
  // where the only other text would equal the name, the expected description is empty.
  const struct {
    const char* what;
    std::function<QWidget*(QWidget*)> make;
    QString name;
    QString description;
  } cases[] = {
      {"icon button", [](QWidget* p) { return icon_button("icons/x.svg", "Close", {}, p); },
       "Close", ""},
      {"icon button with its own description",
       [](QWidget* p) {
         Button* b = icon_button("icons/archive.svg", "Archive", {}, p);
         b->setAccessibleDescription("Archive the task Mail");
         return b;
       },
       "Archive", "Archive the task Mail"},
      {"button whose tooltip says more",
       [](QWidget* p) {
         auto* b = new Button("icons/panel-left-close.svg", "Collapse", Variant::Ghost, p);
         b->set_icon_only(true);
         b->setToolTip("Collapse (Ctrl+B)");
         return b;
       },
       "Collapse", "Collapse (Ctrl+B)"},
      {"rich tooltip, as plain text",
       [](QWidget* p) {
         auto* b = new Button("Update", p);
         b->setToolTip("<qt>Update to 2.0 &amp; more</qt>");
         return b;
       },
       "Update", "Update to 2.0 & more"},
      {"input named by its placeholder",
       [](QWidget* p) {
         auto* input = new TextInput(p);
         input->setPlaceholderText("Search entries");
         input->setAccessibleName("Search entries");
         return input;
       },
       "Search entries", ""},
      {"input with another placeholder",
       [](QWidget* p) {
         auto* input = new TextInput(p);
         input->setPlaceholderText("8");
         input->setAccessibleName("Daily target");
         return input;
       },
       "Daily target", "8"},
      {"collapsed sidebar entry",
       [](QWidget* p) {
         auto* item = new SidebarItem("nav-today", "icons/layout-dashboard.svg", "Today", p);
         item->set_collapsed(true);
         return item;
       },
       "Today", ""},
  };
  // Never shown; every case's widget stays alive as its child until the test ends.
  QWidget page;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* w = c.make(&page);
    EXPECT_EQ(name_of(w), c.name);
    EXPECT_EQ(description_of(w), c.description);
  }
}

// The inputs still read and edit as Qt's line edits do.
TEST(Descriptions, AnInputStillReadsItsTextCaretAndSelection) {
  QWidget page;
  auto* input = new TextInput(&page);
  // Sized so the characters have non-empty rectangles for the geometry checks below.
  input->resize(300, 30);
  input->setText("Mail");
  page.show();
  QAccessibleInterface* a = face(input);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_EQ(a->text(QAccessible::Value), "Mail");
  EXPECT_TRUE(a->state().editable);
  QAccessibleTextInterface* text = a->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 4);
  // The range is start inclusive, end exclusive: offsets 1 and 2 of "Mail" give "ai".
  EXPECT_EQ(text->text(1, 3), "ai");
  // Start 1, length 2, so the selection reads back as the offsets 1 to 3 with the end exclusive.
  input->setSelection(1, 2);
  EXPECT_EQ(text->selectionCount(), 1);
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  text->setCursorPosition(2);
  EXPECT_EQ(input->cursorPosition(), 2);
  const QRect m = text->characterRect(0);
  const QRect l = text->characterRect(3);
  ASSERT_FALSE(m.isEmpty());
  EXPECT_LT(m.x(), l.x());
  // One pixel right of the last character's left edge, on its middle line, maps back to offset 3.
  EXPECT_EQ(text->offsetAtPoint(QPoint(l.left() + 1, l.center().y())), 3);
  // Offset 4 equals the text length, one past the last character, so it has no rectangle.
  EXPECT_TRUE(text->characterRect(4).isNull());
  QAccessibleEditableTextInterface* edit = a->editableTextInterface();
  ASSERT_NE(edit, nullptr);
  // Trace: insert at 4 gives "Mailbox", deleting offsets 0 to 1 gives "ailbox", replacing offsets
  // 0 to 3 with "In" gives "Inbox".
  edit->insertText(4, "box");
  edit->deleteText(0, 1);
  edit->replaceText(0, 3, "In");
  EXPECT_EQ(input->text(), "Inbox");
}

// --- key names ----------------------------------------------------------------------

TEST(KeyNames, ShortcutsAreWrittenInTheLanguageShown) {
  // NativeText follows the language apply_language installs; PortableText, the stored form, is
  // checked to stay in English in every language.
  const struct {
    Language language;
    const char* ctrl_b;
    const char* ctrl_shift_b;
  } cases[] = {{Language::En, "Ctrl+B", "Ctrl+Shift+B"},
               {Language::De, "Strg+B", "Strg+Umschalt+B"},
               {Language::Fr, "Ctrl+B", "Ctrl+Maj+B"},
               {Language::Es, "Ctrl+B", "Ctrl+May\u00fas+B"}};
  for (const auto& c : cases) {
    apply_language(c.language);
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText),
              QString::fromUtf8(c.ctrl_b));
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B).toString(QKeySequence::NativeText),
              QString::fromUtf8(c.ctrl_shift_b));
    // The portable form that is stored stays as it is.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::PortableText), "Ctrl+B");
  }
  // The loop ends on Spanish, so English is put back for the tests that follow in the same
  // process.
  apply_language(Language::En);
}

// --- the select's list while typing ---------------------------------------------------

TEST(SelectReading, EachTypedCharacterEndsWithOneFocusOnTheHighlightedRow) {
  QWidget page;
  auto* select = new SearchableSelect(&page);
  // The untitled group holds None with an empty QVariant; the Internal rows carry values 1 to 3.
  select->set_groups({{"", {{"None", "", std::nullopt, QVariant()}}},
                      {"Internal",
                       {{"API", "Internal \u203a API", std::nullopt, 1},
                        {"Admin", "Internal \u203a Admin", std::nullopt, 2},
                        {"Mail", "Internal \u203a Mail", std::nullopt, 3}}}});
  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  select->open_list();
  settle();
  auto* search = select->findChild<QLineEdit*>("select-search");
  QListWidget* list = select->list();
  ASSERT_TRUE(search && list);

  test::AccessEvents heard;
  // The highlighted row's accessible text, or an empty string when the list has no current row.
  const auto highlighted = [list] {
    QListWidgetItem* row = list->currentItem();
    return row ? row->data(Qt::AccessibleTextRole).toString() : QString();
  };
  // Characters add up, so the search reads "a", then "ad", then "adm"; after each one exactly one
  // focus event for the highlighted row is heard, and every event heard is a Focus on a list item.
  for (const char* typed : {"a", "d", "m"}) {
    SCOPED_TRACE(typed);
    heard.clear();
    QTest::keyClicks(search, typed);
    settle();
    EXPECT_EQ(heard.focused_in(list), QStringList{highlighted()});
    for (const test::AccessEvents::Heard& h : heard.heard()) {
      EXPECT_EQ(h.type, QAccessible::Focus);
      EXPECT_EQ(h.role, QAccessible::ListItem);
    }
  }
  // "adm" leaves only Admin, whose accessible text joins its label and group.
  EXPECT_EQ(highlighted(), "Admin, Internal");
  // The arrows too, and a search that leaves no row says nothing.
  search->clear();
  QTest::keyClicks(search, "i");
  heard.clear();
  // Moving the highlight with an arrow also yields one focus event for the new row.
  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_EQ(heard.focused_in(list), QStringList{highlighted()});
  heard.clear();
  // "izz" matches no row, so no event of any kind is heard.
  QTest::keyClicks(search, "zz");
  EXPECT_TRUE(heard.heard().empty());
}

}  // namespace
}  // namespace tolva::kit

// The Reports page as a screen reader and the keyboard have it: the week
// table read through QAccessible (its heads, cells and the focused cell),
// its one Tab stop and its arrow keys, the focus ring on the focused cell,
// and the notes' lasting lines heard once. On a real database file in a
// fixed zone with a fixed now (Tuesday 10 March 2026, 10:00, Europe/Berlin).
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <functional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "i18n/i18n.h"
#include "support/access_events.h"
#include "support/tab_walk.h"
#include "tracker/tracker.h"
#include "ui/kit/theme.h"
#include "ui/reports/note_text.h"
#include "ui/reports/week_notes.h"
#include "ui/reports/week_table_widget.h"
#include "ui_reports/reports_fixture.h"

namespace tolva {
namespace {

using test::settle;

// Lists read in a failure.
std::string listed(const QStringList& names) { return names.join(" | ").toStdString(); }

QString name_of(QAccessibleInterface* face) {
  return face ? face->text(QAccessible::Name) : QStringLiteral("<none>");
}

class ReportsAccess : public ReportsFixture {
 protected:
  void TearDown() override {
    kit::Theme::instance().apply(kit::ThemeChoice::Light);
    PageFixture::TearDown();
    apply_language(Language::En);
  }

  reports::WeekTableWidget* table() const { return find<reports::WeekTableWidget>("week-table"); }
  QAccessibleInterface* face() const { return QAccessible::queryAccessibleInterface(table()); }
  QAccessibleTableInterface* grid() const { return face() ? face()->tableInterface() : nullptr; }
  QAccessibleInterface* cell(int row, int column) const {
    return grid() ? grid()->cellAt(row, column) : nullptr;
  }
  // The names of one row's cells, or of the column heads (row -1), or of
  // the row heads (column -1), as the cells' interfaces give them.
  QStringList row_names(int row) const {
    QStringList names;
    for (int c = 0; c < grid()->columnCount(); ++c) {
      QAccessibleInterface* at = cell(row < 0 ? 0 : row, c);
      QAccessibleTableCellInterface* place = at ? at->tableCellInterface() : nullptr;
      if (!place) {
        names << "<no cell>";
        continue;
      }
      if (row < 0) {
        const auto heads = place->columnHeaderCells();
        names << (heads.size() == 1 ? name_of(heads[0]) : "<heads>");
      } else {
        names << name_of(at);
      }
    }
    return names;
  }
  QStringList row_heads() const {
    QStringList names;
    for (int r = 0; r < grid()->rowCount(); ++r) {
      const auto heads = cell(r, 0)->tableCellInterface()->rowHeaderCells();
      names << (heads.size() == 1 ? name_of(heads[0]) : "<heads>");
    }
    return names;
  }
  // The image of the table, and the box of what differs between two.
  QImage picture() const { return table()->grab().toImage(); }
  static QRect changed(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      for (int x = 0; x < std::min(a.width(), b.width()); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  }
  void tab_into_table() {
    find("next-week")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
  }
  void key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    settle();
  }
};

TEST_F(ReportsAccess, TheWeekTableReadsAsATableWithItsHeadsAndCells) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_NO_FATAL_FAILURE(show_page());
  struct Case {
    Language language;
    const char* name;
    QStringList heads;
    QStringList rows;
    QStringList totals;
    QStringList task;
    QStringList taskless;
    const char* target;
  } cases[] = {
      {Language::En,
       "9 Mar – 15 Mar 2026",
       {"Mon 9", "Tue 10", "Wed 11", "Thu 12", "Fri 13", "Total"},
       {"Total", "Acme", "Design", "No project"},
       {"2h 00", "1h 30", "30m", "No time", "No time", "4h 00"},
       {"2h 00", "1h 30", "No time", "No time", "No time", "3h 30"},
       {"No time", "No time", "30m", "No time", "No time", "30m"},
       "of 8h 00"},
      {Language::De,
       "9. März – 15. März 2026",
       {"Mo 9.", "Di 10.", "Mi 11.", "Do 12.", "Fr 13.", "Summe"},
       {"Summe", "Acme", "Design", "Kein Projekt"},
       {"2h 00", "1h 30", "30 min", "Keine Zeit", "Keine Zeit", "4h 00"},
       {"2h 00", "1h 30", "Keine Zeit", "Keine Zeit", "Keine Zeit", "3h 30"},
       {"Keine Zeit", "Keine Zeit", "30 min", "Keine Zeit", "Keine Zeit", "30 min"},
       "von 8h 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings([&](SettingsValues& v) { v.language = c.language; });
    settle();
    ASSERT_NE(face(), nullptr);
    EXPECT_EQ(face()->role(), QAccessible::Table);
    EXPECT_EQ(name_of(face()), c.name);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->columnCount(), 6);
    EXPECT_EQ(listed(row_names(-1)), listed(c.heads));
    EXPECT_EQ(listed(row_heads()), listed(c.rows));
    EXPECT_EQ(listed(row_names(0)), listed(c.totals));
    EXPECT_EQ(listed(row_names(2)), listed(c.task));
    EXPECT_EQ(listed(row_names(3)), listed(c.taskless));
    // A day's total is read with the target its bar stands against; the
    // week's total has no bar.
    EXPECT_EQ(cell(0, 3)->text(QAccessible::Description), c.target);
    EXPECT_EQ(cell(0, 5)->text(QAccessible::Description), "");
    // A task's head says its project.
    EXPECT_EQ(cell(2, 0)->tableCellInterface()->rowHeaderCells()[0]->text(QAccessible::Description),
              "Acme");
  }
  // The heads are what the header shows, and each cell knows its place.
  EXPECT_EQ(grid()->columnDescription(0), "Mo 9.");
  EXPECT_EQ(grid()->rowDescription(1), "Acme");
  for (int r = 0; r < grid()->rowCount(); ++r)
    for (int c = 0; c < grid()->columnCount(); ++c) {
      QAccessibleInterface* place = cell(r, c);
      ASSERT_NE(place, nullptr);
      EXPECT_EQ(place->role(), QAccessible::Cell);
      EXPECT_EQ(place->tableCellInterface()->rowIndex(), r);
      EXPECT_EQ(place->tableCellInterface()->columnIndex(), c);
      EXPECT_EQ(place->parent(), face());
      EXPECT_EQ(face()->child(face()->indexOfChild(place)), place);
      EXPECT_FALSE(place->rect().isEmpty());
    }
  // Row by row, as shown: "Projekt" and the day heads first, then each
  // row's name before its figures.
  EXPECT_EQ(face()->childCount(), 5 * 7);
  EXPECT_EQ(face()->child(0)->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(name_of(face()->child(0)), "Projekt");
  EXPECT_EQ(face()->child(7)->role(), QAccessible::RowHeader);
  EXPECT_EQ(name_of(face()->child(7)), "Summe");
  EXPECT_EQ(name_of(face()->child(8)), "2h 00");
  // Nothing below the table reads apart from its places: not the bars.
  for (int i = 0; i < face()->childCount(); ++i) {
    EXPECT_EQ(face()->child(i)->object(), nullptr);
    EXPECT_EQ(face()->child(i)->childCount(), 0);
  }
}

TEST_F(ReportsAccess, EveryHeadHasItsTextWithMondayAndSundayTheOnlyWorkingDays) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_NO_FATAL_FAILURE(show_page());
  settings([](SettingsValues& v) { v.work_days = 0b1000001; });
  settle();
  // Monday and Sunday, and the days with time.
  EXPECT_EQ(listed(row_names(-1)),
            listed((QStringList{"Mon 9", "Tue 10", "Wed 11", "Sun 15", "Total"})));
  for (int i = 0; i < face()->childCount(); ++i) {
    QAccessibleInterface* child = face()->child(i);
    ASSERT_NE(child, nullptr) << i;
    EXPECT_FALSE(name_of(child).trimmed().isEmpty()) << i;
  }
  // A week without time: the working days only.
  view->go_to_next_week();
  EXPECT_EQ(listed(row_names(-1)), listed((QStringList{"Mon 16", "Sun 22", "Total"})));
  EXPECT_EQ(listed(row_names(0)), listed((QStringList{"No time", "No time", "0m"})));
}

TEST_F(ReportsAccess, TheTableIsOneTabStopAndItsArrowsMoveTheFocusedCell) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_NO_FATAL_FAILURE(show_page());
  const test::TabWalk walk = test::tab_walk(window.get(), find("previous-week"), 40);
  const auto stops_at_table = [this](const std::vector<test::TabStop>& stops) {
    int n = 0;
    for (const test::TabStop& s : stops) n += s.widget == table();
    return n;
  };
  EXPECT_EQ(stops_at_table(walk.forward), 1);
  EXPECT_EQ(stops_at_table(walk.backward), 1);
  EXPECT_EQ(test::blank_stops(walk.forward).join("; ").toStdString(), "");
  EXPECT_EQ(test::blank_stops(walk.backward).join("; ").toStdString(), "");

  test::AccessEvents events;
  tab_into_table();
  ASSERT_EQ(test::focused_id(), "week-table");
  // Right, down through the rows, past the last one, then to the total.
  for (Qt::Key k :
       {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left,
        Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up})
    key(k);
  EXPECT_EQ(events.focused_in(table()),
            (QStringList{"2h 00", "1h 30", "1h 30", "1h 30", "No time", "No time", "No time", "30m",
                         "No time", "No time", "30m", "3h 30"}));
  EXPECT_EQ(test::focused_id(), "week-table");
  // The focused cell is the table's focused child, and the only one.
  QAccessibleInterface* focused = face()->focusChild();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused, cell(2, 5));
  EXPECT_TRUE(focused->state().focused);
  EXPECT_FALSE(cell(2, 4)->state().focused);
  // Home and End go to the row's ends; with Ctrl, to the table's corners.
  events.clear();
  for (const auto& [k, mods] :
       {std::pair{Qt::Key_Home, Qt::NoModifier}, std::pair{Qt::Key_End, Qt::NoModifier},
        std::pair{Qt::Key_Home, Qt::ControlModifier}, std::pair{Qt::Key_End, Qt::ControlModifier}})
    QTest::keyClick(QApplication::focusWidget(), k, mods);
  EXPECT_EQ(events.focused_in(table()), (QStringList{"2h 00", "3h 30", "2h 00", "30m"}));
  EXPECT_EQ(face()->focusChild(), cell(3, 5));
  // End where the row ends already moves nothing.
  key(Qt::Key_Up);
  events.clear();
  key(Qt::Key_End);
  EXPECT_EQ(face()->focusChild(), cell(2, 5));
  EXPECT_TRUE(events.focused_in(table()).isEmpty());
  // Tab leaves the table at once, and Shift+Tab comes back to the same cell.
  key(Qt::Key_Tab);
  EXPECT_EQ(test::focused_id(), "regenerate-notes");
  EXPECT_EQ(face()->focusChild(), nullptr);
  events.clear();
  key(Qt::Key_Backtab);
  EXPECT_EQ(test::focused_id(), "week-table");
  EXPECT_EQ(listed(events.focused_in(table())), listed(QStringList{"3h 30"}));
  // A click on a cell moves the focus there.
  key(Qt::Key_Tab);
  events.clear();
  QTest::mouseClick(table(), Qt::LeftButton, {}, table()->place_rect(3, 2).center());
  settle();
  EXPECT_EQ(test::focused_id(), "week-table");
  EXPECT_EQ(face()->focusChild(), cell(3, 2));
  EXPECT_EQ(listed(events.focused_in(table())), listed(QStringList{"30m"}));
}

TEST_F(ReportsAccess, TheFocusedCellStaysWithItsRowAsTheWeekChanges) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_NO_FATAL_FAILURE(show_page());
  tab_into_table();
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  ASSERT_EQ(name_of(face()->focusChild()), "2h 00");
  test::AccessEvents events;
  // A new project with more time comes first: the focus stays on Design.
  const int64_t big = project("Big");
  ASSERT_TRUE(
      tracker->add_entry("Long", task(big, "Plan"), at(2026, 3, 9, 12), at(2026, 3, 9, 18)).ok());
  settle();
  EXPECT_EQ(listed(row_heads()),
            listed((QStringList{"Total", "Big", "Plan", "Acme", "Design", "No project"})));
  EXPECT_EQ(table()->focused_row(), 4);
  EXPECT_EQ(listed(events.focused_in(table())), listed(QStringList{"2h 00"}));
  // A week without rows keeps the focus in the table, on its one row.
  view->go_to_next_week();
  EXPECT_EQ(table()->focused_row(), 0);
  EXPECT_EQ(name_of(face()->focusChild()), "No time");
}

TEST_F(ReportsAccess, TheFocusedCellIsScrolledIntoSight) {
  for (int i = 0; i < 12; ++i) {
    const int64_t p = project("Project " + std::to_string(i));
    ASSERT_TRUE(
        tracker->add_entry("Work", task(p, "Task"), at(2026, 3, 9, 8, i), at(2026, 3, 9, 8, i + 1))
            .ok());
  }
  ASSERT_NO_FATAL_FAILURE(show_page());
  auto* area = find<QScrollArea>("reports");
  const auto in_sight = [&] {
    const QRect cell = table()->place_rect(table()->focused_row(), table()->focused_column());
    const QRect seen(table()->mapTo(area->viewport(), cell.topLeft()), cell.size());
    return area->viewport()->rect().contains(seen);
  };
  tab_into_table();
  ASSERT_LT(area->viewport()->height(), table()->height());
  for (int i = 0; i < 2 * 12; ++i) {
    key(Qt::Key_Down);
    EXPECT_TRUE(in_sight()) << table()->focused_row();
  }
  EXPECT_EQ(table()->focused_row(), 24);
  // Back by Tab after the page scrolled to its start: the cell shows again.
  key(Qt::Key_Tab);
  area->verticalScrollBar()->setValue(0);
  key(Qt::Key_Backtab);
  EXPECT_EQ(test::focused_id(), "week-table");
  EXPECT_TRUE(in_sight());
}

TEST_F(ReportsAccess, TheFocusedCellShowsTheFocusRingInBothThemes) {
  ASSERT_NO_FATAL_FAILURE(add_week());
  ASSERT_NO_FATAL_FAILURE(show_page());
  for (kit::ThemeChoice theme : {kit::ThemeChoice::Light, kit::ThemeChoice::Dark}) {
    SCOPED_TRACE(static_cast<int>(theme));
    kit::Theme::instance().apply(theme);
    settle();
    find("next-week")->setFocus(Qt::TabFocusReason);
    settle();
    const QImage without = picture();
    tab_into_table();
    const QImage first = picture();
    const QRect ring = changed(without, first);
    // Only the focused cell changes, and along its edge in the ring's colour.
    const QRect cell = table()->place_rect(0, 0);
    EXPECT_FALSE(ring.isEmpty());
    EXPECT_TRUE(cell.contains(ring))
        << ring.x() << "," << ring.y() << " " << ring.width() << "x" << ring.height();
    QColor ring_color = kit::palette().accent;
    const QColor edge = first.pixelColor(ring.center().x(), ring.top());
    EXPECT_LT(std::abs(edge.hue() - ring_color.hue()), 12) << edge.name().toStdString();
    // It moves with the arrows.
    key(Qt::Key_Down);
    const QRect moved = changed(without, picture());
    EXPECT_TRUE(table()->place_rect(1, 0).contains(moved));
    EXPECT_FALSE(moved.isEmpty());
    key(Qt::Key_Up);
  }
}

// The lines about a note that cannot be read, or is shown read-only, are
// heard once when the note is loaded, not each time the page is shown again.
TEST_F(ReportsAccess, TheNotesLinesAreHeardOnceEachTimeTheNoteIsLoaded) {
  std::string hard;
  for (size_t i = 0; i <= reports::kMostEditableBlocks; ++i) hard += "line\nend\r";
  struct Case {
    const char* id;
    const char* said;
  } cases[] = {
      {"notes-unreadable",
       "This week's notes couldn't be read. They stay as stored and can't be changed here."},
      {"notes-read-only",
       "This note has too many lines to edit here. It's shown as stored and kept unchanged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    sql("DELETE FROM note");
    if (std::string(c.id) == "notes-unreadable") {
      sql("INSERT INTO note VALUES ('2026-03-09', X'00FF')");
    } else {
      SQLite::Statement insert(tracker->connection, "INSERT INTO note VALUES ('2026-03-09', ?1)");
      insert.bind(1, hard);
      insert.exec();
    }
    test::AccessEvents events;
    const auto heard = [&] {
      int n = 0;
      for (const auto& h : events.heard()) {
        if (h.type != QAccessible::Alert || h.name != c.said) continue;
        EXPECT_EQ(h.role, QAccessible::Notification);
        ++n;
      }
      return n;
    };
    ASSERT_NO_FATAL_FAILURE(show_page());
    dismiss_toasts();
    ASSERT_TRUE(find(c.id)->isVisible());
    EXPECT_EQ(heard(), 1);
    // The line itself stays, and is no notification to be heard as it shows.
    EXPECT_NE(QAccessible::queryAccessibleInterface(find(c.id))->role(), QAccessible::Notification);
    for (int i = 0; i < 2; ++i) {
      view->hide();
      settle();
      view->show();
      settle();
    }
    EXPECT_TRUE(find(c.id)->isVisible());
    EXPECT_EQ(heard(), 1);
    // Loaded again (another week, then this one): heard again, once.
    view->go_to_next_week();
    view->go_to_this_week();
    dismiss_toasts();
    EXPECT_EQ(heard(), 2);
    view->hide();
    settle();
    view->show();
    settle();
    EXPECT_EQ(heard(), 2);
    close_window();
  }
}

}  // namespace
}  // namespace tolva

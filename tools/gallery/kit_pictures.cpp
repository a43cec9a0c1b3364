// The kit's widgets in the theme applied: buttons, inputs, cards and charts,
// a shell-like frame with notifications and a dialog, and every icon.
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QVBoxLayout>

#include "pictures.h"
#include "ui/kit/alert.h"
#include "ui/kit/bar_chart.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/dialog.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/icons.h"
#include "ui/kit/pie_chart.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/select.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/text_input.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/toggle_group.h"
#include "ui/kit/window_root.h"

namespace tolva::gallery {
namespace {

using namespace kit;

// Builds a caption above one row of buttons: each variant with text, buttons with icons, a busy
// one, a disabled one and two icon buttons. The Buttons take the given size, but the icon buttons
// do not. The returned widget has no parent, so the caller owns it.
QWidget* button_row(const QString& heading, ButtonSize size) {
  auto* box = new QWidget();
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(caption(heading));
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  // The labels go through QString::fromUtf8 below, so texts with umlauts keep their characters.
  const std::pair<Variant, const char*> variants[] = {{Variant::Default, "Default"},
                                                      {Variant::Primary, "Start"},
                                                      {Variant::Outline, "Outline"},
                                                      {Variant::Ghost, "Ghost"},
                                                      {Variant::Danger, "Löschen"}};
  for (auto [variant, text] : variants) {
    auto* b = new Button(QString::fromUtf8(text));
    b->set_variant(variant);
    b->set_size(size);
    row->addWidget(b);
  }
  auto* with_icon = new Button("icons/plus.svg", "Add project", Variant::Outline);
  with_icon->set_size(size);
  row->addWidget(with_icon);
  auto* play = new Button("icons/play.svg", "Start", Variant::Primary);
  play->set_size(size);
  row->addWidget(play);
  auto* del = new Button("icons/trash.svg", QString::fromUtf8("Löschen"), Variant::Danger);
  del->set_size(size);
  row->addWidget(del);
  auto* busy = new Button("icons/download.svg", "Install", Variant::Primary);
  busy->set_size(size);
  // The busy Install button shows the busy look next to the plain Primary ones.
  busy->set_busy(true);
  row->addWidget(busy);
  auto* disabled = new Button("Disabled");
  disabled->set_size(size);
  disabled->setEnabled(false);
  row->addWidget(disabled);
  row->addWidget(icon_button("icons/trash.svg", "Delete", IconColor::Danger));
  row->addWidget(icon_button("icons/archive.svg", "Archive"));
  // The trailing stretch keeps the buttons packed to the left at any page width.
  row->addStretch(1);
  column->addLayout(row);
  return box;
}

// Builds the whole widget page without a parent, so the caller must delete it. Auto-fill makes the
// page paint its palette background behind the widgets.
QWidget* gallery() {
  auto* page = new QWidget();
  page->setObjectName("gallery");
  page->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  column->addWidget(button_row("Buttons", ButtonSize::Normal));
  column->addWidget(button_row("Small buttons", ButtonSize::Small));

  // Hover and focus, forced.
  auto* states = new QHBoxLayout();
  auto* hovered = new Button("Hovered");
  // WA_UnderMouse forces the hover look without a real pointer; the focused button gets its focus
  // later in kit_pictures through its object name.
  hovered->setAttribute(Qt::WA_UnderMouse);
  auto* hovered_ghost = new Button("icons/chevron-left.svg", "Previous week", Variant::Ghost);
  hovered_ghost->setAttribute(Qt::WA_UnderMouse);
  auto* focused = new Button("Focused");
  focused->setObjectName("focused-button");
  states->addWidget(hovered);
  states->addWidget(hovered_ghost);
  states->addWidget(focused);
  auto* toggles = new ToggleGroup();
  toggles->set_labels({"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"});
  // Seven states for the seven labels: Monday to Friday on, and the weekend off.
  toggles->set_states({true, true, true, true, true, false, false});
  states->addWidget(toggles);
  states->addStretch(1);
  column->addLayout(states);

  auto* inputs = new QHBoxLayout();
  inputs->setSpacing(12);
  auto* empty = new TextInput();
  empty->setPlaceholderText("What are you working on?");
  auto* filled = new TextInput();
  filled->setText("Design review & notes");
  // This object name lets kit_pictures find the input and focus it for the second picture.
  filled->setObjectName("focused-input");
  auto* disabled = new TextInput();
  disabled->setText("Disabled");
  disabled->setEnabled(false);
  auto* select = new SearchableSelect();
  select->setObjectName("gallery-select");
  // Two groups: Unassigned holds "No task" with no detail, no color and an empty QVariant; Alpha
  // holds two tasks with a detail text, a color and ids 1 and 2.
  select->set_groups({{"Unassigned", {{"No task", {}, std::nullopt, QVariant(), true}}},
                      {"Alpha",
                       {{"Design", "Alpha › Design", QColor(0x3b82f6), QVariant(1), true},
                        {"Code", "Alpha › Code", QColor(0xf59e0b), QVariant(2), true}}}});
  // SelectIndex{1, 0} selects group 1 ("Alpha") and item 0 in it ("Design").
  select->set_selected(SelectIndex{1, 0});
  // Stretch factors 2, 2, 1 and 2 give the disabled input about half the width of each of the
  // others.
  inputs->addWidget(empty, 2);
  inputs->addWidget(filled, 2);
  inputs->addWidget(disabled, 1);
  inputs->addWidget(select, 2);
  column->addLayout(inputs);

  auto* cards = new QHBoxLayout();
  cards->setSpacing(16);
  auto* figures = new QWidget();
  auto* fig_column = new QVBoxLayout(figures);
  fig_column->setContentsMargins(0, 0, 0, 0);
  auto* big = tabular_figures(new FigureLabel("5:07 of 8:00"));
  QFont f = big->font();
  f.setPixelSize(24);
  f.setWeight(QFont::DemiBold);
  big->setFont(f);
  fig_column->addWidget(big);
  auto* bar = new ProgressBar();
  // The value 64 matches the figures: 5:07 of 8:00 is 307 of 480 minutes, about 64 percent, and
  // 480 - 307 = 173 minutes is the 2:53 left.
  bar->set_value(64);
  fig_column->addWidget(bar);
  fig_column->addWidget(caption("2:53 left"));
  cards->addWidget(card("Today", figures), 1);
  auto* chart = new BarChart();
  // Each bar has a label, a value and a value text; days with 0 get an empty text, so no number is
  // drawn for them.
  chart->set_bars({{"Mo", 7.5, "7.5", {}},
                   {"Tu", 8.2, "8.2", {}},
                   {"We", 3, "3", {}},
                   {"Th", 0, "", {}},
                   {"Fr", 6.1, "6.1", {}},
                   {"Sa", 0, "", {}},
                   {"Su", 1, "1", {}}});
  cards->addWidget(card("Last 7 days", chart), 2);
  auto* pie = new PieChart();
  // Weights 3, 2 and 1 split the pie into one half, one third and one sixth.
  pie->set_slices(
      {{3, QColor(0x3b82f6), {}}, {2, QColor(0xf59e0b), {}}, {1, QColor(0x10b981), {}}});
  // The chart card gets stretch 2 against 1 for each of the other cards, so it takes about half
  // the row.
  cards->addWidget(card("Where the time went", pie), 1);
  column->addLayout(cards);

  auto* alerts = new QHBoxLayout();
  alerts->addWidget(
      new Alert(AlertKind::Error, "icons/circle-x.svg", "The end is before the start."));
  alerts->addWidget(new Alert(AlertKind::Info, "icons/info.svg", "Archived tasks wait here."));
  column->addLayout(alerts);
  column->addStretch(1);
  return page;
}

// Builds an unparented main window that looks like the app shell: a sidebar with groups, a content
// card and a status bar. The collapsed flag decides how the sidebar footer is laid out and which
// panel icon the toggle shows.
QWidget* shell_like(bool collapsed) {
  auto* window = new QMainWindow();
  auto* central = new QWidget();
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* sidebar = new Sidebar();
  sidebar->add_group("track", "Track");
  sidebar->add_item("track", "today", "icons/layout-dashboard.svg", "Today");
  sidebar->add_item("track", "reports", "icons/chart-pie.svg", "Reports");
  sidebar->add_group("manage", "Manage");
  sidebar->add_item("manage", "projects", "icons/folder.svg", "Projects");
  // Settings is made with create_item, outside any group, so it can be placed in the footer by
  // hand.
  SidebarItem* settings = sidebar->create_item("settings", "icons/settings.svg", "Settings");
  // The footer's layout is treated as a QVBoxLayout so that widgets can be added with an
  // alignment.
  auto* footer = static_cast<QVBoxLayout*>(sidebar->footer()->layout());
  auto* update = new Button("icons/download.svg", "Update to 1.2.0", Variant::Outline);
  update->set_size(ButtonSize::Small);
  auto* toggle = icon_button(collapsed ? "icons/panel-left-open.svg" : "icons/panel-left-close.svg",
                             "Collapse");
  // When collapsed, the footer stacks update, settings and a centered toggle, and the update
  // button shows only its icon. When expanded, settings and the toggle share one line, with
  // settings taking the extra width.
  if (collapsed) {
    footer->addWidget(update);
    footer->addWidget(settings);
    footer->addWidget(toggle, 0, Qt::AlignHCenter);
    update->set_icon_only(true);
  } else {
    auto* line = new QHBoxLayout();
    line->setSpacing(4);
    line->addWidget(settings, 1);
    line->addWidget(toggle);
    footer->addWidget(update);
    footer->addLayout(line);
  }
  sidebar->set_active("today");
  // set_active runs before set_collapsed, so the active item is marked in either layout.
  sidebar->set_collapsed(collapsed);
  row->addWidget(sidebar);
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* content = new QWidget();
  auto* content_column = new QVBoxLayout(content);
  content_column->setContentsMargins(24, 24, 24, 24);
  content_column->addWidget(card("Card title", caption("A caption under the title.")));
  content_column->addStretch(1);
  column->addWidget(content, 1);
  auto* status = new StatusBar();
  status->left()->addWidget(new QLabel("Design review"));
  status->right()->addWidget(tabular_figures(new FigureLabel("1:23:45")));
  column->addWidget(status);
  row->addWidget(body, 1);
  window->setCentralWidget(central);
  window->resize(720, 420);
  return window;
}

}  // namespace

// Saves the kit pictures for one theme into dir, using theme only as the file name suffix. Returns
// true only if every save succeeded.
bool kit_pictures(const QString& dir, const QString& theme) {
  bool ok = true;
  QWidget* page = gallery();
  page->resize(1100, 560);
  page->show();
  // The page is activated so the focus set next is drawn with the focused look.
  page->activateWindow();
  page->findChild<QWidget*>("focused-button")->setFocus(Qt::TabFocusReason);
  wait(20);
  ok &= save(page, dir, "widgets-" + theme);
  page->findChild<QWidget*>("focused-input")->setFocus(Qt::TabFocusReason);
  wait(20);
  ok &= save(page, dir, "widgets-input-focus-" + theme);
  auto* select = page->findChild<SearchableSelect*>("gallery-select");
  select->open_list();
  wait(20);
  ok &= save(select->popup(), dir, "select-open-" + theme);
  select->close_list();
  // Deleting the page also deletes every child widget created by gallery().
  delete page;

  for (bool collapsed : {false, true}) {
    QWidget* window = shell_like(collapsed);
    // Notifications are pushed only in the expanded pass, so the collapsed picture shows the frame
    // alone.
    auto* root = new WindowRoot(window);
    window->show();
    if (!collapsed) {
      root->push_notification(ToastKind::Success, "Saved.");
      root->push_notification(ToastKind::Error, "The database is locked by another program.");
    }
    wait(20);
    ok &= save(window, dir,
               QString("shell-%1-%2").arg(collapsed ? "collapsed" : "expanded").arg(theme));
    if (!collapsed) {
      auto* dialog = new Dialog();
      dialog->set_title("Delete entry?");
      dialog->set_description("This entry will be removed. This cannot be undone.");
      dialog->set_ok_text(QString::fromUtf8("Löschen"));
      dialog->set_danger(true);
      root->open_dialog(dialog);
      wait(20);
      ok &= save(dialog, dir, "dialog-" + theme);
      // The dialog is closed through the root before the window is deleted.
      root->close_topmost();
    }
    delete window;
  }

  // Every asset path is drawn on a sheet with 10 cells of 72 pixels per row.
  const auto paths = AppAssets::list("");
  const int cell = 72;
  const int columns = 10;
  // This is rounding up: for 23 paths, (23 + 9) / 10 = 3 rows.
  const int rows = (static_cast<int>(paths.size()) + columns - 1) / columns;
  QPixmap sheet(columns * cell, rows * cell);
  sheet.fill(palette().background);
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
    // The cell for index i is at column i % 10 and row i / 10; for example, i = 23 lands at (216,
    // 144).
    const QPoint at((i % columns) * cell, (i / columns) * cell);
    // Each icon is drawn twice: at 24 pixels with the last argument 2, and at 16 pixels with the
    // last argument 1.
    p.drawPixmap(at + QPoint(12, 6), render_icon(paths[i], palette().foreground, {24, 24}, 2));
    p.drawPixmap(at + QPoint(44, 10), render_icon(paths[i], palette().foreground, {16, 16}, 1));
    p.setPen(palette().muted_foreground);
    QString name = QString::fromUtf8(paths[i].data(), static_cast<qsizetype>(paths[i].size()));
    // The label drops the first six and last four characters, so "icons/play.svg" becomes "play".
    name = name.mid(6).chopped(4);
    // The name is drawn word-wrapped in a box 28 pixels high and 68 pixels wide, starting 40
    // pixels down the cell.
    p.drawText(QRect(at + QPoint(2, 40), QSize(cell - 4, 28)), Qt::AlignHCenter | Qt::TextWordWrap,
               name);
  }
  p.end();
  ok &= save(sheet, dir, "icons-" + theme);
  return ok;
}

}  // namespace tolva::gallery

#include "ui/shell/shell.h"

#include <array>

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "store/database.h"
#include "ui/entry_form/entry_form.h"
#include "ui/kit/button.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/tooltip_text.h"
#include "ui/kit/window_root.h"
#include "ui/projects/projects_view.h"
#include "ui/reports/reports_view.h"
#include "ui/settings/commit_setting.h"
#include "ui/settings/settings_view.h"
#include "ui/shell/status_line.h"
#include "ui/shell/update_dialog.h"
#include "ui/updates/updates.h"

namespace tolva {

namespace {

// The sidebar's entry of each page, in Page's order.
struct PageEntry {
  Page page;
  const char* item_id;
  const char* icon;
  const char* label_key;
};
constexpr std::array<PageEntry, 4> kPageEntries = {{
    {Page::Today, "nav-today", "icons/layout-dashboard.svg", "nav.today"},
    {Page::Projects, "nav-projects", "icons/folder.svg", "nav.projects"},
    {Page::Reports, "nav-reports", "icons/chart-pie.svg", "nav.reports"},
    {Page::Settings, "nav-settings", "icons/settings.svg", "nav.settings"},
}};

const PageEntry& entry_of(Page page) { return kPageEntries[static_cast<size_t>(page)]; }

QString item_id(Page page) { return entry_of(page).item_id; }

}  // namespace

// --- Shell ------------------------------------------------------------------

Shell::Shell(Tracker& tracker, Updates& updates, QWidget* window)
    : QWidget(window), tracker_(tracker), updates_(updates) {
  setObjectName("shell");

  // The one-second tick: each pass starts one second after the previous one ended.
  tick_timer_ = new QTimer(this);
  tick_timer_->setSingleShot(true);
  tick_timer_->setInterval(1000);
  connect(tick_timer_, &QTimer::timeout, this, [this] {
    tick();
    schedule_tick();
  });
  schedule_tick();

  // Ctrl+B collapses or expands the sidebar anywhere in the window, text
  // inputs included. The toggle runs after the key event has been handled,
  // never inside it.
  toggle_action_ = new QAction(this);
  toggle_action_->setObjectName("tolva::ToggleSidebar");
  toggle_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  toggle_action_->setShortcutContext(Qt::WindowShortcut);
  QPointer<Shell> weak(this);
  connect(toggle_action_, &QAction::triggered, this, [weak] {
    QTimer::singleShot(0, weak, [weak] {
      if (weak) weak->toggle_sidebar();
    });
  });
  if (window) window->addAction(toggle_action_);

  // Layout: sidebar | (content over status bar).
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  build_sidebar();
  row->addWidget(sidebar_);
  auto* main_column = new QWidget(this);
  main_column->setObjectName("main-column");
  main_column->setMinimumWidth(0);
  auto* column = new QVBoxLayout(main_column);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  content_ = new QStackedWidget(main_column);
  content_->setObjectName("content");
  content_->setMinimumSize(0, 0);
  column->addWidget(content_, 1);
  status_line_ = new StatusLine(this);
  column->addWidget(status_line_);
  row->addWidget(main_column, 1);

  // The four pages, built once and kept for the life of the window.
  // Each is built inside the page stack: a widget tree moved there after its
  // style was worked out would be styled again.
  today_view_ = new TodayView(tracker_, content_);
  projects_view_ = new ProjectsView(tracker_, content_);
  reports_view_ = new ReportsView(tracker_, content_);
  settings_view_ =
      new SettingsView(tracker_, updates_, tracker_.connection.getFilename(), content_);
  content_->addWidget(today_view_);
  content_->addWidget(projects_view_);
  content_->addWidget(reports_view_);
  content_->addWidget(settings_view_);
  // The Today page asks for the entry form; it opens over the main window.
  connect(today_view_, &TodayView::edit_entry_requested, this,
          [this](const Entry& entry) { open_entry_form(entry); });
  connect(today_view_, &TodayView::add_time_requested, this,
          [this] { open_entry_form(std::nullopt); });

  // Observe the Tracker, then Updates; both only draw again.
  tracker_subscription_ = tracker_.observe([this] { render(); });
  updates_connection_ = connect(&updates_, &Updates::changed, this, [this] { render(); });

  // Today first, ready for typing what the user works on. Given with the
  // window's activation as its reason, so a running entry's description stays
  // shown from its beginning.
  page_ = Page::Today;
  today_view_->description_input()->setFocus(Qt::ActiveWindowFocusReason);
  render();
  warn_if_read_only();
}

void Shell::warn_if_read_only() {
  // Each failed save says so too; this is said once, before anyone types.
  if (!is_read_only(tracker_.connection)) return;
  const std::string path = tracker_.connection.getFilename();
  kit::push_notification(this, kit::ToastKind::Error,
                         tr_key("error.read_only_database", {{"path", path}}), qs(path));
}

Shell::~Shell() {
  tracker_subscription_.reset();
  disconnect(updates_connection_);
}

QWidget* Shell::page_widget(Page page) const {
  const std::array<QWidget*, 4> widgets = {today_view_, projects_view_, reports_view_,
                                           settings_view_};  // in Page's order
  return widgets[static_cast<size_t>(page)];
}

void Shell::schedule_tick() { tick_timer_->start(); }

void Shell::build_sidebar() {
  sidebar_ = new kit::Sidebar(this);
  sidebar_->setObjectName("navigation");
  sidebar_->add_group("track", tr_key("nav.track"));
  auto add_item = [this](const char* group, Page page) {
    const PageEntry& e = entry_of(page);
    sidebar_->add_item(group, e.item_id, e.icon, tr_key(e.label_key));
  };
  add_item("track", Page::Today);
  add_item("track", Page::Reports);
  sidebar_->add_group("manage", tr_key("nav.manage"));
  add_item("manage", Page::Projects);
  sidebar_->set_group_collapsed_margin("manage", kit::rem(0.5));

  QWidget* footer = sidebar_->footer();
  settings_menu_ = new QWidget(footer);
  settings_menu_->setObjectName("settings-menu");
  auto* menu_layout = new QVBoxLayout(settings_menu_);
  menu_layout->setContentsMargins(0, 0, 0, 0);
  menu_layout->setSpacing(kit::rem(0.5));
  const PageEntry& settings = entry_of(Page::Settings);
  kit::SidebarItem* settings_item =
      sidebar_->create_item(settings.item_id, settings.icon, tr_key(settings.label_key));
  settings_item->setParent(settings_menu_);
  menu_layout->addWidget(settings_item);

  update_button_ = new kit::Button("icons/download.svg", QString(), kit::Variant::Primary, footer);
  update_button_->setObjectName("update-available");
  update_button_->set_size(kit::ButtonSize::Small);
  update_button_->hide();
  connect(update_button_, &QPushButton::clicked, this, [this] { show_update_dialog(); });

  toggle_button_ =
      new kit::Button("icons/panel-left-close.svg", QString(), kit::Variant::Ghost, footer);
  toggle_button_->setObjectName("toggle-sidebar");
  toggle_button_->set_icon_only(true);
  connect(toggle_button_, &QPushButton::clicked, this, [this] { toggle_sidebar(); });

  sidebar_->set_footer_parts(settings_menu_, update_button_, toggle_button_);

  connect(sidebar_, &kit::Sidebar::item_clicked, this, [this](const QString& id) {
    for (const PageEntry& e : kPageEntries)
      if (id == e.item_id) select_page(e.page);
  });
}

void Shell::render() {
  if (content_->currentWidget() != page_widget(page_)) {
    content_->setCurrentWidget(page_widget(page_));
    ++render_changes_;
  }
  render_sidebar();
  render_status_line();
}

void Shell::render_sidebar() {
  const bool collapsed = tracker_.settings.sidebar_collapsed;
  const int width = kit::Sidebar::expanded_width_for(current_language());
  bool changed = false;
  if (sidebar_->expanded_width() != width) {
    sidebar_->set_expanded_width(width);
    changed = true;
  }
  if (sidebar_->collapsed() != collapsed) changed = true;
  // Also the footer's first arrangement.
  sidebar_->set_collapsed(collapsed);

  // Texts change only with the language.
  const std::string_view locale = current_locale();
  const bool new_language = rendered_locale_ != locale;
  if (new_language) {
    rendered_locale_ = std::string(locale);
    sidebar_->set_group_label("track", tr_key("nav.track"));
    sidebar_->set_group_label("manage", tr_key("nav.manage"));
    for (const PageEntry& e : kPageEntries)
      sidebar_->item(e.item_id)->set_label(tr_key(e.label_key));
    changed = true;
  }
  const QString active = item_id(page_);
  for (kit::SidebarItem* item : sidebar_->items()) {
    if (item->active() != (item->id() == active)) {
      item->set_active(item->id() == active);
      changed = true;
    }
  }

  const std::optional<std::string> version = update_version(updates_);
  if (version) {
    const QString text = tr_key("nav.update_to", {{"version", *version}});
    if (set_text_if_changed(update_button_, text)) {
      // The version comes from the update server.
      update_button_->setToolTip(kit::plain_tooltip(text));
      changed = true;
    }
  }
  if (set_visible_if_changed(update_button_, version.has_value())) changed = true;
  const QString toggle_text = tr_key(collapsed ? "nav.expand" : "nav.collapse");
  if (set_text_if_changed(toggle_button_, toggle_text) || new_language) {
    toggle_button_->set_icon(collapsed ? "icons/panel-left-open.svg"
                                       : "icons/panel-left-close.svg");
    // The key's name in the language shown ("Strg+B" in German).
    toggle_button_->setToolTip(kit::tooltip_with_key(
        toggle_text, toggle_action_->shortcut().toString(QKeySequence::NativeText)));
    changed = true;
  }
  if (changed) ++render_changes_;
}

void Shell::render_status_line() {
  const int64_t now = tracker_.now();
  if (status_line_->render(tracker_, now)) ++render_changes_;
}

void Shell::select_page(Page page) {
  if (page == Page::Settings && page_ != Page::Settings) settings_view_->scroll_to_top();
  if (page != page_) {
    // Selected before it takes the focus, so a screen reader hears it so.
    sidebar_->set_active(item_id(page));
    focus_sidebar_entry(page);
  }
  page_ = page;
  render();
}

void Shell::show_settings() {
  // Also from the top when it is the page shown already.
  if (page_ == Page::Settings) settings_view_->scroll_to_top();
  select_page(Page::Settings);
}

void Shell::focus_sidebar_entry(Page page) {
  // Left where it is, a focus inside the page that goes would pass to the
  // first control of the page that comes, where Space acts on it (a week
  // back, an update check); one on another sidebar entry would switch back.
  // The entry of the page shown takes it, without a focus frame.
  QWidget* focus = window()->focusWidget();
  if (!focus || !isAncestorOf(focus)) return;
  if (kit::SidebarItem* item = sidebar_->item(item_id(page))) item->setFocus(Qt::OtherFocusReason);
}

void Shell::toggle_sidebar() {
  settings::commit_setting(tracker_, this,
                           [](SettingsValues& v) { v.sidebar_collapsed = !v.sidebar_collapsed; });
}

void Shell::tick() { tracker_.tick(); }

void Shell::show_update_dialog() { open_update_confirmation(*this); }

void Shell::open_entry_form(const std::optional<Entry>& entry) {
  EntryForm::open(tracker_, entry, window());
}

}  // namespace tolva

#include "ui/shell/shell.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "report/report.h"
#include "ui/entry_form/entry_form.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/projects/projects_view.h"
#include "ui/reports/reports_view.h"
#include "ui/settings/commit_setting.h"
#include "ui/settings/settings_view.h"
#include "ui/shell/update_dialog.h"
#include "ui/updates/updates.h"

namespace tolva {

namespace {

const char* const kItemToday = "nav-today";
const char* const kItemReports = "nav-reports";
const char* const kItemProjects = "nav-projects";
const char* const kItemSettings = "nav-settings";

QString item_id(Page page) {
  switch (page) {
    case Page::Today:
      return kItemToday;
    case Page::Projects:
      return kItemProjects;
    case Page::Reports:
      return kItemReports;
    case Page::Settings:
      return kItemSettings;
  }
  return kItemToday;
}

constexpr int kRunningLabelMaxWidth = 420;

}  // namespace

// --- Shell ------------------------------------------------------------------

Shell::Shell(Tracker& tracker, QWidget* window)
    : QWidget(window), tracker_(tracker), window_(window) {
  setObjectName("shell");

  // The theme setting as the application-wide value.
  set_app_theme_setting(tracker_.settings.theme);

  // The one-second tick: each pass starts one second after the previous one ended.
  tick_timer_ = new QTimer(this);
  tick_timer_->setSingleShot(true);
  tick_timer_->setInterval(1000);
  connect(tick_timer_, &QTimer::timeout, this, [this] {
    tick();
    schedule_tick();
  });
  schedule_tick();

  // The update state behind the sidebar's update button.
  updates_ = Updates::global();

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
      if (weak && weak->window_) weak->toggle_sidebar();
    });
  });
  if (window_) window_->addAction(toggle_action_);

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
  build_status_bar();
  column->addWidget(status_bar_);
  row->addWidget(main_column, 1);

  // The four pages, built once and kept for the life of the window.
  // Each is built inside the page stack: a widget tree moved there after its
  // style was worked out would be styled again.
  today_view_ = new TodayView(tracker_, window_, content_);
  projects_view_ = new ProjectsView(tracker_, window_, content_);
  reports_view_ = new ReportsView(tracker_, window_, content_);
  settings_view_ = new SettingsView(tracker_, window_, nullptr, content_);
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
  updates_connection_ = connect(updates_, &Updates::changed, this, [this] { render(); });

  // Today first, ready for typing what the user works on. Given with the
  // window's activation as its reason, so a running entry's description stays
  // shown from its beginning.
  page_ = Page::Today;
  today_view_->description_input()->setFocus(Qt::ActiveWindowFocusReason);
  render();
}

Shell::~Shell() {
  tracker_subscription_.reset();
  disconnect(updates_connection_);
}

QWidget* Shell::page_widget(Page page) const {
  switch (page) {
    case Page::Today:
      return today_view_;
    case Page::Projects:
      return projects_view_;
    case Page::Reports:
      return reports_view_;
    case Page::Settings:
      return settings_view_;
  }
  return today_view_;
}

void Shell::schedule_tick() { tick_timer_->start(); }

void Shell::build_sidebar() {
  sidebar_ = new kit::Sidebar(this);
  sidebar_->setObjectName("navigation");
  sidebar_->add_group("track", tr_key("nav.track"));
  sidebar_->add_item("track", kItemToday, "icons/layout-dashboard.svg", tr_key("nav.today"));
  sidebar_->add_item("track", kItemReports, "icons/chart-pie.svg", tr_key("nav.reports"));
  sidebar_->add_group("manage", tr_key("nav.manage"));
  sidebar_->add_item("manage", kItemProjects, "icons/folder.svg", tr_key("nav.projects"));
  sidebar_->set_group_collapsed_margin("manage", kit::rem(0.5));

  QWidget* footer = sidebar_->footer();
  settings_menu_ = new QWidget(footer);
  settings_menu_->setObjectName("settings-menu");
  settings_menu_->setMinimumWidth(0);
  settings_menu_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* menu_layout = new QVBoxLayout(settings_menu_);
  menu_layout->setContentsMargins(0, 0, 0, 0);
  menu_layout->setSpacing(kit::rem(0.5));
  kit::SidebarItem* settings_item =
      sidebar_->create_item(kItemSettings, "icons/settings.svg", tr_key("nav.settings"));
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

  toggle_row_ = new QWidget(footer);
  toggle_row_->setObjectName("toggle-row");
  auto* toggle_row_layout = new QHBoxLayout(toggle_row_);
  toggle_row_layout->setContentsMargins(0, 0, 0, 0);

  auto* footer_layout = static_cast<QBoxLayout*>(footer->layout());
  auto* inner = new QBoxLayout(QBoxLayout::LeftToRight);
  inner->setContentsMargins(0, 0, 0, 0);
  footer_layout->addLayout(inner);
  footer_layout_ = inner;

  connect(sidebar_, &kit::Sidebar::item_clicked, this, [this](const QString& id) {
    if (id == kItemToday) select_page(Page::Today);
    if (id == kItemReports) select_page(Page::Reports);
    if (id == kItemProjects) select_page(Page::Projects);
    if (id == kItemSettings) select_page(Page::Settings);
  });
}

// Collapsed: a column of the update button, the settings menu and a row
// centring the toggle. Expanded: one row of the settings menu taking the rest,
// the update button and the toggle; there the update button shows its icon
// only (its text stays its tooltip and accessible name), because its label
// leaves no room for the Settings item in 200 px, nor in German in 216 px.
void Shell::arrange_footer(bool collapsed) {
  if (footer_collapsed_ == collapsed) return;
  footer_collapsed_ = collapsed;
  auto* row_layout = static_cast<QHBoxLayout*>(toggle_row_->layout());
  footer_layout_->removeWidget(settings_menu_);
  footer_layout_->removeWidget(update_button_);
  footer_layout_->removeWidget(toggle_button_);
  footer_layout_->removeWidget(toggle_row_);
  row_layout->removeWidget(toggle_button_);
  row_layout->removeWidget(settings_menu_);
  row_layout->removeWidget(update_button_);
  while (row_layout->count() > 0) delete row_layout->takeAt(0);
  footer_layout_->setDirection(QBoxLayout::TopToBottom);
  footer_layout_->setSpacing(kit::rem(0.5));
  if (collapsed) {
    update_button_->setParent(sidebar_->footer());
    footer_layout_->addWidget(update_button_);
    settings_menu_->setParent(sidebar_->footer());
    footer_layout_->addWidget(settings_menu_);
    toggle_button_->setParent(toggle_row_);
    row_layout->setSpacing(0);
    row_layout->addStretch(1);
    row_layout->addWidget(toggle_button_);
    row_layout->addStretch(1);
    update_button_->set_icon_only(true);
    update_button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    row_layout->setSpacing(kit::rem(0.25));
    settings_menu_->setParent(toggle_row_);
    update_button_->setParent(toggle_row_);
    toggle_button_->setParent(toggle_row_);
    row_layout->addWidget(settings_menu_, 1);
    row_layout->addWidget(update_button_, 0, Qt::AlignVCenter);
    row_layout->addWidget(toggle_button_, 0, Qt::AlignVCenter);
    update_button_->set_icon_only(true);
  }
  footer_layout_->addWidget(toggle_row_);
  toggle_row_->show();
  // Re-parenting hides a widget; show what this arrangement uses.
  toggle_button_->show();
  settings_menu_->show();
  update_button_->setVisible(update_version(*updates_).has_value());
}

void Shell::build_status_bar() {
  status_bar_ = new kit::StatusBar(this);
  status_bar_->setObjectName("status-bar");

  running_row_ = new QWidget(status_bar_);
  running_row_->setObjectName("status-running");
  auto* row = new QHBoxLayout(running_row_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kit::rem(0.5));
  // The running entry's dot, in the colour that marks its row on the Today page.
  running_dot_ = new kit::ColorDot(kit::rem(0.5), running_row_);
  running_dot_->setObjectName("running-dot");
  running_dot_->set_fallback(&kit::Palette::running);
  row->addWidget(running_dot_, 0, Qt::AlignVCenter);
  running_label_ = new kit::ElidedLabel(running_row_);
  running_label_->setObjectName("status-label");
  running_label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  running_label_->keep_ellipsis(true);
  running_label_->setMaximumWidth(kRunningLabelMaxWidth);
  // The status bar's text size; the style sheet reaches only its labels.
  QFont label_font = running_label_->font();
  label_font.setPixelSize(kit::rem(0.75));
  running_label_->setFont(label_font);
  row->addWidget(running_label_, 0, Qt::AlignVCenter);
  // A task label of any length is cut before it pushes the time away.
  auto* task_label = new kit::ElidedLabel(running_row_);
  task_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  task_label->keep_ellipsis(true);
  running_task_ = task_label;
  running_task_->setObjectName("status-task");
  kit::make_caption(running_task_);
  row->addWidget(running_task_, 0, Qt::AlignVCenter);
  running_elapsed_ = kit::tabular_figures(new kit::FigureLabel(QString(), running_row_));
  running_elapsed_->setObjectName("status-elapsed");
  running_elapsed_->setTextFormat(Qt::PlainText);
  row->addWidget(running_elapsed_, 0, Qt::AlignVCenter);
  status_bar_->left()->addWidget(running_row_);

  nothing_running_ = new QLabel(status_bar_);
  nothing_running_->setObjectName("status-idle");
  nothing_running_->setTextFormat(Qt::PlainText);
  kit::make_caption(nothing_running_);
  status_bar_->left()->addWidget(nothing_running_);

  today_total_ = new QLabel(status_bar_);
  today_total_->setObjectName("status-today");
  today_total_->setTextFormat(Qt::PlainText);
  kit::make_caption(today_total_);
  status_bar_->right()->addWidget(today_total_);
}

void Shell::render() {
  if (content_->currentWidget() != page_widget(page_)) {
    content_->setCurrentWidget(page_widget(page_));
    ++render_changes_;
  }
  render_sidebar();
  render_status_bar();
}

void Shell::render_sidebar() {
  const bool collapsed = tracker_.settings.sidebar_collapsed;
  const int width = kit::Sidebar::expanded_width_for(current_language() == Language::De);
  bool changed = false;
  if (sidebar_->expanded_width() != width) {
    sidebar_->set_expanded_width(width);
    changed = true;
  }
  if (sidebar_->collapsed() != collapsed) {
    sidebar_->set_collapsed(collapsed);
    changed = true;
  }
  arrange_footer(collapsed);

  // Texts change only with the language.
  const std::string_view locale = current_locale();
  if (rendered_locale_ != locale) {
    rendered_locale_ = std::string(locale);
    sidebar_->set_group_label("track", tr_key("nav.track"));
    sidebar_->set_group_label("manage", tr_key("nav.manage"));
    sidebar_->item(kItemToday)->set_label(tr_key("nav.today"));
    sidebar_->item(kItemReports)->set_label(tr_key("nav.reports"));
    sidebar_->item(kItemProjects)->set_label(tr_key("nav.projects"));
    sidebar_->item(kItemSettings)->set_label(tr_key("nav.settings"));
    changed = true;
  }
  const QString active = item_id(page_);
  for (kit::SidebarItem* item : sidebar_->items()) {
    if (item->active() != (item->id() == active)) {
      item->set_active(item->id() == active);
      changed = true;
    }
  }

  const std::optional<std::string> version = update_version(*updates_);
  if (version) {
    const QString text = tr_key("nav.update_to", {{"version", *version}});
    if (update_button_->label() != text) {
      update_button_->set_label(text);
      // The version comes from the update server.
      update_button_->setToolTip(kit::plain_tooltip(text));
      update_button_->setAccessibleName(text);
      changed = true;
    }
  }
  if (update_button_->isHidden() == version.has_value()) {
    update_button_->setVisible(version.has_value());
    changed = true;
  }
  const QString toggle_text = tr_key(collapsed ? "nav.expand" : "nav.collapse");
  if (toggle_button_->label() != toggle_text) {
    toggle_button_->set_icon(collapsed ? "icons/panel-left-open.svg"
                                       : "icons/panel-left-close.svg");
    toggle_button_->set_label(toggle_text);
    toggle_button_->setToolTip(kit::tooltip_with_key(
        toggle_text, QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText)));
    toggle_button_->setAccessibleName(toggle_text);
    changed = true;
  }
  if (changed) ++render_changes_;
}

void Shell::render_status_bar() {
  const int64_t now = tracker_.now();
  bool changed = false;
  const std::optional<Entry>& running = tracker_.running;
  if (running) {
    const QString label = running->description.empty() ? tr_key("status.untitled")
                                                       : kit::shown_text(running->description);
    if (running_label_->text() != label) {
      running_label_->setText(label);
      changed = true;
    }
    const std::optional<std::string> task = tracker_.task_label(running->task_id);
    if (task) changed |= set_text_if_changed(running_task_, kit::shown_text(*task));
    changed |= set_visible_if_changed(running_task_, task.has_value());
    changed |= set_text_if_changed(
        running_elapsed_, QString::fromStdString(format_elapsed(entry_elapsed(*running, now))));
  } else {
    changed |= set_text_if_changed(nothing_running_, tr_key("status.nothing_running"));
  }
  changed |= set_visible_if_changed(running_row_, running.has_value());
  changed |= set_visible_if_changed(nothing_running_, !running.has_value());

  const std::vector<Entry> closed =
      close_short_gaps_of_times(tracker_.recent_entries, now, tracker_.settings.transition_seconds);
  const int64_t worked = worked_seconds_in_day(closed, tracker_.today, now, tracker_.zone());
  const int64_t target = int64_t{tracker_.settings.target_minutes} * 60;
  const std::string worked_text = format_duration(worked);
  const std::string target_text = format_duration(target);
  changed |= set_text_if_changed(
      today_total_, tr_key("status.today", {{"worked", worked_text}, {"target", target_text}}));
  if (changed) ++render_changes_;
}

void Shell::select_page(Page page) {
  if (page == Page::Settings && page_ != Page::Settings) settings_view_->scroll_to_top();
  if (page != page_) focus_sidebar_entry(page);
  page_ = page;
  render();
}

void Shell::show_settings() {
  settings_view_->scroll_to_top();
  if (page_ != Page::Settings) focus_sidebar_entry(Page::Settings);
  page_ = Page::Settings;
  render();
}

void Shell::focus_sidebar_entry(Page page) {
  // Left where it is, a focus inside the page that goes would pass to the
  // first control of the page that comes, where Space acts on it (a week
  // back, an update check); one on another sidebar entry would switch back.
  // The entry of the page shown takes it, without a focus frame.
  QWidget* focus = window_ ? window_->focusWidget() : nullptr;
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
  EntryForm::open(tracker_, entry, window_ ? window_.data() : window());
}

}  // namespace tolva

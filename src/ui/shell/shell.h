#pragma once
// The main window's content: sidebar, the four pages, status bar and the
// one-second tick. It wires the pages: what one page asks of another (the
// Today page's "edit this entry") goes through here.
#include <cstdint>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "tracker/tracker.h"
#include "ui/today/today_view.h"

class QAction;
class QStackedWidget;
class QTimer;

namespace tolva {

class Updates;
class ProjectsView;
class ReportsView;
class SettingsView;
class StatusLine;

namespace kit {
class Button;
class Sidebar;
class SidebarItem;
}  // namespace kit

enum class Page : uint8_t { Today = 0, Projects = 1, Reports = 2, Settings = 3 };

class Shell : public QWidget {
  Q_OBJECT
 public:
  // Built inside the main window `window` (its parent), with the one Tracker
  // and the one Updates; the pages take what they need of them from here.
  Shell(Tracker& tracker, Updates& updates, QWidget* window);
  ~Shell() override;

  Page page() const { return page_; }
  // Switches the content area; entering Settings from another page shows it
  // from its top.
  void select_page(Page page);
  // Settings from its top, whatever page is shown.
  void show_settings();
  // Collapses or expands the sidebar and stores the choice.
  void toggle_sidebar();
  // One pass of the one-second tick.
  void tick();
  // The update button's click: asks before installing.
  void show_update_dialog();
  // The entry form over the window: edit mode with an entry, add mode without.
  void open_entry_form(const std::optional<Entry>& entry);
  // Brings every widget up to date with the Tracker and Updates (texts,
  // sidebar, status bar); changes nothing that is already current.
  void render();

  Tracker& tracker() const { return tracker_; }
  Updates& updates() const { return updates_; }
  QWidget* page_widget(Page page) const;
  kit::Sidebar* sidebar() const { return sidebar_; }
  // How many times render() changed something (for tests and benchmarks).
  uint64_t render_changes() const { return render_changes_; }

 private:
  void build_sidebar();
  void render_sidebar();
  void render_status_line();
  void schedule_tick();
  // An error notification that names the database when it cannot be written.
  void warn_if_read_only();
  // Before `page` is shown: a focus in the window moves to its sidebar entry.
  void focus_sidebar_entry(Page page);

  Tracker& tracker_;
  Updates& updates_;
  Page page_ = Page::Today;

  TodayView* today_view_ = nullptr;
  ProjectsView* projects_view_ = nullptr;
  ReportsView* reports_view_ = nullptr;
  SettingsView* settings_view_ = nullptr;

  QTimer* tick_timer_ = nullptr;
  QAction* toggle_action_ = nullptr;

  kit::Sidebar* sidebar_ = nullptr;
  QWidget* settings_menu_ = nullptr;
  kit::Button* update_button_ = nullptr;
  kit::Button* toggle_button_ = nullptr;
  QStackedWidget* content_ = nullptr;

  StatusLine* status_line_ = nullptr;

  uint64_t render_changes_ = 0;
  std::string rendered_locale_;
  // Observers of the Tracker, then of Updates.
  Tracker::Subscription tracker_subscription_;
  QMetaObject::Connection updates_connection_;
};

}  // namespace tolva

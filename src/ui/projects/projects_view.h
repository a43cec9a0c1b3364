#pragma once
// The Projects page: active and archived projects with their tasks and
// totals, inline naming, task colours, archiving, restoring and deleting,
// and dragging tasks to reorder them or move them to another project.
//
// Every change is a Tracker operation; the page follows the Tracker through
// its observer and keeps its row widgets, bringing them up to date in place.
#include <cstdint>
#include <optional>
#include <vector>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "tracker/tracker.h"
#include "ui/kit/page.h"
#include "ui/projects/inline_name.h"
#include "ui/projects/list_row.h"
#include "ui/projects/projects_model.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tolva::kit {
class Dialog;
class ToggleGroup;
}  // namespace tolva::kit

namespace tolva {

namespace projects {
class ListRow;
class RowList;
struct DraggedTask;
}  // namespace projects

class ProjectsView : public QWidget {
  Q_OBJECT
 public:
  // Toasts and dialogs go to the window the page is shown in.
  ProjectsView(Tracker& tracker, QWidget* parent = nullptr);
  ~ProjectsView() override;

  // --- state ---
  bool show_archived() const { return show_archived_; }
  const std::optional<projects::NameTarget>& name_target() const { return naming_->target(); }
  const std::optional<DropTarget>& drop_target() const { return drop_target_; }
  // As of the last draw.
  const projects::TaskTotals& task_totals() const { return task_totals_; }
  uint64_t seen_revision() const { return seen_revision_; }
  // A task is being dragged over the page or from it.
  bool drag_in_progress() const { return dragging_ || drag_over_; }

  // --- operations ---
  // Queries the totals again when the Tracker's revision moved (before the
  // next draw), then redraws.
  void refresh_task_totals();
  // `selection`: each tab's state after the click; `shown`: the tab shown
  // when the page was drawn.
  void on_tab_selected(const std::vector<bool>& selection, int shown);
  void begin_naming(const projects::NameTarget& target);
  void submit_naming(bool finish);
  void cancel_naming();
  void set_task_archived(int64_t task_id, bool archived);
  void set_project_archived(int64_t project_id, bool archived);
  void ask_delete_task(int64_t task_id, const QString& name);
  void ask_delete_project(int64_t project_id, const QString& name);
  void pick_task_color(int64_t task_id, uint32_t color);
  // Moves the task to the drop target (cleared on the way), if there is one.
  void drop_task(int64_t task_id);

  // How many times the page was drawn.
  uint64_t renders() const { return gate_.renders(); }

  // Builds the page's widgets on the first show.
  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab from the last tab goes to the list's first row.
  bool focusNextPrevChild(bool next) override;

 private:
  // What a draw depends on besides the language: a draw with the same key
  // (the one-second tick) has nothing to do.
  struct RenderKey {
    uint64_t revision = 0;
    bool show_archived = false;
    std::optional<projects::NameTarget> naming;
    friend bool operator==(const RenderKey&, const RenderKey&) = default;
  };

  void build();
  void on_tracker_changed();
  void query_task_totals();
  void request_render();
  void render();
  void render_rows(const projects::Page& page);
  // Scrolls the row holding `w` into sight.
  void reveal(QWidget* w);
  // Where the focus goes once the rows were drawn again: the first of `keys`
  // still listed, on its control like `control`; else the shown tab when
  // `tabs_when_none`. Applies only while the focus is still on `only_from`
  // (when set), so nothing that took the focus meanwhile loses it.
  struct FocusPlan {
    std::vector<projects::Row::Key> keys;
    projects::ListRow::Control control = projects::ListRow::Control::Name;
    bool tabs_when_none = false;
    QPointer<QWidget> only_from;
  };
  // When a row's control has the focus: a plan for it to stay on that
  // control of the row, else of the rows below, then above, else the tab.
  std::optional<FocusPlan> plan_for_going_row() const;
  // The focused row may go (archive, restore): the focus stays on its control
  // until the rows are drawn, then moves to the row that takes its place.
  void keep_focus_in_list();
  // The focus plan waits and would move the focus from where it is now.
  bool plan_applies() const;
  // The focused row may go once the dialog is answered (delete): when it
  // closes, the focus goes back to the row's control, or to the row that took
  // its place.
  void keep_focus_after(kit::Dialog* dialog);
  void apply_focus_plan();
  void update_marks();
  void open_name_input(const projects::NameTarget& target, const std::string& text);
  void close_naming(bool focus_row);
  void release_later();
  void connect_row(projects::ListRow* row);
  void show_error(const StoreError& error);
  void open_color_picker(int64_t task_id, uint32_t color, QWidget* anchor);
  void start_task_drag(QWidget* source, const projects::DraggedTask& task);

  // Drag events on the list.
  bool on_drag_move(QPointF viewport_pos);
  void on_drag_leave();
  void autoscroll_step();

  Tracker& tracker_;
  Tracker::Subscription subscription_;
  // The page follows the application's focus until its destructor.
  QMetaObject::Connection focus_follow_;

  // --- state ---
  std::optional<DropTarget> drop_target_;
  projects::TaskTotals task_totals_;
  uint64_t seen_revision_ = ~uint64_t{0};
  bool totals_due_ = false;  // the revision moved; the query runs before the next draw
  int64_t totals_now_ = 0;   // the time of that change
  bool show_archived_ = false;
  bool dragging_ = false;   // a drag started from a grip is running
  bool drag_over_ = false;  // a task drag is over the list
  bool submitting_ = false;
  std::optional<FocusPlan> focus_plan_;
  bool holding_focus_ = false;  // drawing with a plan: a hidden control keeps the focus

  // --- rendering ---
  kit::RenderGate gate_;
  std::optional<RenderKey> shown_key_;
  int shown_tab_ = 0;

  // --- widgets ---
  projects::InlineName* naming_ = nullptr;
  kit::ToggleGroup* tabs_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* empty_icon_ = nullptr;
  QLabel* empty_title_ = nullptr;
  QLabel* empty_text_ = nullptr;
  QWidget* block_ = nullptr;
  QLabel* heading_name_ = nullptr;
  QLabel* heading_time_ = nullptr;
  QWidget* heading_ = nullptr;
  QScrollArea* list_ = nullptr;
  projects::RowList* rows_ = nullptr;
  QTimer autoscroll_;
  QPointF autoscroll_pos_;
  int autoscroll_dir_ = 0;
};

}  // namespace tolva

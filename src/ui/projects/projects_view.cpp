#include "ui/projects/projects_view.h"

#include <algorithm>

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "tracker/queries.h"
#include "ui/kit/dialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/toggle_group.h"
#include "ui/kit/window_root.h"
#include "ui/projects/color_picker.h"
#include "ui/projects/list_row.h"
#include "ui/projects/row_list.h"
#include "ui/projects/task_drag.h"
#include "util/text.h"

namespace tolva {

using namespace projects;

namespace {

// Pointer this close to the list's top or bottom edge scrolls it during a drag.
constexpr int kAutoscrollBand = 24;
constexpr int kAutoscrollStep = 12;

}  // namespace

ProjectsView::ProjectsView(Tracker& tracker, QWidget* parent)
    : QWidget(parent), tracker_(tracker), gate_(this, [this] { render(); }) {
  setObjectName("projects-page");
  // The tabs, the empty state and the list wait for the first show (build()).
  naming_ = new InlineName(this);
  connect(naming_, &InlineName::submit, this, &ProjectsView::submit_naming);
  connect(naming_, &InlineName::cancel, this, &ProjectsView::cancel_naming);
  subscription_ = tracker_.observe([this] { on_tracker_changed(); });
  connect(&kit::Theme::instance(), &kit::Theme::changed, this, [this] {
    if (empty_icon_) empty_icon_->setPixmap(QPixmap());
    shown_key_.reset();
    request_render();
  });
  autoscroll_.setInterval(30);
  connect(&autoscroll_, &QTimer::timeout, this, &ProjectsView::autoscroll_step);
  // The totals are there before the page is first drawn.
  refresh_task_totals();
}

ProjectsView::~ProjectsView() {
  subscription_.reset();
  // Deleting the rows moves the focus, once this page is only a QWidget.
  disconnect(focus_follow_);
  if (list_) list_->viewport()->removeEventFilter(this);
}

void ProjectsView::setVisible(bool visible) {
  if (visible && !list_) build();
  QWidget::setVisible(visible);
}

void ProjectsView::build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(kit::rem(1), kit::rem(1), kit::rem(1), kit::rem(1));
  root->setSpacing(kit::rem(1));

  auto* tab_row = new QHBoxLayout();
  tab_row->setContentsMargins(0, 0, 0, 0);
  tabs_ = new kit::ToggleGroup(kit::ToggleGroup::Kind::Tabs, this);
  tabs_->setObjectName("projects-view");
  tabs_->set_labels({QString(), QString()});
  for (int i = 0; i < tabs_->count(); ++i) {
    // A click on a tab must not take the focus: leaving the name input would
    // save what a tab switch abandons.
    tabs_->toggle(i)->setFocusPolicy(Qt::TabFocus);
  }
  connect(tabs_, &kit::ToggleGroup::clicked, this,
          [this](const std::vector<bool>& after) { on_tab_selected(after, shown_tab_); });
  tab_row->addWidget(tabs_);
  tab_row->addStretch(1);
  root->addLayout(tab_row);

  empty_ = new QWidget(this);
  empty_->setObjectName("projects-empty");
  auto* ebox = new QVBoxLayout(empty_);
  ebox->setContentsMargins(0, kit::rem(2), 0, kit::rem(2));
  ebox->setSpacing(kit::rem(0.5));
  empty_icon_ = new QLabel(empty_);
  empty_icon_->setAlignment(Qt::AlignCenter);
  empty_title_ = new QLabel(empty_);
  empty_title_->setObjectName("projects-empty-title");
  empty_title_->setTextFormat(Qt::PlainText);
  empty_title_->setAlignment(Qt::AlignCenter);
  kit::set_pixel_font(empty_title_, kit::rem(1), QFont::DemiBold);
  empty_text_ = new QLabel(empty_);
  empty_text_->setObjectName("projects-empty-text");
  empty_text_->setTextFormat(Qt::PlainText);
  empty_text_->setAlignment(Qt::AlignCenter);
  empty_text_->setWordWrap(true);
  kit::set_style_role(empty_text_, kit::StyleRole::Muted);
  ebox->addStretch(1);
  ebox->addWidget(empty_icon_);
  ebox->addWidget(empty_title_);
  ebox->addWidget(empty_text_);
  ebox->addStretch(1);
  root->addWidget(empty_);

  block_ = new QWidget(this);
  auto* bbox = new QVBoxLayout(block_);
  bbox->setContentsMargins(0, 0, 0, 0);
  bbox->setSpacing(kit::rem(0.25));
  auto* heading = new QWidget(block_);
  heading_ = heading;
  auto* hbox = new QHBoxLayout(heading);
  hbox->setContentsMargins(16, 0, 0, 0);
  hbox->setSpacing(0);
  heading_name_ = new QLabel(heading);
  heading_name_->setTextFormat(Qt::PlainText);
  kit::set_style_role(heading_name_, kit::StyleRole::Caption);
  heading_name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  heading_time_ = new QLabel(heading);
  heading_time_->setTextFormat(Qt::PlainText);
  kit::set_style_role(heading_time_, kit::StyleRole::Caption);
  heading_time_->setFixedWidth(kTimeWidth);
  auto* heading_actions = new QWidget(heading);
  heading_actions->setFixedWidth(kActionWidth);
  hbox->addWidget(heading_name_, 1);
  hbox->addWidget(heading_time_);
  hbox->addWidget(heading_actions);
  bbox->addWidget(heading);

  list_ = new QScrollArea(block_);
  list_->setObjectName("projects");
  // No Tab stop of its own, where its focus would show nothing: Tab goes from
  // the tabs to the first row (focusNextPrevChild).
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows_ = new RowList(list_);
  rows_->setObjectName("projects-rows");
  // A click on the list outside every control ends a naming like leaving it.
  rows_->setFocusPolicy(Qt::ClickFocus);
  rows_->on_new_row = [this](ListRow* row) { connect_row(row); };
  rows_->on_row_gone = [this](ListRow* row) {
    if (naming_->host() == row) naming_->place(nullptr);
  };
  rows_->keeps_focus = [this] { return holding_focus_; };
  list_->viewport()->setAcceptDrops(true);
  list_->viewport()->installEventFilter(this);
  // The headings keep above their columns while the scroll bar shows. Its
  // width as the scroll area lays it out: its geometry may not be set yet.
  connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
    const int bar = list_->verticalScrollBar()->sizeHint().width();
    heading_->layout()->setContentsMargins(16, 0, max > 0 ? bar : 0, 0);
  });
  bbox->addWidget(list_, 1);
  root->addWidget(block_, 1);

  // A row that takes the focus comes into sight, however it got it; but not
  // under a pressed button, where scrolling would move the row away from
  // the release that ends the click.
  focus_follow_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && rows_ && rows_->isAncestorOf(now) && QApplication::mouseButtons() == Qt::NoButton)
      reveal(now);
  });
}

bool ProjectsView::focusNextPrevChild(bool next) {
  if (holding_focus_) return true;
  QWidget* focus = QApplication::focusWidget();
  if (next && tabs_ && focus && tabs_->isAncestorOf(focus) && block_->isVisible()) {
    bool last = true;
    for (int i = tabs_->count() - 1; i >= 0; --i) {
      QWidget* t = tabs_->toggle(i);
      if (t == focus) break;
      if (t->isVisible() && t->isEnabled() && (t->focusPolicy() & Qt::TabFocus)) {
        last = false;
        break;
      }
    }
    if (last) {
      if (QWidget* first = rows_->first_control()) {
        first->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
  }
  return QWidget::focusNextPrevChild(next);
}

// --- totals and rendering ---------------------------------------------------

void ProjectsView::on_tracker_changed() { refresh_task_totals(); }

void ProjectsView::refresh_task_totals() {
  if (tracker_.revision != seen_revision_) {
    // Set first: a failing query is not run again until the revision moves.
    seen_revision_ = tracker_.revision;
    totals_now_ = tracker_.now();
    totals_due_ = true;
  }
  request_render();
}

void ProjectsView::query_task_totals() {
  // Run when the page is next drawn, with the time of the change: a hidden
  // page queries once when it is shown and sees what it would have seen.
  totals_due_ = false;
  auto rows = tolva::task_totals(tracker_, totals_now_);
  task_totals_ = rows ? totals_from_rows(*rows) : TaskTotals{};
}

void ProjectsView::request_render() { gate_.request(); }

void ProjectsView::render() {
  // A focused control that hides in this draw (its row went, or its button)
  // would hand the focus down the window's chain: it keeps it, and the plan
  // moves it straight to where it goes.
  const QScopedValueRollback<bool> hold(holding_focus_, plan_applies());
  if (totals_due_) query_task_totals();
  if (gate_.language_changed()) shown_key_.reset();
  RenderKey key{tracker_.revision, show_archived_, naming_->target()};
  // Nothing but the clock moved (the one-second tick): nothing to do.
  if (shown_key_ && *shown_key_ == key) {
    apply_focus_plan();
    return;
  }
  shown_key_ = key;
  if (const QString name = tr_key("nav.projects"); rows_->accessibleName() != name)
    rows_->setAccessibleName(name);

  const Page page = build_page(tracker_.projects, tracker_.tasks, task_totals_, show_archived_);
  shown_tab_ = show_archived_ ? 1 : 0;
  tabs_->set_labels(
      {tr_key("projects.active"),
       tr_key("projects.archived_count", {{"count", std::to_string(page.archived_count)}})});
  tabs_->set_states({!show_archived_, show_archived_});

  empty_->setVisible(page.empty_state);
  if (page.empty_state) {
    const char* icon = show_archived_ ? "icons/archive.svg" : "icons/folder.svg";
    empty_icon_->setPixmap(kit::icon(icon, kit::IconColor::Muted)
                               .pixmap(QSize(kit::rem(2), kit::rem(2)), devicePixelRatioF()));
    set_text_if_changed(empty_title_,
                        tr_key(show_archived_ ? "projects.nothing_archived" : "projects.none"));
    set_text_if_changed(empty_text_, tr_key(show_archived_ ? "projects.nothing_archived_text"
                                                           : "projects.none_text"));
  }
  block_->setVisible(page.list);
  set_text_if_changed(heading_name_, tr_key("projects.name"));
  set_text_if_changed(heading_time_, tr_key("projects.time"));
  // With nothing to list, the empty state takes the room the list leaves.
  static_cast<QVBoxLayout*>(layout())->setStretchFactor(empty_, page.list ? 0 : 1);

  render_rows(page);
}

void ProjectsView::render_rows(const Page& page) {
  // A focused row that moves (a rename re-sorts, a new task pushes the add
  // row down) is followed into sight.
  ListRow* focused = rows_->row_of(QApplication::focusWidget());
  const int focused_y = focused ? focused->y() : -1;
  rows_->set_rows(page.rows, current_row_texts());
  // The input moves to the row that shows the name being edited.
  ListRow* host = nullptr;
  if (const auto& target = naming_->target()) {
    for (const Row& row : page.rows)
      if (row.name_target() == *target) host = rows_->build(row.key());
  }
  naming_->place(host);
  if (naming_->target() && !host) naming_->close();
  apply_focus_plan();
  if (ListRow* now = rows_->row_of(QApplication::focusWidget());
      now && (now != focused || now->y() != focused_y))
    reveal(now);
  update_marks();
}

void ProjectsView::reveal(QWidget* w) {
  if (ListRow* row = rows_->row_of(w)) list_->ensureWidgetVisible(row, 0, 0);
}

std::optional<ProjectsView::FocusPlan> ProjectsView::plan_for_going_row() const {
  QWidget* focus = QApplication::focusWidget();
  ListRow* row = rows_ ? rows_->row_of(focus) : nullptr;
  if (!row) return std::nullopt;
  FocusPlan plan;
  plan.control = row->control_of(focus);
  plan.tabs_when_none = true;
  // The row itself if it stays, then the rows below it, then those above.
  const Row::Key key = row->row().key();
  plan.keys.push_back(key);
  const std::vector<Row>& rows = rows_->rows();
  auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.key() == key; });
  if (at != rows.end()) {
    for (auto it = at + 1; it != rows.end(); ++it) plan.keys.push_back(it->key());
    for (auto it = at; it != rows.begin();) plan.keys.push_back((--it)->key());
  }
  return plan;
}

void ProjectsView::keep_focus_in_list() {
  std::optional<FocusPlan> plan = plan_for_going_row();
  if (!plan) return;
  // The control keeps the focus until the plan moves it, also while it hides
  // in the draw (holding_focus_): a screen reader hears only where it lands.
  plan->only_from = QApplication::focusWidget();
  focus_plan_ = std::move(plan);
}

bool ProjectsView::plan_applies() const {
  return focus_plan_ &&
         (!focus_plan_->only_from || QApplication::focusWidget() == focus_plan_->only_from);
}

void ProjectsView::keep_focus_after(kit::Dialog* dialog) {
  std::optional<FocusPlan> plan = plan_for_going_row();
  if (!dialog || !plan) return;
  // The window keeps the focus on the row's button while the dialog is open;
  // a deleted button would leave it to the window's chain. Once the dialog
  // is gone the rows are drawn (or were, by the delete), and the plan puts
  // the focus back on the button or on its row's successor, for the window
  // to give it when it is active again.
  connect(dialog, &QDialog::finished, this, [this, plan = std::move(*plan)] {
    focus_plan_ = plan;
    request_render();
  });
}

void ProjectsView::apply_focus_plan() {
  if (!focus_plan_) return;
  const bool applies = plan_applies();
  const FocusPlan plan = std::move(*focus_plan_);
  focus_plan_.reset();
  if (!applies) return;
  auto takes_focus = [](QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
  };
  for (const Row::Key& key : plan.keys) {
    if (!rows_->has(key)) continue;
    ListRow* row = rows_->build(key);
    QWidget* target = row->control(plan.control);
    if (!takes_focus(target)) target = row->control(ListRow::Control::Name);
    if (!takes_focus(target)) {
      const std::vector<QWidget*> controls = RowList::controls(row);
      target = controls.empty() ? nullptr : controls.front();
    }
    if (target) {
      target->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  if (plan.tabs_when_none && tabs_) tabs_->toggle(shown_tab_)->setFocus(Qt::OtherFocusReason);
}

void ProjectsView::update_marks() {
  const bool active = drag_in_progress();
  for (ListRow* w : rows_->built()) w->set_marked(active && w->row().marks(drop_target_));
}

void ProjectsView::connect_row(ListRow* row) {
  connect(row, &ListRow::naming_requested, this, &ProjectsView::begin_naming);
  connect(row, &ListRow::archive_requested, this, [this](RowKind kind, int64_t id, bool flag) {
    keep_focus_in_list();
    if (kind == RowKind::Task)
      set_task_archived(id, flag);
    else
      set_project_archived(id, flag);
    // Drawn now unless renders are held; a failed write leaves the
    // rows as they are and the focus goes back.
    request_render();
  });
  connect(row, &ListRow::delete_requested, this,
          [this](RowKind kind, int64_t id, const QString& name) {
            if (kind == RowKind::Task)
              ask_delete_task(id, name);
            else
              ask_delete_project(id, name);
          });
  connect(row, &ListRow::color_requested, this, &ProjectsView::open_color_picker);
  connect(row, &ListRow::drag_requested, this, &ProjectsView::start_task_drag);
}

void ProjectsView::show_error(const StoreError& error) {
  kit::push_notification(this, kit::ToastKind::Error, qs(fmt_store_error(error)));
}

// --- tabs -----------------------------------------------------------------

void ProjectsView::on_tab_selected(const std::vector<bool>& selection, int shown) {
  for (size_t i = 0; i < selection.size(); ++i) {
    if (!selection[i] || static_cast<int>(i) == shown) continue;
    show_archived_ = i == 1;
    // A naming in progress is abandoned, not saved.
    naming_->close();
    // The rows of the tab left go, and a focus among them (or in the name
    // input) would pass down the window's chain: it goes to the tab chosen,
    // ringed only when the keyboard chose it.
    if (QWidget* focus = QApplication::focusWidget();
        focus && (block_->isAncestorOf(focus) || focus == naming_->input()))
      tabs_->toggle(static_cast<int>(i))->setFocus(Qt::OtherFocusReason);
    request_render();
    return;
  }
}

// --- naming ---------------------------------------------------------------

void ProjectsView::begin_naming(const NameTarget& target) {
  // One draw once both steps are done.
  gate_.hold();
  if (naming_->target()) submit_naming(true);
  open_name_input(target, initial_text(target, tracker_.projects, tracker_.tasks));
  gate_.release();
}

void ProjectsView::open_name_input(const NameTarget& target, const std::string& text) {
  naming_->open(target, qs(text), tr_key(placeholder_key(target)));
  request_render();
}

void ProjectsView::close_naming(bool focus_row) {
  ListRow* host = naming_->host();
  naming_->close();
  // Enter and Escape leave the focus on what the naming started from.
  if (focus_row && host && naming_->input()->hasFocus()) {
    if (QWidget* w = host->name_focus()) {
      w->show();
      w->setFocus(Qt::OtherFocusReason);
    }
  }
}

void ProjectsView::submit_naming(bool finish) {
  if (submitting_ || !naming_->target()) return;
  submitting_ = true;
  // The operation notifies; the page draws once, after the naming has moved
  // on and the event that submitted has returned.
  gate_.hold();
  const NameTarget target = *naming_->target();
  const NamingWrite write =
      plan_submit(target, naming_->input()->kept_text(), tracker_.projects, tracker_.tasks);
  bool ok = true;
  std::optional<int64_t> created;
  auto failed = [&](const StoreError& error) {
    ok = false;
    show_error(error);
  };
  switch (write.kind) {
    case NamingWrite::Kind::None:
      break;
    case NamingWrite::Kind::RenameTask:
      if (auto r = tracker_.update_task(write.task); !r) failed(r.error());
      break;
    case NamingWrite::Kind::RenameProject:
      if (auto r = tracker_.update_project(write.project); !r) failed(r.error());
      break;
    case NamingWrite::Kind::AddProject:
      if (auto r = tracker_.add_project(write.name))
        created = *r;
      else
        failed(r.error());
      break;
    case NamingWrite::Kind::AddTask:
      if (auto r = tracker_.add_task(write.project_id, write.name, write.color); !r)
        failed(r.error());
      break;
  }
  const std::optional<NameTarget> next =
      after_submit(target, write, {.finish = finish, .succeeded = ok, .created_project = created});
  if (!next) {
    close_naming(!finish);
  } else if (ok) {
    open_name_input(*next, {});
  }
  request_render();
  submitting_ = false;
  release_later();
}

void ProjectsView::cancel_naming() {
  gate_.hold();
  close_naming(true);
  request_render();
  release_later();
}

void ProjectsView::release_later() {
  // The input's own key or focus event is still running: the draw that
  // moves or hides it comes after it.
  QTimer::singleShot(0, this, [this] { gate_.release(); });
}

// --- archive, restore, delete -------------------------------------------------

namespace {

// A copy of the record with that id and the flag set; none when it is gone.
template <class Record>
std::optional<Record> with_archived(const std::vector<Record>& records, int64_t id, bool archived) {
  const Record* found = projects::find_by_id(records, id);
  if (!found) return std::nullopt;
  Record copy = *found;
  copy.archived = archived;
  return copy;
}

}  // namespace

void ProjectsView::set_task_archived(int64_t task_id, bool archived) {
  if (auto task = with_archived(tracker_.tasks, task_id, archived))
    if (auto r = tracker_.update_task(*task); !r) show_error(r.error());
}

void ProjectsView::set_project_archived(int64_t project_id, bool archived) {
  if (auto project = with_archived(tracker_.projects, project_id, archived))
    if (auto r = tracker_.update_project(*project); !r) show_error(r.error());
}

namespace {

// A delete confirmation whose OK runs `erase` on the Tracker and closes,
// also after a failure it has reported.
kit::Dialog* ask_delete(QWidget* from, Tracker& tracker, const QString& name, const char* text_key,
                        std::function<Result<void, StoreError>(Tracker&)> erase) {
  Tracker* t = &tracker;
  // A failure is shown in the window also when the page is gone by then.
  const QPointer<QWidget> window = from->window();
  kit::Dialog* dialog = kit::confirm(
      from, tr_key("projects.delete_title", {{"name", shown_prefix(to_std(name))}}),
      tr_key(text_key), tr_key("common.delete"), true, [t, window, erase = std::move(erase)] {
        if (auto r = erase(*t); !r && window)
          kit::push_notification(window, kit::ToastKind::Error, qs(fmt_store_error(r.error())));
        return true;
      });
  if (dialog) dialog->set_cancel_text(tr_key("common.cancel"));
  return dialog;
}

}  // namespace

void ProjectsView::ask_delete_task(int64_t task_id, const QString& name) {
  keep_focus_after(ask_delete(this, tracker_, name, "projects.delete_task_text",
                              [task_id](Tracker& t) { return t.delete_task(task_id); }));
}

void ProjectsView::ask_delete_project(int64_t project_id, const QString& name) {
  keep_focus_after(ask_delete(this, tracker_, name, "projects.delete_project_text",
                              [project_id](Tracker& t) { return t.delete_project(project_id); }));
}

// --- colours --------------------------------------------------------------

void ProjectsView::open_color_picker(int64_t task_id, uint32_t color, QWidget* anchor) {
  auto* picker = new ColorPicker(anchor, task_id, color);
  connect(picker, &ColorPicker::picked, this, &ProjectsView::pick_task_color);
  picker->open();
}

void ProjectsView::pick_task_color(int64_t task_id, uint32_t color) {
  const Task* found = projects::find_by_id(tracker_.tasks, task_id);
  if (!found) return;
  Task task = *found;
  task.color = color;
  if (auto r = tracker_.update_task(task); !r) show_error(r.error());
}

// --- drag and drop ----------------------------------------------------------

void ProjectsView::start_task_drag(QWidget* source, const DraggedTask& task) {
  if (dragging_) return;
  drop_target_.reset();
  dragging_ = true;
  // The rows, the grip that runs the drag among them, wait until it ends.
  gate_.hold();
  run_task_drag(source, task);
  dragging_ = false;
  drag_over_ = false;
  autoscroll_.stop();
  update_marks();
  gate_.release();
}

void ProjectsView::drop_task(int64_t task_id) {
  const std::optional<DropTarget> target = drop_target_;
  drop_target_.reset();
  if (target) {
    const bool known = std::any_of(tracker_.tasks.begin(), tracker_.tasks.end(),
                                   [&](const Task& t) { return t.id == task_id; });
    if (known) {
      if (auto r = tracker_.move_task(task_id, *target); !r) {
        show_error(r.error());
      } else {
        // The moved row takes the focus once it is drawn in its new place.
        FocusPlan plan;
        plan.keys.push_back(Row::Key{RowKind::Task, task_id});
        focus_plan_ = std::move(plan);
      }
    }
  }
  update_marks();
  request_render();
}

bool ProjectsView::on_drag_move(QPointF viewport_pos) {
  const QPoint content_pos = rows_->mapFrom(list_->viewport(), viewport_pos.toPoint());
  ListRow* row = rows_->row_of(rows_->childAt(content_pos));
  DropWrap* part = row ? row->zone_part() : nullptr;
  std::optional<DropTarget> hit_target;
  if (part) {
    const QRect r(part->mapTo(rows_, QPoint(0, 0)), part->size());
    hit_target =
        zone_hit(*row->row().zone,
                 Bounds{double(r.x()), double(r.y()), double(r.width()), double(r.height())},
                 content_pos.x(), content_pos.y());
  }
  if (!hit_target) {
    // Where a release would do nothing (a time column, the new-project row,
    // below the rows) no line shows.
    if (drop_target_) {
      drop_target_.reset();
      update_marks();
    }
    return false;
  }
  if (drop_target_ != hit_target) {
    drop_target_ = hit_target;
    update_marks();
  }
  return true;
}

void ProjectsView::on_drag_leave() {
  autoscroll_.stop();
  if (!drop_target_) return;
  drop_target_.reset();
  update_marks();
}

void ProjectsView::autoscroll_step() {
  QScrollBar* bar = list_->verticalScrollBar();
  const int before = bar->value();
  bar->setValue(before + autoscroll_dir_ * kAutoscrollStep);
  if (bar->value() == before) {
    autoscroll_.stop();
    return;
  }
  on_drag_move(autoscroll_pos_);
}

bool ProjectsView::eventFilter(QObject* watched, QEvent* event) {
  if (!list_ || watched != list_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (!dragged_task(e->mimeData())) {
        e->ignore();
        return true;
      }
      if (event->type() == QEvent::DragEnter) {
        drag_over_ = true;
        e->acceptProposedAction();
      }
      const QPointF pos = e->position();
      const int h = list_->viewport()->height();
      autoscroll_pos_ = pos;
      autoscroll_dir_ = pos.y() < kAutoscrollBand ? -1 : pos.y() >= h - kAutoscrollBand ? 1 : 0;
      if (autoscroll_dir_ != 0 && !autoscroll_.isActive())
        autoscroll_.start();
      else if (autoscroll_dir_ == 0)
        autoscroll_.stop();
      if (on_drag_move(pos))
        e->acceptProposedAction();
      else if (event->type() == QEvent::DragMove)
        e->ignore();
      return true;
    }
    case QEvent::DragLeave:
      drag_over_ = false;
      on_drag_leave();
      return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      autoscroll_.stop();
      drag_over_ = false;
      const std::optional<DraggedTask> task = dragged_task(e->mimeData());
      if (!task || !on_drag_move(e->position())) {
        e->ignore();
        update_marks();
        return true;
      }
      e->acceptProposedAction();
      drop_task(task->task_id);
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace tolva

/*
 * Connects a Tracker to the widgets of the Today page: the timer row, the search row, the entry
 * list, the dashboard column and a floating suggestion list. The constructor builds the widgets,
 * wires their signals and subscribes to the Tracker, whose notifications run sync_from_tracker.
 * That method copies the Tracker's state into the view's fields (the mirrored description, the
 * picker's choice, the search results) and ends with render(), which only asks the render gate;
 * the gate later calls draw(). User actions go to Tracker operations, and a failed one is shown as
 * an error toast. suggestions_ and suggestion_highlight_ are always replaced together, while
 * seen_revision_ and picker_key_ record what was last computed, so a tick with the same revision
 * only redraws.
 */
#include "ui/today/today_view.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "report/report.h"
#include "tracker/queries.h"
#include "tracker/search.h"
#include "ui/kit/button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/select.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/text_input.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui/today/dashboard.h"
#include "ui/today/entry_list.h"
#include "ui/today/suggestion_panel.h"
#include "ui/today/timer_row.h"
#include "ui/today/today_model.h"
#include "util/text.h"

namespace tolva {

using namespace today;

// gate_ calls draw() when it runs a requested render. Every widget pointer stays null until
// build() runs, so all wiring comes after it.
TodayView::TodayView(Tracker& tracker, QWidget* parent)
    : QWidget(parent),
      tracker_(tracker),
      gate_(this, [this] { draw(); }),
      window_hook_(new kit::WindowHook(this, this)) {
  setObjectName("today-view");
  // The timer row with its inputs and task picker, the search, the list and
  // the dashboard.
  build();
  // Typing, a picked task, the Tracker's changes, the window's resizes and the
  // theme reach the page.
  connect(description_, &QLineEdit::textEdited, this, &TodayView::on_description_edited);
  // The filter lets eventFilter take the input's keys and focus changes before the input handles
  // them.
  description_->installEventFilter(this);
  connect(search_, &QLineEdit::textEdited, this, &TodayView::on_search_edited);
  // The picker may have no select widget. The connection is made only when it has one, and
  // sync_from_tracker also checks for a null select.
  if (timer_->task_picker().select)
    connect(timer_->task_picker().select, &kit::SearchableSelect::confirmed, this,
            &TodayView::on_task_selected);
  // The subscription lives as long as subscription_, which the destructor resets first.
  subscription_ = tracker_.observe([this] { sync_from_tracker(); });
  connect(&kit::Theme::instance(), &kit::Theme::changed, this, [this] {
    // Painted colours come from the palette at paint time.
    update();
    // Each descendant paints with the palette it reads at paint time, so an update() is enough to
    // recolour it.
    for (QWidget* w : findChildren<QWidget*>()) w->update();
  });
  // Filled from the Tracker once now, then on each of its notifications.
  sync_from_tracker();
}

TodayView::~TodayView() {
  // Dropped first, so no Tracker change can call sync_from_tracker while the members are being
  // torn down.
  subscription_.reset();
  // No blur handling while the page goes away.
  description_->removeEventFilter(this);
  // The window stops sending resizes to a page that is going away.
  window_hook_->release();
}

QLineEdit* TodayView::description_input() const { return description_; }
const TaskPicker& TodayView::task_picker() const { return timer_->task_picker(); }

void TodayView::build() {
  // Two columns: the main column takes all spare width (stretch 1), and the dashboard column sits
  // beside it.
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* main = new QWidget(this);
  main->setObjectName("today-main");
  main->setMinimumWidth(0);
  auto* col = new QVBoxLayout(main);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  root->addWidget(main, 1);

  // Timer area.
  timer_ = new TimerRow(main);
  // The view keeps a pointer to the timer row's own input. It does not own a separate widget.
  description_ = timer_->description();
  connect(timer_, &TimerRow::start_stop_clicked, this, [this] { toggle_start_stop(); });
  col->addWidget(timer_);

  // Search row.
  auto* search_row = new QWidget(main);
  search_row->setObjectName("search-row");
  auto* srow = new QHBoxLayout(search_row);
  srow->setContentsMargins(kit::rem(1), kit::rem(0.5), kit::rem(1), kit::rem(0.5));
  srow->setSpacing(kit::rem(0.5));
  search_ = new kit::TextInput(search_row);
  search_->setObjectName("search");
  srow->addWidget(search_, 1);
  // Made before the EntryList, which is given this button.
  add_time_ = new kit::Button("icons/plus.svg", tr_key("today.add_time"), kit::Variant::Outline,
                              search_row);
  add_time_->setObjectName("add-time");
  connect(add_time_, &QPushButton::clicked, this, [this] { open_add_time(); });
  srow->addWidget(add_time_);
  col->addWidget(search_row);

  // Body: the empty state or the entries.
  list_ = new EntryList(gate_, add_time_, main);
  connect(list_, &EntryList::edit_requested, this,
          [this](const Entry& e) { open_entry_editor(e); });
  connect(list_, &EntryList::continue_requested, this,
          [this](const Entry& e) { continue_entry(e); });
  // The Tracker's resulting notification brings the new entries in through sync_from_tracker.
  connect(list_, &EntryList::older_requested, this, [this] { tracker_.show_older_entries(); });
  col->addWidget(list_, 1);

  // Dashboard column.
  dashboard_column_ = new DashboardColumn(this);
  root->addWidget(dashboard_column_);
  // Hidden until draw() finds the window wide enough for it.
  dashboard_column_->hide();

  // The suggestion list floats above the page.
  suggestion_panel_ = new SuggestionPanel(this);
  // The panel is not in any layout. place_suggestions sets its geometry by hand, and it stays
  // hidden until there are suggestions.
  suggestion_panel_->hide();
  connect(suggestion_panel_, &SuggestionPanel::pressed, this,
          [this](size_t i) { pick_suggestion(i); });
}

// --- synchronisation ------------------------------------------------------

void TodayView::sync_from_tracker() {
  // The placeholders follow the language when the page is drawn.
  const uint64_t revision = tracker_.revision;
  const std::optional<Entry>& running = tracker_.running;
  // Mirror the running entry into the description input.
  if (!running) {
    // Cleared only once, when a mirrored entry has just stopped. Without this check every tick
    // with no running entry would wipe the text being typed for the next start.
    if (synced_description_) {
      synced_description_.reset();
      description_->set_kept_text({});
      suggestions_.clear();
      suggestion_highlight_.reset();
    }
  } else {
    const bool same_entry = synced_description_ && synced_entry_id_ == running->id;
    const bool same_text = same_entry && *synced_description_ == running->description;
    // The input is left alone when it is the same entry and either the Tracker's text has not
    // changed since the last mirror, which keeps an edit in progress, or the trimmed input already
    // equals the new text. For example, a blur saves "Write report " as "Write report", and the
    // input is not rewritten.
    bool untouched = same_entry && (same_text || trim_whitespace(description_->kept_text()) ==
                                                     running->description);
    synced_entry_id_ = running->id;
    // A tick finds the same description: no copy of it (it may be megabytes).
    if (!same_text) synced_description_ = running->description;
    if (!untouched) {
      description_->set_kept_text(running->description);
      // A description written in while the input has no focus is parked with the cursor at 0, so
      // its start is shown. eventFilter unparks it.
      description_parked_ = !description_->hasFocus();
      if (description_parked_) description_->setCursorPosition(0);
      suggestions_.clear();
      suggestion_highlight_.reset();
    }
  }
  // The task picker: a chosen task that is gone is forgotten; the running
  // entry's task wins over the chosen one.
  if (selected_task_) {
    bool known = std::any_of(tracker_.tasks.begin(), tracker_.tasks.end(),
                             [&](const Task& t) { return t.id == *selected_task_; });
    // A task the Tracker no longer lists is dropped from the choice.
    if (!known) selected_task_.reset();
  }
  std::optional<int64_t> wanted = running ? running->task_id : selected_task_;
  // The choices follow the projects and tasks, which change only with a
  // reload, the wanted task and the language; a tick changes none of them.
  TaskPicker& picker = timer_->task_picker();
  const PickerKey picker_key{revision, wanted, current_language()};
  // picker_key_ starts empty, so the first call builds the choices. After that a rebuild happens
  // only on a new revision, wanted task or language.
  if (picker_key_ != picker_key) {
    picker_key_ = picker_key;
    sync_task_picker(picker, task_items(tracker_.projects, tracker_.tasks, wanted), wanted);
  } else if (!picker.select || !picker.select->selected_item() || chosen_task(picker) != wanted) {
    sync_task_picker(picker, picker.items, wanted);  // the choice alone
  }
  // Queries that depend only on the revision run when it moved.
  if (revision != seen_revision_) {
    seen_revision_ = revision;
    has_older_ = has_older_entries(tracker_);
    search_results_ = search_entries(tracker_, search_text_);
    // The generation tells the EntryList that search_results_ holds new results.
    ++search_generation_;
  }
  // Drawn now, or when the page is next shown.
  render();
}

// --- input events -----------------------------------------------------------

bool TodayView::eventFilter(QObject* watched, QEvent* event) {
  // Window activation does not unpark the input, because it gives focus back without the user
  // choosing the input. A key press or any other focus-in unparks it and moves the cursor to the
  // end without selecting.
  if (watched == description_) {
    // Shown from its beginning until the user comes to edit it; editing goes
    // on at the end (a click or Tab places the cursor as usual).
    if (description_parked_ &&
        (event->type() == QEvent::KeyPress ||
         (event->type() == QEvent::FocusIn &&
          static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason))) {
      description_parked_ = false;
      description_->end(false);
    }
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          on_enter();
          // Enter is always consumed, so the input never handles it.
          return true;
        case Qt::Key_Up:
          // Each of these returns false when the list is empty, so the key goes on as usual; Tab
          // then moves focus.
          return suggestion_up();
        case Qt::Key_Down:
          return suggestion_down();
        case Qt::Key_Tab:
          return accept_suggestion();
        case Qt::Key_Escape:
          return dismiss_suggestions();
        default:
          break;
      }
    } else if (event->type() == QEvent::ShortcutOverride) {
      // Keep Escape for the input while the list is open.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape && !suggestions_.empty()) {
        // Accepting the override delivers Escape as a KeyPress to the input instead of to a
        // shortcut, so dismiss_suggestions gets it.
        event->accept();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Not consumed. The input still handles its own focus-out.
      on_description_blur();
    }
  } else if (watched == window_hook_->window() && event->type() == QEvent::Resize) {
    // draw() uses the window's width to decide on the dashboard and its height for the list.
    render();
  }
  return QWidget::eventFilter(watched, event);
}

void TodayView::on_enter() {
  // Order: a highlighted suggestion wins, then a new start when nothing runs, then saving the text
  // to the running entry.
  if (suggestion_highlight_) {
    pick_suggestion(*suggestion_highlight_);
  } else if (!tracker_.running) {
    start_from_input();
  } else {
    apply_description();
  }
}

void TodayView::on_description_edited(const QString& text) {
  // Looked up again on each edit, with the selected task. set_suggestions also clears the
  // highlight.
  set_suggestions(load_suggestions(tracker_, to_std(text), selected_task_));
  render_suggestions();
}

void TodayView::on_description_blur() {
  if (!suggestions_.empty()) {
    // Closes the list before saving, so a blur never leaves it open.
    set_suggestions({});
    render_suggestions();
  }
  apply_description();
}

void TodayView::on_search_edited(const QString& text) {
  search_text_ = to_std(text);
  // Run at once on every edit, without waiting for a revision change.
  search_results_ = search_entries(tracker_, search_text_);
  ++search_generation_;
  render();
}

void TodayView::on_task_selected(const QVariant& value) { set_running_task(task_id_of(value)); }

void TodayView::set_suggestions(std::vector<Suggestion> s) {
  suggestions_ = std::move(s);
  // The highlight is cleared with each new list, so it never indexes past the new one.
  suggestion_highlight_.reset();
}

void TodayView::show_error(const StoreError& error) {
  kit::push_notification(this, kit::ToastKind::Error, qs(fmt_store_error(error)));
}

// --- operations -------------------------------------------------------------

void TodayView::start_from_input() {
  // Starts with the chosen task. A failure only shows a toast and leaves the input as it is.
  auto r = tracker_.start_entry(description_->kept_text(), selected_task_);
  if (!r) show_error(r.error());
}

void TodayView::toggle_start_stop() {
  if (!tracker_.running) {
    start_from_input();
    return;
  }
  // Pending text is saved to the running entry before it is stopped.
  apply_description();
  auto r = tracker_.stop_entry();
  if (!r) show_error(r.error());
}

void TodayView::apply_description() {
  // Does nothing when no entry runs or the trimmed text already matches, so a blur with no change
  // writes nothing.
  if (!tracker_.running) return;
  std::string text = trim_whitespace(description_->kept_text());
  if (text == tracker_.running->description) return;
  // update_entry takes a whole entry, so a copy of the running one is changed and sent.
  Entry e = *tracker_.running;
  e.description = text;
  auto r = tracker_.update_entry(e);
  if (!r) show_error(r.error());
}

void TodayView::continue_entry(const Entry& entry) {
  Entry copy = entry;  // the row that holds `entry` may be rebuilt below
  // The text typed for the current entry is saved before a new one starts.
  apply_description();
  auto r = tracker_.start_entry(copy.description, copy.task_id);
  if (!r) show_error(r.error());
}

void TodayView::set_running_task(std::optional<int64_t> task) {
  if (!tracker_.running) {
    // With nothing running, the choice is only remembered, for the next start.
    selected_task_ = task;
    return;
  }
  // The same task writes nothing.
  if (task == tracker_.running->task_id) return;
  Entry e = *tracker_.running;
  e.task_id = task;
  auto r = tracker_.update_entry(e);
  if (!r) show_error(r.error());
}

void TodayView::pick_suggestion(size_t index) {
  if (index >= suggestions_.size()) return;
  // Copied because set_suggestions on the next line clears the vector this element lives in.
  Suggestion s = suggestions_[index];
  set_suggestions({});
  description_->set_kept_text(s.description);
  // A suggestion's task is used only when task_usable accepts it. Otherwise only the description
  // is taken.
  bool usable = task_usable(s.task_id, tracker_.tasks, tracker_.projects);
  if (!tracker_.running) {
    if (usable) selected_task_ = s.task_id;
  } else {
    Entry e = *tracker_.running;
    e.description = s.description;
    if (usable) e.task_id = s.task_id;
    auto r = tracker_.update_entry(e);
    if (!r) show_error(r.error());
  }
  // With nothing running no Tracker change fires, so this call brings the picker in line with
  // selected_task_ and requests the redraw that hides the panel.
  sync_from_tracker();
}

bool TodayView::accept_suggestion() {
  if (suggestions_.empty()) return false;
  // Tab with no highlight takes the first suggestion.
  pick_suggestion(suggestion_highlight_.value_or(0));
  return true;
}

bool TodayView::dismiss_suggestions() {
  if (suggestions_.empty()) return false;
  set_suggestions({});
  render_suggestions();
  return true;
}

bool TodayView::suggestion_up() {
  if (suggestions_.empty()) return false;
  suggestion_highlight_ = move_highlight(suggestion_highlight_, suggestions_.size(), -1);
  render_suggestions();
  return true;
}

bool TodayView::suggestion_down() {
  if (suggestions_.empty()) return false;
  suggestion_highlight_ = move_highlight(suggestion_highlight_, suggestions_.size(), +1);
  render_suggestions();
  return true;
}

void TodayView::open_entry_editor(Entry entry) {
  apply_description();
  // The row's copy may be older than the running entry that apply_description just updated, so the
  // current running values are sent instead.
  if (tracker_.running && tracker_.running->id == entry.id) entry = *tracker_.running;
  emit edit_entry_requested(entry);
}

void TodayView::open_add_time() { emit add_time_requested(); }

// --- drawing ------------------------------------------------------------------

void TodayView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The floating panel follows the description box.
  place_suggestions();
}

// Only a request. The gate runs draw() when the page can be drawn.
void TodayView::render() { gate_.request(); }

void TodayView::draw() {
  // Language texts are set again only when the gate reports a language change, not on every tick.
  if (gate_.language_changed()) {
    timer_->set_language_texts();
    search_->setPlaceholderText(tr_key("today.search"));
    search_->setAccessibleName(tr_key("today.search"));
    add_time_->set_label(tr_key("today.add_time"));
    list_->render_texts();
    dashboard_column_->render_texts();
  }
  const int64_t now = tracker_.now();
  const SettingsValues& s = tracker_.settings;
  // One list, shared by the timer row, the entry list and the dashboard for this draw.
  const std::vector<Entry>& closed_recent = tracker_.closed_recent_entries(now);
  const QWidget* win = window();
  const bool wide = dashboard_fits(
      win->width(),
      kit::Sidebar::width_for({.collapsed = s.sidebar_collapsed, .language = current_language()}));
  timer_->render(running_elapsed(tracker_.running, closed_recent, now),
                 tracker_.running.has_value());
  render_suggestions();
  EntryList::Search search{is_searching(search_text_), &search_results_, search_generation_};
  list_->render(tracker_, closed_recent, now, search, has_older_, win->height());
  set_visible_if_changed(dashboard_column_, wide);
  // The dashboard is rendered only while it is shown.
  if (wide) dashboard_column_->render(tracker_, closed_recent, now);
}

void TodayView::render_suggestions() {
  if (suggestions_.empty()) {
    suggestion_panel_->hide();
    // The panel's rows are also emptied, so its row_count() is 0 and place_suggestions leaves it
    // alone.
    suggestion_panel_->apply({});
    return;
  }
  std::vector<SuggestionModel> rows;
  rows.reserve(suggestions_.size());
  for (size_t i = 0; i < suggestions_.size(); ++i) {
    const Suggestion& s = suggestions_[i];
    SuggestionModel m;
    m.description = kit::shown_text(s.description);
    if (task_usable(s.task_id, tracker_.tasks, tracker_.projects)) {
      // Task labels and dots are shown only for tasks that task_usable accepts, and a missing
      // label becomes empty text.
      m.task_label = kit::shown_text(tracker_.task_label(s.task_id).value_or(std::string()));
      m.dot = task_color(s.task_id, tracker_.tasks);
    }
    // With no highlight the optional compares unequal to every index.
    m.highlighted = suggestion_highlight_ == i;
    rows.push_back(std::move(m));
  }
  suggestion_panel_->apply(rows);
  // Placed before it is shown, so it appears in position, then raised above its siblings.
  place_suggestions();
  suggestion_panel_->show();
  suggestion_panel_->raise();
}

void TodayView::place_suggestions() {
  if (!suggestion_panel_ || suggestion_panel_->row_count() == 0) return;
  QWidget* box = timer_->description_box();
  // The point just below the description box, mapped into the view's coordinates.
  QPoint top_left = box->mapTo(this, QPoint(0, box->height()));
  int h = suggestion_panel_->sizeHint().height();
  // Wider by 3 px on each side to match the panel's 3 px shadow margins. A box at x 100, 400 wide,
  // gives a panel at 97, 406 wide, and its painted body then spans 100 to 500.
  suggestion_panel_->setGeometry(top_left.x() - 3, top_left.y(), box->width() + 6, h);
}

}  // namespace tolva

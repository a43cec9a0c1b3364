#pragma once
// The Today page: the timer row with description suggestions and the task
// picker, the search row, the recent entries by day with day bars, and the
// dashboard with the chart of the last seven days.
//
// Every action goes through a Tracker operation; the page follows the
// Tracker through its observer and draws through its render gate. Widgets
// are kept and brought up to date in place: a redraw while a timer runs
// changes a few labels and nothing else. The rows of the list, the dashboard
// and the timer row are their own widgets (entry_list, dashboard, timer_row);
// this view wires them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "i18n/i18n.h"
#include "model/records.h"
#include "store/store_error.h"
#include "tracker/tracker.h"
#include "ui/choice/choice.h"
#include "ui/kit/page.h"

class QLineEdit;

namespace tolva::kit {
class Button;
class TextInput;
class WindowHook;
}  // namespace tolva::kit

namespace tolva {

namespace today {
class DashboardColumn;
class EntryList;
class SuggestionPanel;
class TimerRow;
}  // namespace today

class TodayView : public QWidget {
  Q_OBJECT
 public:
  // Built inside the window it is shown in: the page follows that window's size.
  TodayView(Tracker& tracker, QWidget* parent = nullptr);
  ~TodayView() override;

  // --- synchronisation ---
  // Mirrors the running entry into the inputs, refreshes the task picker,
  // re-runs the older-entries test and the search when the revision moved,
  // then redraws.
  void sync_from_tracker();
  // Brings every widget up to date from the Tracker and the view's fields,
  // through the page's render gate: while the page is hidden it is done
  // when shown, and never inside another render.
  void render();

  // --- actions ---
  void toggle_start_stop();
  void start_from_input();
  void apply_description();
  void continue_entry(const Entry& entry);
  void set_running_task(std::optional<int64_t> task);
  void pick_suggestion(size_t index);
  // Key handlers: false when they did nothing and the key goes on to the input.
  bool accept_suggestion();
  bool dismiss_suggestions();
  bool suggestion_up();
  bool suggestion_down();
  // Ask for the entry form (the shell opens it): an entry row's click, with
  // the entry's current values, and "add-time".
  void open_entry_editor(Entry entry);
  void open_add_time();

  // --- state, for the shell and tests ---
  const std::vector<Suggestion>& suggestions() const { return suggestions_; }
  std::optional<int64_t> selected_task() const { return selected_task_; }
  bool has_older() const { return has_older_; }
  QLineEdit* description_input() const;
  const TaskPicker& task_picker() const;

 signals:
  // The entry form in edit mode for this entry.
  void edit_entry_requested(const tolva::Entry& entry);
  // The entry form in add mode.
  void add_time_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void build();
  void draw();
  void on_enter();
  void on_description_edited(const QString& text);
  void on_description_blur();
  void on_search_edited(const QString& text);
  void on_task_selected(const QVariant& value);
  void show_error(const StoreError& error);
  void set_suggestions(std::vector<Suggestion> s);
  void render_suggestions();
  void place_suggestions();

  Tracker& tracker_;
  kit::RenderGate gate_;
  // The window's resizes redraw the page.
  kit::WindowHook* window_hook_ = nullptr;

  // --- the view's fields ---
  std::optional<int64_t> selected_task_;
  std::optional<size_t> suggestion_highlight_;
  std::vector<Suggestion> suggestions_;
  std::string search_text_;
  std::vector<Entry> search_results_;
  uint64_t search_generation_ = 0;
  Tracker::Subscription subscription_;
  int64_t synced_entry_id_ = 0;
  std::optional<std::string> synced_description_;
  bool description_parked_ = false;  // cursor put at the start for reading
  uint64_t seen_revision_ = UINT64_MAX;
  bool has_older_ = false;
  // What the task picker's choices were last built from.
  struct PickerKey {
    uint64_t revision = 0;
    std::optional<int64_t> wanted;
    Language language = Language::En;
    friend bool operator==(const PickerKey&, const PickerKey&) = default;
  };
  std::optional<PickerKey> picker_key_;

  // --- widgets ---
  today::TimerRow* timer_ = nullptr;
  kit::TextInput* description_ = nullptr;  // the timer row's
  today::SuggestionPanel* suggestion_panel_ = nullptr;
  kit::TextInput* search_ = nullptr;
  kit::Button* add_time_ = nullptr;
  today::EntryList* list_ = nullptr;
  today::DashboardColumn* dashboard_column_ = nullptr;
};

}  // namespace tolva

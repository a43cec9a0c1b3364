#pragma once
// The Today page: the timer row with description suggestions and the task
// picker, the search row, the recent entries by day with day bars, and the
// dashboard with the chart of the last seven days.
//
// Every action goes through a Tracker operation; the page follows the
// Tracker through its observer. Widgets are kept and brought up to date in
// place: a redraw while a timer runs changes a few labels and nothing else.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "store/records.h"
#include "tracker/tracker.h"
#include "ui/choice/choice.h"
#include "ui/kit/page.h"
#include "ui/today/today_model.h"
#include "ui/today/today_widgets.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tolva::kit {
class Button;
class Card;
class ColorDot;
class FigureLabel;
class ProgressBar;
class PieChart;
class BarChart;
class TextInput;
}  // namespace tolva::kit

namespace tolva {

namespace today {
class DayGroupWidget;
class Edged;
class EntryRow;
class SuggestionPanel;
}  // namespace today

class TodayView : public QWidget {
  Q_OBJECT
 public:
  // One day of the list as last grouped.
  struct DayShape {
    LocalDate date;
    DayBounds bounds;
    int64_t day_number = 0;
    std::vector<size_t> rows;
  };

  TodayView(Tracker& tracker, QWidget* window, QWidget* parent = nullptr);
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
  std::optional<size_t> suggestion_highlight() const { return suggestion_highlight_; }
  std::optional<int64_t> selected_task() const { return selected_task_; }
  bool has_older() const { return has_older_; }
  const std::vector<Entry>& search_results() const { return search_results_; }
  QLineEdit* description_input() const;
  QLineEdit* search_input() const;
  bool dashboard_shown() const;
  const TaskPicker& task_picker() const { return task_picker_; }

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
  void render_timer(const std::vector<Entry>& closed_recent, int64_t now);
  void render_suggestions();
  void render_body(const std::vector<Entry>& closed_recent, int64_t now);
  void render_dashboard(bool wide, const std::vector<Entry>& closed_recent, int64_t now);
  void render_static_texts();
  void place_suggestions();
  void wire_row(today::EntryRow* row);
  // Day groups are built as far as the viewport (and a screen more) reaches;
  // the rest wait under a spacer of their estimated height until scrolled to.
  size_t groups_wanted(size_t from, int budget_px) const;
  void fill_to_scroll_position();
  void fix_tab_order();

  Tracker& tracker_;
  QPointer<QWidget> window_;
  kit::RenderGate gate_;

  // --- the view's fields ---
  std::optional<int64_t> selected_task_;
  std::optional<size_t> suggestion_highlight_;
  TaskPicker task_picker_;
  std::vector<Suggestion> suggestions_;
  std::string search_text_;
  std::vector<Entry> search_results_;
  Tracker::Subscription subscription_;
  int64_t synced_entry_id_ = 0;
  std::optional<std::string> synced_description_;
  uint64_t seen_revision_ = UINT64_MAX;
  bool has_older_ = false;
  // What the shown days were last computed from; while it holds and the
  // closed list is unchanged, only days with a running entry are redrawn.
  struct BodyKey {
    uint64_t revision;
    bool searching;
    uint64_t search_generation;
    LocalDate today;
    const date::time_zone* zone;
    SettingsValues settings;
    Language language;
    friend bool operator==(const BodyKey&, const BodyKey&) = default;
  };
  std::optional<BodyKey> body_key_;
  std::vector<DayShape> days_;
  std::vector<Entry> last_closed_;
  uint64_t search_generation_ = 0;
  struct RowContext {
    bool twelve_hour = false;
    Language language = Language::En;
    const date::time_zone* zone = nullptr;
    std::vector<Task> tasks;
    std::vector<Project> projects;
    QString no_description;
    QString start_again;
    friend bool operator==(const RowContext&, const RowContext&) = default;
  };
  struct CachedRow {
    int64_t shown_start = 0;
    today::RowModel row;
  };
  RowContext row_context_;
  std::unordered_map<int64_t, CachedRow> row_cache_;

  // --- widgets ---
  today::Edged* timer_area_ = nullptr;
  QWidget* description_box_ = nullptr;
  kit::TextInput* description_ = nullptr;
  today::SuggestionPanel* suggestion_panel_ = nullptr;
  kit::FigureLabel* running_time_ = nullptr;
  kit::Button* start_stop_ = nullptr;
  kit::TextInput* search_ = nullptr;
  kit::Button* add_time_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QWidget* empty_state_ = nullptr;
  QLabel* empty_title_ = nullptr;
  QLabel* empty_text_ = nullptr;
  QScrollArea* entries_ = nullptr;
  QVBoxLayout* groups_layout_ = nullptr;
  QWidget* older_row_ = nullptr;
  kit::Button* older_ = nullptr;
  std::vector<today::DayGroupWidget*> groups_;  // in shown order, the first days
  size_t built_groups_ = 0;                     // days that have their widgets
  QWidget* unbuilt_ = nullptr;                  // stands in for the other days

  today::Edged* dashboard_column_ = nullptr;
  QScrollArea* dashboard_ = nullptr;
  kit::Card* today_card_ = nullptr;
  kit::FigureLabel* worked_ = nullptr;
  QLabel* of_target_ = nullptr;
  kit::ProgressBar* progress_ = nullptr;
  QLabel* balance_ = nullptr;
  QLabel* breaks_ = nullptr;
  kit::Card* where_card_ = nullptr;
  QLabel* nothing_today_ = nullptr;
  QWidget* where_body_ = nullptr;
  kit::PieChart* pie_ = nullptr;
  QVBoxLayout* where_list_ = nullptr;
  struct WhereRow {
    std::optional<int64_t> task_id;
    QWidget* row;
    QLabel* label;
    QLabel* time;
    kit::ColorDot* swatch;
  };
  std::vector<WhereRow> where_rows_;
  kit::Card* week_card_ = nullptr;
  kit::BarChart* week_chart_ = nullptr;
};

}  // namespace tolva

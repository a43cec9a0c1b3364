#pragma once
// The Today page's list: the recent entries (or the search results) by day,
// each day with its total, breaks and day bar, "older" below them, or the
// empty state. Day groups are built as far as the viewport (and a screen
// more) reaches; the rest wait under a spacer of their estimated height until
// they are scrolled or tabbed to, and then ask the page's gate for a render.
// The spacer is a layout item, not a widget: neither Tab nor a screen reader
// stops at it.
//
// When the Tracker does not hold the entries after today (there are too many,
// Tracker::later_held), the list holds a window of whole days of them around
// the view, read through tracker/later.h, between two spacers that stand for
// the later entries above and below it; scrolling near an edge of the window
// moves it. What the list holds and builds stays bounded however many entries
// lie ahead.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QStackedWidget>

#include "model/records.h"
#include "model/settings_values.h"
#include "report/report.h"
#include "tracker/later.h"
#include "ui/today/day_group.h"
#include "ui/today/entry_row.h"
#include "ui/today/today_model.h"

class QLabel;
class QScrollArea;
class QSpacerItem;
class QTimer;
class QVBoxLayout;

namespace tolva {
class Tracker;
namespace kit {
class Button;
class RenderGate;
}  // namespace kit
}  // namespace tolva

namespace tolva::today {

class EntryList : public QStackedWidget {
  Q_OBJECT
 public:
  // What the list shows instead of the recent entries while a search runs.
  struct Search {
    bool active = false;  // the search text is more than white space
    const std::vector<Entry>* results = nullptr;
    uint64_t generation = 0;  // raised with every new list of results
  };

  // Renders go through the page's `gate`; rows join the focus chain after `before`.
  EntryList(kit::RenderGate& gate, QWidget* before, QWidget* parent = nullptr);

  // Brings the list up to date. `closed_recent` is the recent entries with
  // short gaps closed; `screen_height` how far down days are built at least.
  void render(const Tracker& tracker, const std::vector<Entry>& closed_recent, int64_t now,
              const Search& search, bool has_older, int screen_height);
  // The texts that are the same in every render but change with the language.
  void render_texts();

 signals:
  void edit_requested(const tolva::Entry& entry);
  void continue_requested(const tolva::Entry& entry);
  void older_requested();

 protected:
  bool focusNextPrevChild(bool next) override;

 private:
  // The later entries the list holds while the Tracker does not.
  struct Window : LaterWindow {
    uint64_t revision = UINT64_MAX;
    uint64_t generation = 0;  // raised whenever it moves
  };
  // What one render shows: the list, the closed list its totals and bars
  // come from, and the generation of the search results (0 without).
  struct Shown {
    const Tracker& tracker;
    const std::vector<Entry>& list;
    const std::vector<Entry>& closed;
    int64_t now;
    uint64_t generation;
  };

  // The steps of a render, in order.
  // Switches between the window and the Tracker's list, and reads the
  // window again when the Tracker moved.
  void follow_source(const Tracker& tracker, bool windowed);
  void show_empty_state();
  // Works the days out again unless nothing they come from changed; true
  // when nothing but the time moved (a tick).
  bool regroup(const Shown& shown, const Search& search);
  // How many days get widgets now; those just below follow once shown.
  size_t plan_build(int screen_height);
  // The models of the first `count` days; none for a day whose widget stays as it is.
  std::vector<std::optional<GroupModel>> group_models(const Shown& shown, size_t count,
                                                      bool stable);
  GroupModel day_model(const Shown& shown, const DayShape& day,
                       const std::vector<size_t>& overlapping, int64_t total) const;
  RowModel row_model(const Shown& shown, const Entry& entry, int64_t shown_start);
  // Gives the first `count` days their widgets, taking over those shown
  // before; true when the widgets changed.
  bool place_groups(size_t count);
  void place_spacers(const Tracker& tracker, size_t list_size);
  DayHeights heights() const;

  // Reads the window from about `start` on, and the count of later entries.
  void load_window(const Tracker& tracker, uint64_t start);
  // The list shown while windowed: the window, then (at the end) the Tracker's.
  void build_window_list(const Tracker& tracker);
  // Moves the window when the view comes near one of its edges.
  void follow_view();
  // The place among the later entries of what stands at `y` in the list.
  uint64_t later_index_at(int y) const;

  // After "older" loaded more days: the first row it added takes the focus
  // the keyboard had brought to the button, in view.
  void focus_row(const RowPlace& place);
  void wire_row(EntryRow* row);
  void fill_to_scroll_position();
  // The spacer below the built days has a height, and the list shows.
  bool below_shown() const;
  void fix_tab_order();

  kit::RenderGate& gate_;
  QWidget* before_;
  bool searching_ = false;

  // What the shown days were last computed from; while it holds and the
  // closed list is unchanged, only days with a running entry are redrawn.
  struct BodyKey {
    uint64_t revision;
    bool searching;
    uint64_t search_generation;
    LocalDate today;
    Zone zone;
    SettingsValues settings;
    Language language;
    bool windowed;
    uint64_t window_generation;
    friend bool operator==(const BodyKey&, const BodyKey&) = default;
  };
  std::optional<BodyKey> body_key_;
  std::vector<DayShape> days_;
  std::vector<Entry> last_closed_;
  struct RowContext {
    bool twelve_hour = false;
    Language language = Language::En;
    Zone zone{};
    std::vector<Task> tasks;
    std::vector<Project> projects;
    QString no_description;
    QString start_again;
    friend bool operator==(const RowContext&, const RowContext&) = default;
  };
  struct CachedRow {
    RowSource source;
    RowModel row;
  };
  RowContext row_context_;
  std::unordered_map<int64_t, CachedRow> row_cache_;

  QWidget* empty_state_ = nullptr;
  QLabel* empty_title_ = nullptr;
  QLabel* empty_text_ = nullptr;
  QWidget* nothing_found_ = nullptr;  // the message in place of the empty state's texts
  QLabel* nothing_title_ = nullptr;
  QLabel* nothing_text_ = nullptr;
  QScrollArea* entries_ = nullptr;
  QVBoxLayout* groups_layout_ = nullptr;
  QWidget* older_row_ = nullptr;
  kit::Button* older_ = nullptr;
  std::vector<DayGroupWidget*> groups_;  // in shown order, the first days
  size_t built_groups_ = 0;              // days that have their widgets
  bool ahead_due_ = false;               // the days below the visible part follow
  QSpacerItem* unbuilt_ = nullptr;       // stands in for the other days

  const Tracker* tracker_ = nullptr;  // of the last render
  bool windowed_ = false;
  Window window_;
  std::vector<Entry> window_list_;
  QWidget* above_ = nullptr;              // stands in for the later entries above the window
  double spacer_px_ = EntryRow::kHeight;  // per later entry outside the window
  std::optional<int> pending_scroll_;     // where the view goes once the window is laid out
  // The entry listed last, and while "older" loads with the keyboard's focus
  // on it, that entry: the row after it then takes the focus.
  std::optional<int64_t> last_listed_;
  std::optional<int64_t> focus_after_;
  // Frees the view should the moved window come out shorter than expected;
  // each move starts it again.
  QTimer* pending_scroll_timeout_ = nullptr;
};

}  // namespace tolva::today

#pragma once
// The Reports page: one week at a time. A header with the week navigation,
// the week's range and its summary; the table of the week's time by project,
// task and day; the week's notes, which save themselves and can be filled
// from the entries.
//
// The page keeps the entries of the shown week and queries them again only
// when the Tracker's revision or the shown week changes; the one-second
// notification of a running entry only redraws, and a redraw changes only
// the figures that differ.
#include <cstdint>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "clock/clock.h"
#include "model/records.h"
#include "tracker/tracker.h"
#include "ui/kit/page.h"

class QLabel;
class QScrollArea;

namespace tolva::kit {
class Button;
class Dialog;
class WindowHook;
}  // namespace tolva::kit

namespace tolva {

namespace reports {
class WeekNotes;
class WeekTableWidget;
}  // namespace reports

class ReportsView : public QWidget {
  Q_OBJECT
 public:
  // Its window, once it is placed in one, picks the table's layout by its
  // width, and its closing saves a waiting note; notifications and dialogs
  // go there. Where that save fails as the user closes the window, the
  // window stays open and asks whether to close all the same.
  ReportsView(Tracker& tracker, QWidget* parent = nullptr);
  ~ReportsView() override;

  // Shows the week that holds `date` under the first weekday in force,
  // after saving a waiting note under the week it was typed for. The
  // entries and the note are loaded again even when the week stays.
  void set_week(LocalDate date);
  void go_to_this_week();
  void go_to_next_week();
  void go_to_previous_week();

  // "regenerate-notes": asks first when the notes hold more than white space.
  void on_generate_clicked();
  // Fills the notes with the outline of the shown week and saves them.
  void generate_notes();

  LocalDate week_start() const { return week_start_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // How many times the week's entries were queried (for tests and benchmarks).
  uint64_t week_queries() const { return week_queries_; }
  // The page's widgets exist from its first show on; null before.
  reports::WeekNotes* notes() const { return notes_; }
  reports::WeekTableWidget* table() const { return table_; }

  // Builds the widgets on the first show.
  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The widgets, once; the shown week's note is loaded into them.
  void build();
  void on_tracker_changed();
  // Under a new first weekday, shows the week of the shown week's middle
  // once the note typed so far is saved under its own week. Gives false
  // while the note cannot be saved: its week stays on screen, as on a week
  // change, and the move waits for the note's next save.
  bool follow_first_weekday();
  void load_week_entries();
  void render();
  void render_texts();
  // Too narrow for the header, the week buttons show their icons alone
  // (their labels become tooltips), so the range and summary stay whole.
  void fit_header(bool texts_changed);
  void set_compact_header(bool compact);
  // The window's close, once a waiting note is saved: false keeps the
  // window open, with the question whether to close all the same.
  bool close_window(QEvent* close);

  Tracker& tracker_;

  // --- the view's fields ---
  LocalDate week_start_{};
  std::vector<Entry> entries_;
  uint64_t seen_revision_ = UINT64_MAX;
  uint64_t week_queries_ = 0;
  // The first weekday the shown week could not move to yet.
  std::optional<uint8_t> held_first_;
  int buttons_width_ = 0;
  bool compact_header_ = false;

  // --- widgets ---
  kit::Button* previous_ = nullptr;
  kit::Button* this_week_ = nullptr;
  kit::Button* next_ = nullptr;
  QLabel* range_ = nullptr;
  QLabel* summary_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  reports::WeekTableWidget* table_ = nullptr;
  reports::WeekNotes* notes_ = nullptr;

  kit::RenderGate gate_;
  kit::WindowHook* window_hook_ = nullptr;
  QPointer<kit::Dialog> close_question_;
  Tracker::Subscription subscription_;
};

}  // namespace tolva

#pragma once
// The entry form: the dialog in which an entry is added after the fact, or an
// existing one is edited or deleted. It writes only through the Tracker.
#include <cstdint>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "model/records.h"
#include "tracker/tracker.h"
#include "ui/choice/choice.h"
#include "ui/kit/dialog.h"

class QLabel;
class QVariant;

namespace tolva {

namespace kit {
class Alert;
class Button;
class FigureLabel;
class TextInput;
}  // namespace kit

class DateTimePicker;

class EntryForm : public QWidget {
  Q_OBJECT
 public:
  // Builds the form (edit mode with an entry, add mode without) and opens it
  // in a dialog of the window's root, above any dialog already open. The form
  // lives as long as its dialog.
  static EntryForm* open(Tracker& tracker, const std::optional<Entry>& entry, QWidget* window);
  ~EntryForm() override;

  // Checks the pickers, saves through the Tracker, then closes; on failure
  // shows the first error and keeps every value.
  void save();
  // Edit mode: the delete confirmation above the form.
  void ask_delete();
  // Brings the running entry's elapsed time up to date.
  void render();

  // --- state, for tests ---
  bool edit_mode() const { return entry_.has_value(); }
  bool edits_running_entry() const { return entry_ && !entry_->end_ts; }
  const std::optional<Entry>& entry() const { return entry_; }
  std::optional<int64_t> task() const { return task_; }
  const std::optional<std::string>& error() const { return error_; }
  kit::Dialog* dialog() const { return dialog_; }
  kit::TextInput* description_input() const { return description_; }
  const TaskPicker& task_picker() const { return task_select_; }
  DateTimePicker* start_picker() const { return start_picker_; }
  DateTimePicker* end_picker() const { return end_picker_; }  // null for the running entry

 private:
  EntryForm(Tracker& tracker, std::optional<Entry> entry);
  void build();
  void on_task_confirmed(const QVariant& value);
  void show_error(std::string text);
  void close_form();

  Tracker& tracker_;
  std::optional<Entry> entry_;
  std::optional<int64_t> task_;
  std::optional<std::string> error_;
  TaskPicker task_select_;
  // Add mode: the first values shown, to the minute; a Save without touching
  // a picker keeps them (on a repeated hour the wall-clock time alone could
  // not tell the two readings apart).
  std::optional<int64_t> initial_start_;
  std::optional<int64_t> initial_end_;
  bool done_ = false;  // saved or deleted: the dialog is closing
  bool deleted_ = false;
  Tracker::Subscription subscription_;

  QPointer<kit::Dialog> dialog_;
  kit::TextInput* description_ = nullptr;
  DateTimePicker* start_picker_ = nullptr;
  DateTimePicker* end_picker_ = nullptr;
  kit::FigureLabel* running_ = nullptr;
  kit::Alert* error_line_ = nullptr;
  kit::Button* save_ = nullptr;
  kit::Button* cancel_ = nullptr;
  kit::Button* delete_ = nullptr;
};

}  // namespace tolva

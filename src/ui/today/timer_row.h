#pragma once
// The Today page's timer row: the description input (its suggestions float
// over the page, see SuggestionPanel), the task picker, the running time and
// the start/stop button. The page handles the input's keys and edits.
#include <cstdint>

#include <QWidget>

#include "ui/choice/choice.h"
#include "ui/today/edged.h"

namespace tolva::kit {
class Button;
class FigureLabel;
class TextInput;
}  // namespace tolva::kit

namespace tolva::today {

class TimerRow : public Edged {
  Q_OBJECT
 public:
  explicit TimerRow(QWidget* parent = nullptr);

  kit::TextInput* description() const { return description_; }
  // The suggestions open under this box.
  QWidget* description_box() const { return description_box_; }
  TaskPicker& task_picker() { return task_picker_; }
  const TaskPicker& task_picker() const { return task_picker_; }

  // The texts that change only with the language.
  void set_language_texts();
  // The running time ("H:MM:SS", muted while nothing runs) and the button:
  // Stop while an entry runs, else Start.
  void render(int64_t elapsed_seconds, bool running);

 signals:
  void start_stop_clicked();

 private:
  QWidget* description_box_ = nullptr;
  kit::TextInput* description_ = nullptr;
  TaskPicker task_picker_;
  kit::FigureLabel* running_time_ = nullptr;
  kit::Button* start_stop_ = nullptr;
};

}  // namespace tolva::today

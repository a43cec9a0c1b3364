#pragma once
// The status bar under the pages: the running entry (its description, its
// task and the time it has run) or "nothing running" on the left, today's
// worked time against the daily target on the right.
#include <cstdint>
#include <vector>

#include "model/records.h"
#include "tracker/tracker.h"
#include "ui/kit/status_bar.h"

class QLabel;

namespace tolva {

namespace kit {
class ColorDot;
class ElidedLabel;
class FigureLabel;
}  // namespace kit

class StatusLine : public kit::StatusBar {
  Q_OBJECT
 public:
  explicit StatusLine(QWidget* parent = nullptr);

  // Shows the Tracker's state at `now`, today's time from its recent entries
  // as closed once a tick (Tracker::closed_recent_entries). True when
  // something changed.
  bool render(const Tracker& tracker, int64_t now);

 private:
  QWidget* running_row_ = nullptr;
  kit::ColorDot* running_dot_ = nullptr;
  kit::ElidedLabel* running_label_ = nullptr;
  QLabel* running_task_ = nullptr;
  kit::FigureLabel* running_elapsed_ = nullptr;
  QLabel* nothing_running_ = nullptr;
  QLabel* today_total_ = nullptr;
};

}  // namespace tolva

#pragma once
// The Reports page.
#include <QWidget>

#include "tracker/tracker.h"

class QLabel;

namespace tolva {

class ReportsView : public QWidget {
  Q_OBJECT
 public:
  // `window` is the main window the page is shown in.
  ReportsView(Tracker& tracker, QWidget* window, QWidget* parent = nullptr);

 private:
  void on_tracker_changed();

  Tracker& tracker_;
  QWidget* window_;
  QLabel* title_;
  Tracker::Subscription subscription_;
};

}  // namespace tolva

#pragma once
// The Settings page.
#include <QWidget>

#include "tracker/tracker.h"

class QLabel;
class QScrollArea;

namespace tolva {

class Updates;

class SettingsView : public QWidget {
  Q_OBJECT
 public:
  // `window` is the main window the page is shown in; the page takes the
  // application-wide Updates itself.
  SettingsView(Tracker& tracker, QWidget* window, QWidget* parent = nullptr);

  // Shows the page from its top again.
  void scroll_to_top();
  // The page's scrolling container (element id "settings").
  QScrollArea* scroll_area() const { return scroll_; }

 private:
  void on_tracker_changed();

  Tracker& tracker_;
  QWidget* window_;
  Updates* updates_;
  QScrollArea* scroll_;
  QLabel* title_;
  Tracker::Subscription subscription_;
};

}  // namespace tolva

#pragma once
// The Settings page.
#include "tracker/tracker.h"
#include "ui/kit/page.h"

namespace tolva {

class Updates;

class SettingsView : public kit::PageFrame {
  Q_OBJECT
 public:
  // `window` is the main window the page is shown in; the page takes the
  // application-wide Updates itself.
  SettingsView(Tracker& tracker, QWidget* window, QWidget* parent = nullptr);

  // The page scrolls as a whole in scroll_area() (element id "settings");
  // scroll_to_top() shows it from its top again.

 private:
  void render();

  Tracker& tracker_;
  QWidget* window_;
  Updates* updates_;
  kit::RenderGate gate_;
  Tracker::Subscription subscription_;
};

}  // namespace tolva

#pragma once
// The Projects page.
#include "tracker/tracker.h"
#include "ui/kit/page.h"

namespace tolva {

class ProjectsView : public kit::PageFrame {
  Q_OBJECT
 public:
  // `window` is the main window the page is shown in.
  ProjectsView(Tracker& tracker, QWidget* window, QWidget* parent = nullptr);

 private:
  void render();

  Tracker& tracker_;
  QWidget* window_;
  kit::RenderGate gate_;
  Tracker::Subscription subscription_;
};

}  // namespace tolva

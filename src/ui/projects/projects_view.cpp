#include "ui/projects/projects_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"

namespace tolva {

ProjectsView::ProjectsView(Tracker& tracker, QWidget* window, QWidget* parent)
    : kit::PageFrame(parent),
      tracker_(tracker),
      window_(window),
      gate_(this, [this] { render(); }) {
  setObjectName("projects-page");
  column()->addStretch(1);
  subscription_ = tracker_.observe([this] { gate_.request(); });
  gate_.request();
}

void ProjectsView::render() {
  if (gate_.language_changed()) set_title(QString::fromStdString(translate_key("nav.projects")));
}

}  // namespace tolva

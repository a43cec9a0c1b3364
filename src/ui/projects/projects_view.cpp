#include "ui/projects/projects_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace tolva {

ProjectsView::ProjectsView(Tracker& tracker, QWidget* window, QWidget* parent)
    : QWidget(parent), tracker_(tracker), window_(window) {
  setObjectName("projects-page");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kit::rem(1.5), kit::rem(1.5), kit::rem(1.5), kit::rem(1.5));
  title_ = kit::page_title(this);
  layout->addWidget(title_);
  layout->addStretch(1);
  subscription_ = tracker_.observe([this] { on_tracker_changed(); });
  on_tracker_changed();
}

void ProjectsView::on_tracker_changed() {
  title_->setText(QString::fromStdString(translate_key("nav.projects")));
}

}  // namespace tolva

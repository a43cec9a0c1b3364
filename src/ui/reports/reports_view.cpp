#include "ui/reports/reports_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"

namespace tolva {

ReportsView::ReportsView(Tracker& tracker, QWidget* window, QWidget* parent)
    : kit::PageFrame(parent),
      tracker_(tracker),
      window_(window),
      gate_(this, [this] { render(); }) {
  setObjectName("reports-page");
  column()->addStretch(1);
  subscription_ = tracker_.observe([this] { gate_.request(); });
  gate_.request();
}

void ReportsView::render() {
  if (gate_.language_changed()) set_title(QString::fromStdString(translate_key("nav.reports")));
}

}  // namespace tolva

#include "ui/settings/settings_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/updates/updates.h"

namespace tolva {

SettingsView::SettingsView(Tracker& tracker, QWidget* window, QWidget* parent)
    : kit::PageFrame(QStringLiteral("settings"), parent),
      tracker_(tracker),
      window_(window),
      updates_(Updates::global()),
      gate_(this, [this] { render(); }) {
  setObjectName("settings-page");
  // Room for the cards that follow; the page scrolls like the full one will.
  auto* body = new QWidget(column()->parentWidget());
  body->setMinimumHeight(1600);
  column()->addWidget(body);
  column()->addStretch(1);
  subscription_ = tracker_.observe([this] { gate_.request(); });
  gate_.request();
}

void SettingsView::render() {
  if (gate_.language_changed()) set_title(QString::fromStdString(translate_key("nav.settings")));
}

}  // namespace tolva

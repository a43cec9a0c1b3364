#include "ui/settings/settings_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/updates/updates.h"

namespace tolva {

SettingsView::SettingsView(Tracker& tracker, QWidget* window, QWidget* parent)
    : QWidget(parent), tracker_(tracker), window_(window), updates_(Updates::global()) {
  setObjectName("settings-page");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("settings");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll_);

  auto* content = new QWidget;
  content->setObjectName("settings-content");
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(kit::rem(1.5), kit::rem(1.5), kit::rem(1.5), kit::rem(1.5));
  title_ = kit::page_title(content);
  layout->addWidget(title_);
  // Room for the cards that follow; the page scrolls like the full one will.
  auto* body = new QWidget(content);
  body->setMinimumHeight(1600);
  layout->addWidget(body);
  layout->addStretch(1);
  scroll_->setWidget(content);

  subscription_ = tracker_.observe([this] { on_tracker_changed(); });
  on_tracker_changed();
}

void SettingsView::scroll_to_top() {
  scroll_->horizontalScrollBar()->setValue(0);
  scroll_->verticalScrollBar()->setValue(0);
}

void SettingsView::on_tracker_changed() {
  title_->setText(QString::fromStdString(translate_key("nav.settings")));
}

}  // namespace tolva

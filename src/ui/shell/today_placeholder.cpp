/*
 * When the real Today view is not built in, fills the Today slot with a page that shows only its
 * translated title; otherwise this file compiles to nothing. The title is set once right away and
 * again on every Tracker notification through the stored subscription.
 */
#include "ui/shell/today_page.h"

#ifdef TOLVA_TODAY_PLACEHOLDER
#include <QLabel>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "ui/kit/theme.h"

namespace tolva {

TodayPlaceholder::TodayPlaceholder(Tracker& tracker, QWidget* window, QWidget* parent)
    : QWidget(parent), tracker_(tracker) {
  (void)window;
  setObjectName("today-page");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kit::rem(1.5), kit::rem(1.5), kit::rem(1.5), kit::rem(1.5));
  title_ = new QLabel(this);
  title_->setObjectName("page-title");
  title_->setTextFormat(Qt::PlainText);
  QFont title_font = title_->font();
  title_font.setPixelSize(kit::rem(1.25));
  title_font.setWeight(QFont::DemiBold);
  title_->setFont(title_font);
  layout->addWidget(title_);
  layout->addStretch(1);
  auto refresh = [this] { title_->setText(QString::fromStdString(translate_key("nav.today"))); };
  subscription_ = tracker_.observe(refresh);
  refresh();
}

}  // namespace tolva
#endif

/*
 * Builds the status bar as one fixed-height row: the left() layout, a stretch that takes all spare
 * width, then the right() layout, so widgets the shell adds to each part stay flush with that
 * edge.
 */
#include "ui/kit/status_bar.h"

#include <QHBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

StatusBar::StatusBar(QWidget* parent) : QFrame(parent) {
  set_style_role(this, StyleRole::Statusbar);
  setAttribute(Qt::WA_StyledBackground);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMinimumHeight(28);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(rem(0.75), 4, rem(0.75), 4);
  row->setSpacing(rem(0.5));
  left_ = new QHBoxLayout();
  left_->setSpacing(rem(0.5));
  left_->setContentsMargins(0, 0, 0, 0);
  right_ = new QHBoxLayout();
  right_->setSpacing(rem(0.5));
  right_->setContentsMargins(0, 0, 0, 0);
  row->addLayout(left_);
  row->addStretch(1);
  row->addLayout(right_);
}

}  // namespace tolva::kit

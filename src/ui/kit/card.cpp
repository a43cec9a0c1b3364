/*
 * Builds the framed card widget: the constructor lays out a fixed-height plain-text title in a
 * vertical layout and hands the body to set_body, which swaps bodies in that layout and retires
 * the old one.
 */
#include "ui/kit/card.h"

#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

Card::Card(const QString& title, QWidget* body, QWidget* parent) : QFrame(parent) {
  set_style_role(this, StyleRole::Card);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(rem(1), rem(1), rem(1), rem(1));
  layout_->setSpacing(rem(0.75));
  title_ = new QLabel(title, this);
  title_->setObjectName("card-title");
  set_style_role(title_, StyleRole::CardTitle);
  title_->setTextFormat(Qt::PlainText);
  title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout_->addWidget(title_);
  set_body(body);
}

void Card::set_title(const QString& title) { title_->setText(title); }
QString Card::title() const { return title_->text(); }

void Card::set_body(QWidget* body) {
  // Setting the same body again would otherwise remove and retire the widget that is still in use.
  if (body_ == body) return;
  if (body_) {
    layout_->removeWidget(body_);
    retire(body_);
  }
  body_ = body;
  if (body_) layout_->addWidget(body_);
}

Card* card(const QString& title, QWidget* body) { return new Card(title, body); }

}  // namespace tolva::kit

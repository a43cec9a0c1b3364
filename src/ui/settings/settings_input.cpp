#include "ui/settings/settings_input.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "ui/kit/qt_glue.h"

namespace tolva::settings {

namespace {

// The room a line edit leaves between its contents' edge and its text.
constexpr int kTextMargin = 2;

}  // namespace

SettingsInput::SettingsInput(QWidget* parent) : kit::TextInput(parent) {}

void SettingsInput::set_placeholder(const QString& text) {
  if (placeholder_ == text) return;
  placeholder_ = text;
  if (this->text().isEmpty()) update();
}

void SettingsInput::paintEvent(QPaintEvent* e) {
  kit::TextInput::paintEvent(e);
  if (placeholder_.isEmpty() || !text().isEmpty()) return;
  // Where and how the line edit draws its own placeholder.
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  r = r.marginsRemoved(textMargins());
  const QFontMetrics fm = fontMetrics();
  const QRect line(r.x() + kTextMargin, r.y() + (r.height() - fm.height() + 1) / 2,
                   r.width() - 2 * kTextMargin, fm.height());
  QPainter p(this);
  p.setClipRect(r);
  p.setPen(palette().placeholderText().color());
  p.drawText(line, QStyle::visualAlignment(layoutDirection(), alignment()),
             fm.elidedText(placeholder_, Qt::ElideRight, line.width()));
}

}  // namespace tolva::settings

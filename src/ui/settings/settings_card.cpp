/*
 * Gives each card its body column, and provides the plain label and the wrapping hint that the
 * cards are built from.
 */
#include "ui/settings/settings_card.h"
#include "ui/kit/text_style.h"

#include <QVBoxLayout>

namespace tolva::settings {

QVBoxLayout* SettingsCard::body_column(int spacing) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  set_body(body);
  return column;
}

QLabel* label_line(QWidget* parent) {
  auto* label = new QLabel(parent);
  // Plain text, so a translated text or a path that contains markup characters is shown as
  // written.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* hint_line(QWidget* parent, const char* id) {
  QLabel* hint = kit::caption(QString(), parent);
  if (id) hint->setObjectName(id);
  hint->setWordWrap(true);
  return hint;
}

}  // namespace tolva::settings

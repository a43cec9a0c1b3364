#include "ui/projects/time_label.h"

#include "clock/clock.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/projects/list_row.h"

namespace tolva::projects {

TimeLabel::TimeLabel(QWidget* parent) : kit::FigureLabel(QString(), parent) {
  setFixedWidth(kTimeWidth);
  kit::set_style_role(this, kit::StyleRole::Muted);
  QFont f = font();
  f.setPixelSize(kit::rem(0.875));
  setFont(f);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TimeLabel::set_seconds(int64_t seconds) {
  // The text, not the number: the same seconds read otherwise in another language.
  const QString text = qs(format_duration(seconds));
  if (text != this->text()) setText(text);
}

}  // namespace tolva::projects

/*
 * Builds the framed alert: an icon and a word-wrapped plain-text label side by side. The kind is
 * stored as a style property and mirrored in the icon colour. The accessible name follows the
 * text, and the icon is redrawn whenever the theme changes.
 */
#include "ui/kit/alert.h"

#include <string>

#include <QHBoxLayout>
#include <QLabel>

#include "ui/kit/icons.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

Alert::Alert(AlertKind kind, std::string_view icon_path, const QString& text, QWidget* parent,
             Speech speech)
    : QFrame(parent), speech_(speech) {
  make_announced(this, speech);
  setAccessibleName(text);
  set_style_role(this, StyleRole::Alert);
  // The kind property lets the style sheet choose the frame's colours.
  setProperty("kind", kind == AlertKind::Error     ? "error"
                      : kind == AlertKind::Success ? "success"
                                                   : "info");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(8);
  icon_ = new QLabel(this);
  const IconColor role = kind == AlertKind::Error     ? IconColor::Danger
                         : kind == AlertKind::Success ? IconColor::Success
                                                      : IconColor::Foreground;
  // Drawn at the device pixel ratio, so the 16-pixel icon stays sharp on dense screens.
  icon_->setPixmap(kit::icon(icon_path, role).pixmap(QSize(16, 16), devicePixelRatioF()));
  icon_->setFixedSize(16, 16);
  text_ = new QLabel(text, this);
  // Plain text, so a message is never read as markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setObjectName("alert-text");
  row->addWidget(icon_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  connect(&Theme::instance(), &Theme::changed, this,
          [this, icon_path = std::string(icon_path), role] {
            icon_->setPixmap(kit::icon(icon_path, role).pixmap(QSize(16, 16), devicePixelRatioF()));
          });
}

void Alert::set_text(const QString& text) {
  // Unchanged text is neither set again nor announced.
  if (text == text_->text()) return;
  text_->setText(text);
  setAccessibleName(text);
  // Only EachShow speaks here; a Speech::Once line stays silent on a new text.
  if (speech_ == Speech::EachShow) announce(this);
}
QString Alert::text() const { return text_->text(); }

}  // namespace tolva::kit

/*
 * Builds a framed alert row with a 16-pixel icon and word-wrapped plain text, tinted by its kind.
 * A hidden, mouse-transparent child carries the text as its accessible name and lies over the
 * whole line; the kit speaks it when it is shown. announce_once() shows it, and a non-spontaneous
 * hide hides it again, so the line is spoken once until it leaves sight.
 */
#include "ui/reports/note_line.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>

#include "ui/kit/announce.h"
#include "ui/kit/icons.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::reports {

NoteLine::NoteLine(kit::AlertKind kind, std::string_view icon_path, QWidget* parent)
    : QFrame(parent) {
  kit::set_style_role(this, kit::StyleRole::Alert);
  // Any kind other than Error or Success is styled as "info".
  setProperty("kind", kind == kit::AlertKind::Error     ? "error"
                      : kind == kit::AlertKind::Success ? "success"
                                                        : "info");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(8);
  icon_ = new QLabel(this);
  const kit::IconColor role = kind == kit::AlertKind::Error     ? kit::IconColor::Danger
                              : kind == kit::AlertKind::Success ? kit::IconColor::Success
                                                                : kit::IconColor::Foreground;
  // The path is copied into the lambda, because the string_view may not outlive the constructor;
  // the Theme::changed connection calls it again.
  auto paint_icon = [this, path = std::string(icon_path), role] {
    icon_->setPixmap(kit::icon(path, role).pixmap(QSize(16, 16), devicePixelRatioF()));
  };
  paint_icon();
  icon_->setFixedSize(16, 16);
  text_ = new QLabel(this);
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setObjectName("alert-text");
  row->addWidget(icon_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  news_ = new QWidget(this);
  kit::make_announced(news_);
  news_->setObjectName("note-line-news");
  news_->setAttribute(Qt::WA_TransparentForMouseEvents);
  news_->hide();
  connect(&kit::Theme::instance(), &kit::Theme::changed, this, paint_icon);
}

void NoteLine::set_text(const QString& text) {
  // Same text: returns early, so the accessible name is not set again.
  if (text == text_->text()) return;
  text_->setText(text);
  news_->setAccessibleName(text);
}

QString NoteLine::text() const { return text_->text(); }

void NoteLine::announce_once() {
  // Already shown, so showing it again would say nothing; it is announced directly.
  if (news_->isVisibleTo(this)) {
    kit::announce(news_);
  } else {
    // Spoken as it is shown, with the line if the line is not in sight yet.
    news_->show();
  }
}

void NoteLine::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // Out of sight (the line, or its page): the news has been given. A window
  // minimised and restored is the same line, in sight again.
  if (!event->spontaneous()) news_->hide();
}

void NoteLine::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Keeps the news widget over the whole line.
  news_->setGeometry(rect());
}

}  // namespace tolva::reports

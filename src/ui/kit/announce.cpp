#include "ui/kit/announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "ui/kit/access_event.h"

namespace tolva::kit {

namespace {

constexpr char kMessage[] = "announcedMessage";  // a notification: EachShow, or a news
constexpr char kNews[] = "news";                 // the object name of a lasting message's news

void send(QWidget* message, QAccessible::Event type) {
  QAccessibleEvent event(message, type);
  send_access_event(&event);
}

class MessageAccessible : public QAccessibleWidget {
 public:
  explicit MessageAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
};

// A news reads as its message reads now.
class NewsAccessible : public QAccessibleWidget {
 public:
  explicit NewsAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name && t != QAccessible::Description) return {};
    QAccessibleInterface* message = parent();
    return message ? message->text(t) : QString();
  }
};

bool is_news(const QObject* o) { return o->objectName() == QLatin1String(kNews); }

QAccessibleInterface* message_accessible(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !object->property(kMessage).toBool()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (is_news(w) && w->parentWidget()) return new NewsAccessible(w);
  return new MessageAccessible(w);
}

// Sends the alert each time the notification is shown in a shown window.
class ShowWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType())
      send(static_cast<QWidget*>(watched), QAccessible::Alert);
    return QObject::eventFilter(watched, event);
  }
};

void make_notification(QWidget* w) {
  install_access_factory(message_accessible);
  w->setProperty(kMessage, true);
  w->installEventFilter(new ShowWatch(w));
}

// Keeps a lasting message's news over it, and takes it away as the message
// leaves sight.
class NewsWatch : public QObject {
 public:
  NewsWatch(QWidget* message, QWidget* news, Speech speech)
      : QObject(message), news_(news), speech_(speech) {}

  void give(QWidget* message) {
    if (!news_) return;
    if (news_->isVisible()) {
      // Given already, and still in sight: said again.
      send(news_, QAccessible::ObjectShow);
      send(news_, QAccessible::Alert);
    } else if (speech_ == Speech::Once || message->isVisible()) {
      // Spoken as it is shown: now, or with the message as it comes into sight.
      news_->show();
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* message = static_cast<QWidget*>(watched);
    if (!news_) return false;  // the message is going
    switch (event->type()) {
      case QEvent::ShowToParent:
        if (speech_ == Speech::Once && news_->isHidden()) news_->show();
        break;
      case QEvent::HideToParent:
        news_->hide();
        break;
      case QEvent::Hide:
        // Out of sight, it or its page: the news has been given. A window
        // minimised and restored shows the same message again.
        if (!event->spontaneous()) news_->hide();
        break;
      case QEvent::Resize:
        news_->setGeometry(message->rect());
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> news_;
  Speech speech_;
};

NewsWatch* news_watch_of(QWidget* message) {
  for (QObject* o : message->children())
    if (auto* watch = dynamic_cast<NewsWatch*>(o)) return watch;
  return nullptr;
}

}  // namespace

void make_announced(QWidget* message, Speech speech) {
  if (speech == Speech::EachShow) {
    make_notification(message);
    return;
  }
  auto* news = new QWidget(message);
  news->setObjectName(kNews);
  make_notification(news);
  news->setAttribute(Qt::WA_TransparentForMouseEvents);
  news->setFocusPolicy(Qt::NoFocus);
  news->hide();
  message->installEventFilter(new NewsWatch(message, news, speech));
}

void announce(QWidget* message) {
  if (message->isHidden()) return;
  if (NewsWatch* watch = news_watch_of(message)) {
    watch->give(message);
    return;
  }
  if (!message->isVisible()) return;
  send(message, QAccessible::ObjectShow);
  send(message, QAccessible::Alert);
}

}  // namespace tolva::kit

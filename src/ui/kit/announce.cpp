#include "ui/kit/announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>

#include "ui/kit/access_event.h"

namespace tolva::kit {

namespace {

constexpr char kMessage[] = "announcedMessage";

void send(QWidget* message, QAccessible::Event type) {
  QAccessibleEvent event(message, type);
  send_access_event(&event);
}

class MessageAccessible : public QAccessibleWidget {
 public:
  explicit MessageAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
};

QAccessibleInterface* message_accessible(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !object->property(kMessage).toBool()) return nullptr;
  return new MessageAccessible(static_cast<QWidget*>(object));
}

// Sends the alert each time the message is shown in a shown window.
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

}  // namespace

void make_announced_on_change(QWidget* message) {
  install_access_factory(message_accessible);
  message->setProperty(kMessage, true);
}

void make_announced(QWidget* message) {
  make_announced_on_change(message);
  message->installEventFilter(new ShowWatch(message));
}

void announce(QWidget* message) {
  if (!message->isVisible()) return;
  send(message, QAccessible::ObjectShow);
  send(message, QAccessible::Alert);
}

}  // namespace tolva::kit

#pragma once
// The accessibility events the kit sends itself (kit/access_event.h) while
// an AccessEvents lives: each with the role, name and state its interface
// reads at that moment.
#include <vector>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "ui/kit/access_event.h"

namespace tolva::test {

class AccessEvents {
 public:
  struct Heard {
    QPointer<QObject> object;  // a cell's table for an event of the cell
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
  };

  AccessEvents() {
    kit::set_access_probe([this](QAccessibleEvent* event) {
      QAccessibleInterface* face = event->accessibleInterface();
      Heard h{event->object(), event->type(), QAccessible::NoRole, QString(), {}};
      if (face) {
        h.role = face->role();
        h.name = face->text(QAccessible::Name);
        h.state = face->state();
      }
      heard_.push_back(h);
    });
  }
  ~AccessEvents() { kit::set_access_probe({}); }
  AccessEvents(const AccessEvents&) = delete;
  AccessEvents& operator=(const AccessEvents&) = delete;

  const std::vector<Heard>& heard() const { return heard_; }
  void clear() { heard_.clear(); }

  // The names `object` was read out with by its alerts, in order; each alert
  // must come from a notification.
  QStringList alerts_of(const QObject* object) const {
    QStringList names;
    for (const Heard& h : heard_) {
      if (h.object != object || h.type != QAccessible::Alert) continue;
      EXPECT_EQ(h.role, QAccessible::Notification) << h.name.toStdString();
      names << h.name;
    }
    return names;
  }

  // The notification that speaks a lasting message's news (kit/announce.h).
  static QObject* news_of(const QObject* message) {
    QObject* news =
        message ? message->findChild<QObject*>("news", Qt::FindDirectChildrenOnly) : nullptr;
    EXPECT_NE(news, nullptr) << "no news of a lasting message";
    return news;
  }

  // The names of what took the focus inside `object`, in order.
  QStringList focused_in(const QObject* object) const {
    QStringList names;
    for (const Heard& h : heard_) {
      if (h.object == object && h.type == QAccessible::Focus) names << h.name;
    }
    return names;
  }

 private:
  std::vector<Heard> heard_;
};

}  // namespace tolva::test

#pragma once
// What the kit's messages tell a screen reader (kit/announce.h) while an
// Announcements lives: each event with the role and name its object reads
// at that moment.
#include <vector>

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "ui/kit/announce.h"

namespace tolva::test {

class Announcements {
 public:
  struct Heard {
    QPointer<QObject> object;
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
  };

  Announcements() {
    kit::set_announcement_probe([this](QAccessibleEvent* event) {
      QAccessibleInterface* face = event->accessibleInterface();
      heard_.push_back({event->object(), event->type(), face ? face->role() : QAccessible::NoRole,
                        face ? face->text(QAccessible::Name) : QString()});
    });
  }
  ~Announcements() { kit::set_announcement_probe({}); }
  Announcements(const Announcements&) = delete;
  Announcements& operator=(const Announcements&) = delete;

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

 private:
  std::vector<Heard> heard_;
};

}  // namespace tolva::test

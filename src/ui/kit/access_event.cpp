#include "ui/kit/access_event.h"

#include <utility>

#include <QAccessible>

namespace tolva::kit {

namespace {

AccessProbe& probe() {
  static AccessProbe p;
  return p;
}

}  // namespace

void send_access_event(QAccessibleEvent* event) {
  if (probe()) probe()(event);
  QAccessible::updateAccessibility(event);
}

void set_access_probe(AccessProbe p) { probe() = std::move(p); }

}  // namespace tolva::kit

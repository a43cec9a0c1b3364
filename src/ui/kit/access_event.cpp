/*
 * Routes the kit's own accessibility events first to an optional probe and then to Qt, and
 * installs each accessibility interface factory at most once. The probe and the list of installed
 * factories are function-local statics shared by every caller in the process.
 */
#include "ui/kit/access_event.h"

#include <algorithm>
#include <utility>
#include <vector>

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

void install_access_factory(QAccessible::InterfaceFactory factory) {
  static std::vector<QAccessible::InterfaceFactory> installed;
  if (std::find(installed.begin(), installed.end(), factory) != installed.end()) return;
  installed.push_back(factory);
  QAccessible::installFactory(factory);
}

}  // namespace tolva::kit

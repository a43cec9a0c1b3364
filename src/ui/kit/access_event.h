#pragma once
// The accessibility events the kit sends itself (messages that appear, the
// calendar's focused day) go to Qt through here, and to a probe beside it:
// Qt drops every event while no screen reader listens, as under the
// offscreen platform. And the interfaces the kit gives its own widgets.
#include <functional>

#include <QAccessible>

namespace tolva::kit {

// Installs `factory` the first time it is asked for, never again. A widget
// asks in its constructor, before it is first queried: screen readers keep
// the interface they were first given.
void install_access_factory(QAccessible::InterfaceFactory factory);

void send_access_event(QAccessibleEvent* event);

// Sees each such event before Qt does; none by default.
using AccessProbe = std::function<void(QAccessibleEvent*)>;
void set_access_probe(AccessProbe probe);

}  // namespace tolva::kit

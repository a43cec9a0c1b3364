#pragma once
// The accessibility events the kit sends itself (messages that appear, the
// calendar's focused day) go to Qt through here, and to a probe beside it:
// Qt drops every event while no screen reader listens, as under the
// offscreen platform.
#include <functional>

class QAccessibleEvent;

namespace tolva::kit {

void send_access_event(QAccessibleEvent* event);

// Sees each such event before Qt does; none by default.
using AccessProbe = std::function<void(QAccessibleEvent*)>;
void set_access_probe(AccessProbe probe);

}  // namespace tolva::kit

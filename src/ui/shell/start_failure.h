#pragma once
// A start that fails says so in one line on standard error and, since a
// start from the desktop's menu has no terminal to show it, in the desktop's
// notification too.
#include <chrono>
#include <string>

#include <QString>

namespace tolva {

// How long the desktop's notification service is waited for at most.
inline constexpr std::chrono::milliseconds kNotificationWait{2000};

// Asks the notification service (org.freedesktop.Notifications) on the
// session bus to show `body` under `summary`, as tolva. Without a session
// bus, or where it cannot be reached, it returns at once; a service that does
// not answer is waited for `wait` at most. Qt's messages meanwhile are
// dropped; no application object is needed. Whether the service took it.
bool notify_desktop(const QString& summary, const QString& body,
                    std::chrono::milliseconds wait = kNotificationWait);

// Writes `line` and a line break to standard error, then shows it as the
// desktop's notification.
void report_start_failure(const std::string& line);

}  // namespace tolva

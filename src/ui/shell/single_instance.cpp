/*
 * Implements the second start's side. It finds the bus name for the folder, then polls until that
 * name is registered, trying the folder's lock again on each pass, and finally sends Activate with
 * an optional activation token. The loop ends in one of three ways: the lock is won and returned,
 * the wait runs out and is reported, or the name appears. Once the name appears, the function
 * returns nullopt whether Activate succeeded or not. The folder-only overload first makes a
 * QCoreApplication that lives only for the call, since Qt's D-Bus classes need one.
 */
#include "ui/shell/single_instance.h"

#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>
#include <QVariantMap>

#include "ui/kit/qt_glue.h"
#include "ui/shell/instance_service.h"

namespace tolva {

namespace {

constexpr const char* kInterface = "org.freedesktop.Application";

void report(const QString& why) {
  const std::string line =
      "tolva is already running; its window could not be brought to the front: " + to_std(why) +
      "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

std::optional<InstanceLock> activate_running_instance(const std::filesystem::path& folder,
                                                      const InstanceWaits& waits) {
  // QCoreApplication requires argc and argv to stay valid for as long as it exists; static storage
  // guarantees that.
  static int argc = 1;
  static char arg0[] = "tolva";
  static char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  return activate_running_instance(QDBusConnection::sessionBus(), folder, waits);
}

std::optional<InstanceLock> activate_running_instance(QDBusConnection bus,
                                                      const std::filesystem::path& folder,
                                                      const InstanceWaits& waits) {
  const QString name = instance_bus_name(folder);
  // An instance that is still starting holds the lock before it has its name;
  // one that is quitting (a restart after an update) gives both up soon.
  QDeadlineTimer deadline(waits.for_name.count());
  // A bus that is not connected is handled like a name that is not yet registered, so only the
  // deadline ends that case.
  while (!bus.isConnected() || !bus.interface()->isServiceRegistered(name).value()) {
    InstanceLock lock = InstanceLock::acquire(folder);
    // Any state other than Elsewhere means no other process holds the lock any more; the lock is
    // handed to the caller, which then runs as the instance.
    if (lock.state() != InstanceLock::State::Elsewhere) return lock;
    // The report names the cause: a connected bus where the name never appeared, or no bus at all,
    // with Qt's error text.
    if (deadline.hasExpired()) {
      report(bus.isConnected()
                 ? QStringLiteral("it does not answer on the session bus")
                 : QStringLiteral("no session bus (%1)").arg(bus.lastError().message()));
      return std::nullopt;
    }
    // With the defaults of 5000 ms for the name and 100 ms pauses, this is about 50 passes before
    // giving up.
    QThread::msleep(static_cast<unsigned long>(waits.pause.count()));
  }
  QDBusMessage call = QDBusMessage::createMethodCall(name, instance_object_path(name), kInterface,
                                                     QStringLiteral("Activate"));
  QVariantMap platform_data;
  // Lets a Wayland compositor give the focus to the window of another process.
  const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
  if (!token.isEmpty()) platform_data.insert(QStringLiteral("activation-token"), token);
  // Activate takes one map of platform data, which is sent even when it is empty.
  call << platform_data;
  const QDBusMessage reply =
      bus.call(call, QDBus::Block, static_cast<int>(waits.for_answer.count()));
  // A timeout comes back as an error reply too; success and failure both return nullopt, telling
  // the caller another instance owns the folder.
  if (reply.type() == QDBusMessage::ErrorMessage) report(reply.errorMessage());
  return std::nullopt;
}

}  // namespace tolva

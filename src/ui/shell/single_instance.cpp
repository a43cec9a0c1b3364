#include "ui/shell/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include "store/database.h"
#include "ui/kit/qt_glue.h"

namespace tolva {

namespace {

constexpr const char* kInterface = "org.freedesktop.Application";

QString object_path(const QString& name) {
  return QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
}

void report(const QString& why) {
  const std::string line =
      "tolva is already running; its window could not be brought to the front: " + to_std(why) +
      "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

QString instance_bus_name(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = std::filesystem::absolute(folder, ec);
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(canonical.native()),
                                                     QCryptographicHash::Sha256);
  return QStringLiteral("tolva.data_") + QString::fromLatin1(digest.toHex().left(16));
}

InstanceLock InstanceLock::acquire(const std::filesystem::path& folder) {
  (void)create_private_folders(folder);  // opening the database reports a failure
  const std::string file = (folder / "tolva.lock").native();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return InstanceLock(State::Unavailable, -1);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock(State::Held, fd);
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return InstanceLock(State::Elsewhere, -1);
  const std::string line = "tolva: the data folder cannot be locked (" +
                           std::string(std::strerror(error)) +
                           "); a second start would not be noticed\n";
  std::fputs(line.c_str(), stderr);
  return InstanceLock(State::Unavailable, -1);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)) {}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<InstanceLock> activate_running_instance(const std::filesystem::path& folder,
                                                      const InstanceWaits& waits) {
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
  while (!bus.isConnected() || !bus.interface()->isServiceRegistered(name).value()) {
    InstanceLock lock = InstanceLock::acquire(folder);
    if (lock.state() != InstanceLock::State::Elsewhere) return lock;
    if (deadline.hasExpired()) {
      report(bus.isConnected()
                 ? QStringLiteral("it does not answer on the session bus")
                 : QStringLiteral("no session bus (%1)").arg(bus.lastError().message()));
      return std::nullopt;
    }
    QThread::msleep(static_cast<unsigned long>(waits.pause.count()));
  }
  QDBusMessage call = QDBusMessage::createMethodCall(name, object_path(name), kInterface,
                                                     QStringLiteral("Activate"));
  QVariantMap platform_data;
  // Lets a Wayland compositor give the focus to the window of another process.
  const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
  if (!token.isEmpty()) platform_data.insert(QStringLiteral("activation-token"), token);
  call << platform_data;
  const QDBusMessage reply =
      bus.call(call, QDBus::Block, static_cast<int>(waits.for_answer.count()));
  if (reply.type() == QDBusMessage::ErrorMessage) report(reply.errorMessage());
  return std::nullopt;
}

InstanceService::InstanceService(const std::filesystem::path& folder,
                                 std::function<QWidget*()> window, QObject* parent)
    : QObject(parent),
      name_(instance_bus_name(folder)),
      path_(object_path(name_)),
      window_(std::move(window)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus the lock still keeps a second instance out.
  if (!bus.isConnected()) return;
  if (!bus.registerObject(path_, this, QDBusConnection::ExportAllSlots)) return;
  if (!bus.registerService(name_)) {
    bus.unregisterObject(path_);
    const std::string line = "tolva: cannot take the name " + to_std(name_) +
                             " on the session bus: " + to_std(bus.lastError().message()) + "\n";
    std::fputs(line.c_str(), stderr);
    return;
  }
  registered_ = true;
  // A restart after an update must find the name free.
  if (auto* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, &InstanceService::unregister);
  }
}

InstanceService::~InstanceService() { unregister(); }

void InstanceService::unregister() {
  if (!registered_) return;
  registered_ = false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(name_);
  bus.unregisterObject(path_);
}

void InstanceService::Activate(const QVariantMap& platform_data) {
  QWidget* window = window_ ? window_() : nullptr;
  if (!window) return;
  const QString token = platform_data.value(QStringLiteral("activation-token")).toString();
  if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  // An open dialog keeps the focus over its window.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
  }
}

}  // namespace tolva

/*
 * Serves Activate on the session bus under a name derived from the data folder, so a second start
 * can raise the running window. The object path is registered before the name, so anyone who finds
 * the name also finds the object. Registration is undone once, at aboutToQuit or on destruction,
 * whichever comes first.
 */
#include "ui/shell/instance_service.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusError>
#include <QWidget>

#include "ui/kit/qt_glue.h"

namespace tolva {

QString instance_bus_name(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  // If the path cannot be resolved, the absolute path is hashed instead.
  if (ec) canonical = std::filesystem::absolute(folder, ec);
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(canonical.native()),
                                                     QCryptographicHash::Sha256);
  // Sixteen hex digits are the first eight bytes of the digest.
  return QStringLiteral("tolva.data_") + QString::fromLatin1(digest.toHex().left(16));
}

QString instance_object_path(const QString& bus_name) {
  // "tolva.data_ab" becomes "/tolva/data_ab".
  return QLatin1Char('/') + QString(bus_name).replace(QLatin1Char('.'), QLatin1Char('/'));
}

InstanceService::InstanceService(const std::filesystem::path& folder,
                                 std::function<QWidget*()> window, QObject* parent)
    : QObject(parent),
      name_(instance_bus_name(folder)),
      path_(instance_object_path(name_)),
      window_(std::move(window)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus the lock still keeps a second instance out.
  if (!bus.isConnected()) return;
  if (!bus.registerObject(path_, this, QDBusConnection::ExportAllSlots)) return;
  if (!bus.registerService(name_)) {
    // The object goes too, so nothing stays exported without the name.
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
  // Cleared first, so the second of aboutToQuit and the destructor does nothing.
  registered_ = false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(name_);
  bus.unregisterObject(path_);
}

void InstanceService::Activate(const QVariantMap& platform_data) {
  QWidget* window = window_ ? window_() : nullptr;
  if (!window) return;
  const QString token = platform_data.value(QStringLiteral("activation-token")).toString();
  // Set before activateWindow so the platform can use the token for this activation.
  if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
  // Clears only the minimized bit, so a maximized or fullscreen state is kept.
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

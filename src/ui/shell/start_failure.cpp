#include "ui/shell/start_failure.h"

#include <cstdio>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace tolva {

namespace {

constexpr const char* kConnectionName = "tolva-start-failure";

// Qt's warnings of a bus that fails would follow the one line.
void drop_message(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

bool notify_desktop(const QString& summary, const QString& body, std::chrono::milliseconds wait) {
  // The bus's own default would be the user's session bus, or one started
  // for the display: neither is looked for.
  const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) return false;
  const QtMessageHandler previous = qInstallMessageHandler(drop_message);
  bool taken = false;
  {
    const QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromUtf8(address), QLatin1String(kConnectionName));
    if (bus.isConnected()) {
      QDBusMessage call = QDBusMessage::createMethodCall(
          QStringLiteral("org.freedesktop.Notifications"),
          QStringLiteral("/org/freedesktop/Notifications"),
          QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
      QVariantMap hints;
      hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tolva"));
      // Critical: it stays until it is read, as the program is not there.
      hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar{2}));
      call << QStringLiteral("tolva") << uint{0} << QStringLiteral("tolva") << summary << body
           << QStringList() << hints << int{-1};
      const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(wait.count()));
      taken = reply.type() == QDBusMessage::ReplyMessage;
    }
  }
  QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
  qInstallMessageHandler(previous);
  return taken;
}

void report_start_failure(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  notify_desktop(QStringLiteral("tolva"), QString::fromStdString(line));
}

}  // namespace tolva

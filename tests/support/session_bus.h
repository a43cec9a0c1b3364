#pragma once
// A private session bus for one test binary: a dbus-daemon of its own, made
// the bus of this process (DBUS_SESSION_BUS_ADDRESS) before any connection.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace tolva::test {

class PrivateSessionBus {
 public:
  // Starts the daemon; an empty address() means there is none on this system.
  void start() {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) return;
    daemon_.start(daemon, {"--session", "--nofork", "--print-address=1"});
    if (!daemon_.waitForReadyRead(5000)) return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
  }
  void stop() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.kill();
    daemon_.waitForFinished(2000);
  }
  ~PrivateSessionBus() { stop(); }
  const QString& address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

}  // namespace tolva::test

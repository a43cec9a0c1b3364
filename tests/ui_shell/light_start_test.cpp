// The program binary starts without the update check's HTTP client and the
// signature library: the first is loaded when the first check runs, 8 seconds
// after launch, the second when a download is verified.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QVariantMap>

#include "support/env.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"
#include "ui/shell/instance_service.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

std::string maps_of(qint64 pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  return std::string((std::istreambuf_iterator<char>(maps)), {});
}

TEST(LightStart, TheWindowOpensWithoutTheUpdatersLibraries) {
  const test::TempDir home;
  // The program answers on a bus of the test's own; this process keeps its own.
  const test::EnvGuard address{"DBUS_SESSION_BUS_ADDRESS"};
  test::PrivateSessionBus bus;
  bus.start();
  if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon here";
  QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), "light-start");
  ASSERT_TRUE(connection.isConnected());

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(home.path().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(TOLVA_BINARY, {});
  ASSERT_TRUE(process.waitForStarted(10000));

  // The window is open once the program answers an activation: the launch
  // was queued before the program took its name, so it runs first.
  const QString name = instance_bus_name(home / "tolva");
  QDBusMessage activate = QDBusMessage::createMethodCall(
      name, "/" + QString(name).replace('.', '/'), "org.freedesktop.Application", "Activate");
  activate << QVariantMap();
  QDBusMessage reply;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    reply = connection.call(activate, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage || process.waitForFinished(20)) break;
  }
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
      << reply.errorMessage().toStdString() << process.readAllStandardError().toStdString();

  const std::string maps = maps_of(process.processId());
  EXPECT_EQ(process.state(), QProcess::Running);
  EXPECT_NE(maps.find("libqoffscreen"), std::string::npos);
  EXPECT_NE(maps.find("libQt6Widgets"), std::string::npos);
  for (const char* library : {"libcurl", "libsodium"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
  process.kill();
  process.waitForFinished(5000);
  QDBusConnection::disconnectFromBus("light-start");
}

}  // namespace
}  // namespace tolva

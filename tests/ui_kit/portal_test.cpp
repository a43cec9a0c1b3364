// The theme follows the desktop's colour scheme through the settings portal,
// here a stand-in portal on a private session bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include "support/session_bus.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

// Answers ReadOne for the appearance "color-scheme" key with `scheme`, counting every call, and
// gives an empty string for any other key. Its class info names the portal Settings interface, so
// the kit's calls reach it.
class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
 public:
  uint scheme = 1;  // prefer dark
  int reads = 0;

 public slots:
  QDBusVariant ReadOne(const QString& ns, const QString& key) {
    ++reads;
    if (ns == "org.freedesktop.appearance" && key == "color-scheme")
      return QDBusVariant(QVariant::fromValue(scheme));
    return QDBusVariant(QVariant::fromValue(QString()));
  }
};

namespace {

test::PrivateSessionBus* g_bus = nullptr;
FakePortal* g_portal = nullptr;
QApplication* g_app = nullptr;
QString g_address;

class PortalEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The offscreen platform must be chosen before QApplication is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_bus = new test::PrivateSessionBus();
    g_bus->start();
    g_address = g_bus->address();
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "tolva-portal-test";
    static char* argv[] = {name, nullptr};
    g_app = new QApplication(argc, argv);
    // An empty address means no bus was started. No portal is registered then, and the test skips.
    if (!g_address.isEmpty()) {
      QDBusConnection service = QDBusConnection::connectToBus(g_address, "fake-portal");
      g_portal = new FakePortal();
      service.registerObject("/org/freedesktop/portal/desktop", g_portal,
                             QDBusConnection::ExportAllSlots);
      service.registerService("org.freedesktop.portal.Desktop");
    }
    kit::init(*g_app);  // starts reading the portal
  }
  void TearDown() override {
    delete g_app;
    delete g_bus;
  }
};

// Registering during static initialisation puts the environment in place before any test runs.
const bool registered = (::testing::AddGlobalTestEnvironment(new PortalEnvironment), true);

void send_scheme(uint value) {
  // Reuses the connection named "fake-portal", so the signal comes from the connection that owns
  // the portal's service name.
  QDBusConnection service = QDBusConnection::connectToBus(g_address, "fake-portal");
  QDBusMessage signal = QDBusMessage::createSignal(
      "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
  signal << QString("org.freedesktop.appearance") << QString("color-scheme")
         << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
  service.send(signal);
}

TEST(DesktopPortal, SystemThemeFollowsTheSchemeAndItsChanges) {
  if (!g_portal) GTEST_SKIP() << "no dbus-daemon here";
  Theme& theme = Theme::instance();
  theme.apply(ThemeChoice::System);
  // The answer arrives through the event loop, so the mode is polled for up to 5 s. Scheme values
  // are 1 prefer dark, 2 prefer light and 0 no preference.
  EXPECT_TRUE(QTest::qWaitFor([&] { return theme.mode() == ThemeMode::Dark; }, 5000));
  EXPECT_GE(g_portal->reads, 1);

  send_scheme(2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return theme.mode() == ThemeMode::Light; }, 5000));

  // A forced mode stays when the desktop changes.
  theme.apply(ThemeChoice::Light);
  send_scheme(1);
  // The desktop mode is still tracked while the choice is forced, so switching back to System
  // takes it up at once without a new read.
  EXPECT_TRUE(QTest::qWaitFor([&] { return theme.desktop_mode() == ThemeMode::Dark; }, 5000));
  EXPECT_EQ(theme.mode(), ThemeMode::Light);
  theme.apply(ThemeChoice::System);
  EXPECT_EQ(theme.mode(), ThemeMode::Dark);

  // "No preference" falls back to the palette's lightness.
  send_scheme(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !theme.desktop_mode().has_value(); }, 5000));
}

}  // namespace
}  // namespace tolva::kit

#include "portal_test.moc"

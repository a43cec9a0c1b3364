// One instance per data folder: the program binary started a second time on
// a private session bus, against an instance in this process or a killed one.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <optional>
#include <string>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include "store/database.h"
#include "support/files.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"
#include "ui/shell/instance_lock.h"
#include "ui/shell/instance_service.h"
#include "ui/shell/single_instance.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

// Tests that a second start of the program binary hands off to the instance that already owns a
// data folder instead of running beside it. A global environment starts one private session bus
// and one QApplication for every test, and keeps the bus address in g_address; the tests that need
// the bus skip when it is empty. The fixture launches the binary with XDG_DATA_HOME set to a
// temporary home, and the tests expect its folder to be home/tolva. This process plays the running
// instance by holding InstanceLock, opening the database and registering InstanceService. Outcomes
// are judged by bus names, exit code, stderr and folder_state snapshots.
QString g_address;

class BusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Set before the QApplication below is built, so this process needs no display; the child gets
    // the same setting through its own environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bus_ = new test::PrivateSessionBus();
    bus_->start();
    g_address = bus_->address();
    // QApplication keeps references to argc and argv for its whole life, so they must outlive
    // SetUp.
    static int argc = 1;
    static char name[] = "tolva-single-instance-test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    delete bus_;
  }

 private:
  test::PrivateSessionBus* bus_ = nullptr;
  QApplication* app_ = nullptr;
};

// The comma expression yields a bool, so the environment can be registered while a namespace-scope
// constant is initialised, before any test runs; gtest then owns the environment.
const bool registered = (::testing::AddGlobalTestEnvironment(new BusEnvironment), true);

using test::folder_state;

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { folder = home / "tolva"; }
  // Kills any child still running, so that it cannot keep the lock or the bus name into the next
  // test.
  void TearDown() override {
    for (QProcess* p : {&first, &second}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  void start(QProcess& process, const QString& bus_address) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(home.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Taken as a parameter so that a test can point the child at a socket that does not exist.
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_address);
    process.setProcessEnvironment(env);
    process.start(TOLVA_BINARY, {});
    ASSERT_TRUE(process.waitForStarted(5000));
  }

  // Runs the event loop, so that this process answers on the bus meanwhile.
  bool finishes(QProcess& process) {
    // Returns false if the child still runs after 20 seconds.
    return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
  }

  // The connections on the bus (its unique names).
  static int bus_connections() {
    // Unique names begin with ':' and well-known names do not, so the count grows when a new
    // process connects, whatever names it owns.
    const QStringList names =
        QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
    return static_cast<int>(std::count_if(names.begin(), names.end(),
                                          [](const QString& n) { return n.startsWith(':'); }));
  }

  // Asks the daemon whether the folder's well-known name has an owner, which is how the tests see
  // that an instance is serving the folder.
  bool name_taken() {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered(instance_bus_name(folder))
        .value();
  }

  test::TempDir home;
  fs::path folder;
  QProcess first, second;
};

// The symlink must give the same name as its target, so the name follows the folder a path
// resolves to.
TEST(InstanceBusName, IsAValidNameOfTheApplicationPerFolder) {
  const test::TempDir base;
  fs::create_directories(base / "a");
  fs::create_directories(base / "b");
  fs::create_symlink(base / "a", base / "link");
  const QString a = instance_bus_name(base / "a");
  EXPECT_TRUE(QRegularExpression("^tolva\\.data_[0-9a-f]{16}$").match(a).hasMatch())
      << a.toStdString();
  EXPECT_NE(a, instance_bus_name(base / "b"));
  EXPECT_EQ(a, instance_bus_name(base / "link"));
}

TEST_F(SingleInstance, ASecondStartRaisesTheRunningWindowAndWritesNothing) {
  if (g_address.isEmpty()) GTEST_SKIP() << "no dbus-daemon here";
  // The running instance is this process, with its database open.
  InstanceLock lock = InstanceLock::acquire(folder);
  ASSERT_EQ(lock.state(), InstanceLock::State::Held);
  auto db = open_database(folder / "tolva.db");
  ASSERT_TRUE(db.ok());
  db->exec("INSERT INTO project (name) VALUES ('Work')");
  QWidget window, other;
  window.show();
  other.show();
  // Another window is made active first, so that window becoming active later can only come from
  // the second start's request.
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 5000));
  InstanceService service(folder, [&] { return &window; });
  ASSERT_TRUE(service.registered());
  const auto before = folder_state(folder);

  start(second, g_address);
  ASSERT_TRUE(finishes(second));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardError().toStdString(), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
  // An unchanged snapshot shows that the second start wrote nothing, although the project row
  // makes the database non-empty.
  EXPECT_EQ(folder_state(folder), before);
}

TEST(InstanceWaits, ASecondStartWaitsFiveSecondsForTheNameAndForTheAnswer) {
  const InstanceWaits waits;
  EXPECT_EQ(waits.for_name, std::chrono::seconds(5));
  EXPECT_EQ(waits.pause, std::chrono::milliseconds(100));
  EXPECT_EQ(waits.for_answer, std::chrono::seconds(5));
}

TEST_F(SingleInstance, WithoutASessionBusTheLockStillDecides) {
  // Another instance holds the lock (a lock of its own in this process).
  InstanceLock lock = InstanceLock::acquire(folder);
  ASSERT_EQ(lock.state(), InstanceLock::State::Held);
  ASSERT_TRUE(open_database(folder / "tolva.db").ok());
  const auto before = folder_state(folder);
  // No socket exists at this path in the temporary home, so the connection must fail.
  const QString address = "unix:path=" + QString::fromStdString((home / "no-bus").string());
  QDBusConnection no_bus = QDBusConnection::connectToBus(address, "no-bus");
  ASSERT_FALSE(no_bus.isConnected());

  // The wait as the program has it, shorter.
  InstanceWaits waits;
  // A shorter for_name keeps the test quick; the measured wait must still reach it.
  waits.for_name = std::chrono::milliseconds(300);
  waits.pause = std::chrono::milliseconds(20);
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  std::optional<InstanceLock> taken = activate_running_instance(no_bus, folder, waits);
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Drops the named connection so that "no-bus" is not left registered in Qt for later tests.
  QDBusConnection::disconnectFromBus("no-bus");
  EXPECT_FALSE(taken.has_value());
  EXPECT_GE(waited, waits.for_name) << "it gives the instance its time";
  // rfind with position 0 only matches at the start, so this is a starts-with check; the newline
  // count then requires exactly one line.
  EXPECT_EQ(err.rfind("tolva is already running; ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(folder_state(folder), before);
}

// The same through the program itself, with the wait it really has.
TEST_F(SingleInstance, WithoutASessionBusTheProgramEndsQuietlyAndLeavesTheDataAlone) {
  InstanceLock lock = InstanceLock::acquire(folder);
  ASSERT_EQ(lock.state(), InstanceLock::State::Held);
  ASSERT_TRUE(open_database(folder / "tolva.db").ok());
  const auto before = folder_state(folder);

  // The child waits its real default of 5 seconds for the name, well inside the 20 seconds that
  // finishes allows.
  start(second, "unix:path=" + QString::fromStdString((home / "no-bus").string()));
  ASSERT_TRUE(finishes(second));
  EXPECT_EQ(second.exitCode(), 0);
  const std::string err = second.readAllStandardError().toStdString();
  EXPECT_EQ(err.rfind("tolva is already running; ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(folder_state(folder), before);
}

TEST_F(SingleInstance, ALockLeftByAKilledInstanceDoesNotBlockTheNextStart) {
  if (g_address.isEmpty()) GTEST_SKIP() << "no dbus-daemon here";
  start(first, g_address);
  ASSERT_TRUE(QTest::qWaitFor([&] { return name_taken(); }, 15000))
      << first.readAllStandardError().toStdString();
  // Killed, so the child cannot remove its lock file; the next assertion relies on the file being
  // left behind.
  first.kill();
  ASSERT_TRUE(first.waitForFinished(5000));
  ASSERT_TRUE(fs::exists(folder / "tolva.lock"));

  {
    // Acquired and released within the block, which shows that the left-over file does not count
    // as held.
    InstanceLock lock = InstanceLock::acquire(folder);
    EXPECT_EQ(lock.state(), InstanceLock::State::Held);
  }
  // The next start is the instance: it takes the name and keeps running.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !name_taken(); }, 5000));
  start(second, g_address);
  EXPECT_TRUE(QTest::qWaitFor([&] { return name_taken(); }, 15000))
      << second.readAllStandardError().toStdString();
  EXPECT_EQ(second.state(), QProcess::Running);
  {
    InstanceLock lock = InstanceLock::acquire(folder);
    // Now the live child holds the lock, so this process is refused.
    EXPECT_EQ(lock.state(), InstanceLock::State::Elsewhere);
  }
}

TEST_F(SingleInstance, AStartWhileTheInstanceQuitsTakesOver) {
  if (g_address.isEmpty()) GTEST_SKIP() << "no dbus-daemon here";
  // As after an update: the old instance has given up its name and closes its
  // database a moment after the new image starts.
  std::optional<InstanceLock> lock;
  // Held here without a service, so the lock is taken but nobody owns the bus name.
  lock.emplace(InstanceLock::acquire(folder));
  ASSERT_EQ(lock->state(), InstanceLock::State::Held);
  const int connections = bus_connections();
  start(second, g_address);
  // On the bus it has found the lock taken and waits for the instance.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bus_connections() > connections; }, 15000))
      << second.readAllStandardError().toStdString();
  EXPECT_EQ(second.state(), QProcess::Running);
  // Releasing the lock lets the waiting child take over; it must then register the name and keep
  // running.
  lock.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return name_taken(); }, 15000))
      << second.readAllStandardError().toStdString();
  EXPECT_EQ(second.state(), QProcess::Running);
}

}  // namespace
}  // namespace tolva

#pragma once
// Stand-ins for the desktop's file prompt (the portal's FileChooser), its
// file manager (org.freedesktop.FileManager1) and its notification service
// (org.freedesktop.Notifications) on a private session bus, so that no test
// ever reaches the real desktop.
//
// Including this header in a test program registers an environment that
// starts its own dbus-daemon before the one Qt environment makes the
// application; without a daemon the program has no session bus at all. Once
// the application exists, DesktopStandIns::instance() puts the two services
// on that bus.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QVariantMap>

#include "support/session_bus.h"

namespace tolva::test {

class DesktopBusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    bus().start();
    // Without a bus of our own the tests must not reach the desktop's.
    if (bus().address().isEmpty()) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void TearDown() override { bus().stop(); }
  static PrivateSessionBus& bus() {
    static PrivateSessionBus* bus = new PrivateSessionBus;
    return *bus;
  }
};

// Registered before main() adds the Qt environment, so it is set up first.
inline const bool desktop_bus_registered =
    (::testing::AddGlobalTestEnvironment(new DesktopBusEnvironment), true);

// The two services on one connection of their own.
class DesktopStandIns {
 public:
  // How the file prompt answers OpenFile.
  enum class Answer {
    Hold,         // reply with the request's handle; respond() answers later
    Choose,       // answer at once with `chosen`
    Cancel,       // answer at once with "cancelled"
    Unavailable,  // no FileChooser: the call fails
  };

  struct Prompt {
    QString parent_window;
    QString title;
    QVariantMap options;
    QString request_path;
  };

  // A Notify call of the notification service.
  struct Notification {
    QString app_name;
    QString icon;
    QString summary;
    QString body;
    QVariantMap hints;
  };

  Answer answer = Answer::Hold;
  QStringList chosen;  // file:// URIs
  std::vector<Prompt> prompts;
  std::vector<QStringList> shown_items;  // the URIs of every ShowItems call
  std::vector<QString> startup_ids;
  std::vector<Notification> notifications;
  bool notifications_answer = true;  // false: Notify is taken but never answered

  bool available() const { return connection_.isConnected(); }

  // Takes the file manager's name off the bus, so a call to it fails as on
  // a desktop without one (ServiceUnknown), or puts it back.
  void set_file_manager(bool present) {
    if (!available()) return;
    if (present)
      connection_.registerService(kFileManagerName);
    else
      connection_.unregisterService(kFileManagerName);
  }

  // Takes the notification service's name off the bus (a call to it fails
  // with ServiceUnknown at once), or puts it back.
  void set_notifications(bool present) {
    if (!available()) return;
    if (present)
      connection_.registerService(kNotificationsName);
    else
      connection_.unregisterService(kNotificationsName);
  }

  // Answers the latest held prompt: 0 chosen, 1 cancelled, 2 failed.
  void respond(uint code, const QStringList& uris = {}) {
    if (prompts.empty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(prompts.back().request_path,
                                                     "org.freedesktop.portal.Request", "Response");
    QVariantMap results;
    if (!uris.isEmpty()) results.insert("uris", uris);
    signal << code << results;
    connection_.send(signal);
  }

  // Runs the event loop until the application has taken in all that the
  // stand-ins sent so far: the bus keeps one sender's messages to a receiver
  // in order, so the answer to a ping of theirs comes after all of it.
  bool settle() {
    if (!available()) return false;
    const QDBusPendingCall ping =
        QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            connection_.baseService(), "/", "org.freedesktop.DBus.Peer", "Ping"));
    const bool answered = QTest::qWaitFor([&] { return ping.isFinished(); }, 5000);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return answered && !ping.isError();
  }

  void reset() {
    answer = Answer::Hold;
    chosen.clear();
    prompts.clear();
    shown_items.clear();
    startup_ids.clear();
    notifications.clear();
    notifications_answer = true;
    set_file_manager(true);
    set_notifications(true);
  }

  // Lives until the program ends: the bus connection must not close after
  // the application is gone.
  static DesktopStandIns& instance() {
    static DesktopStandIns* stand_ins = new DesktopStandIns;
    return *stand_ins;
  }

 private:
  class Portal : public QDBusVirtualObject {
   public:
    explicit Portal(DesktopStandIns* owner) : owner_(owner) {}
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
      if (m.interface() != "org.freedesktop.portal.FileChooser" || m.member() != "OpenFile" ||
          owner_->answer == Answer::Unavailable) {
        c.send(m.createErrorReply(QDBusError::UnknownMethod, "no file chooser here"));
        return true;
      }
      const QList<QVariant> args = m.arguments();
      Prompt prompt;
      prompt.parent_window = args.value(0).toString();
      prompt.title = args.value(1).toString();
      prompt.options = qdbus_cast<QVariantMap>(args.value(2));
      QString sender = m.service();
      sender.remove(0, 1).replace('.', '_');
      prompt.request_path = "/org/freedesktop/portal/desktop/request/" + sender + "/" +
                            prompt.options.value("handle_token").toString();
      owner_->prompts.push_back(prompt);
      c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(prompt.request_path))));
      if (owner_->answer == Answer::Choose) owner_->respond(0, owner_->chosen);
      if (owner_->answer == Answer::Cancel) owner_->respond(1);
      return true;
    }
    QString introspect(const QString&) const override { return {}; }

   private:
    DesktopStandIns* owner_;
  };

  class FileManager : public QDBusVirtualObject {
   public:
    explicit FileManager(DesktopStandIns* owner) : owner_(owner) {}
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
      if (m.member() == "ShowItems") {
        owner_->shown_items.push_back(m.arguments().value(0).toStringList());
        owner_->startup_ids.push_back(m.arguments().value(1).toString());
      }
      c.send(m.createReply());
      return true;
    }
    QString introspect(const QString&) const override { return {}; }

   private:
    DesktopStandIns* owner_;
  };

  class Notifications : public QDBusVirtualObject {
   public:
    explicit Notifications(DesktopStandIns* owner) : owner_(owner) {}
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
      if (m.member() != "Notify") {
        c.send(m.createErrorReply(QDBusError::UnknownMethod, "only Notify here"));
        return true;
      }
      const QList<QVariant> args = m.arguments();
      owner_->notifications.push_back({args.value(0).toString(), args.value(2).toString(),
                                       args.value(3).toString(), args.value(4).toString(),
                                       qdbus_cast<QVariantMap>(args.value(6))});
      if (owner_->notifications_answer)
        c.send(m.createReply(QVariant::fromValue(uint(owner_->notifications.size()))));
      return true;
    }
    QString introspect(const QString&) const override { return {}; }

   private:
    DesktopStandIns* owner_;
  };

  DesktopStandIns()
      : connection_(
            QDBusConnection::connectToBus(DesktopBusEnvironment::bus().address(), "stand-ins")),
        portal_(this),
        file_manager_(this),
        notifications_(this) {
    if (DesktopBusEnvironment::bus().address().isEmpty() || !connection_.isConnected()) return;
    connection_.registerVirtualObject("/org/freedesktop/portal/desktop", &portal_);
    connection_.registerService("org.freedesktop.portal.Desktop");
    connection_.registerVirtualObject("/org/freedesktop/FileManager1", &file_manager_);
    connection_.registerService(kFileManagerName);
    connection_.registerVirtualObject("/org/freedesktop/Notifications", &notifications_);
    connection_.registerService(kNotificationsName);
  }

  static constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
  static constexpr const char* kNotificationsName = "org.freedesktop.Notifications";

  QDBusConnection connection_;
  Portal portal_;
  FileManager file_manager_;
  Notifications notifications_;
};

// While it lives, folders open "as a URL" here instead of reaching the
// platform (which, under the offscreen platform of the tests, opens nothing).
class FolderOpener : public QObject {
  Q_OBJECT
 public:
  FolderOpener() { QDesktopServices::setUrlHandler("file", this, "open"); }
  ~FolderOpener() override { QDesktopServices::unsetUrlHandler("file"); }
  std::vector<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace tolva::test

#pragma once
// One running instance per data folder. An advisory lock on a file in the
// folder decides which process is the one; that process answers on the
// session bus, so that a second start can bring its window to the front
// instead of opening the same database a second time.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace tolva {

// The session-bus name of the instance for `folder`: the application id and
// the first 16 hex digits of the SHA-256 of the folder's canonical path, as
// "tolva.data_0123456789abcdef" (a bus name needs two elements, and none may
// begin with a digit).
QString instance_bus_name(const std::filesystem::path& folder);

// The lock on "tolva.lock" in the data folder, held while the object lives.
// The kernel drops it when the process ends, so a crash leaves no stale lock.
class InstanceLock {
 public:
  enum class State {
    Held,         // this process is the one instance
    Elsewhere,    // another running process holds it
    Unavailable,  // the folder or its file system allows no lock: run without
  };

  // Creates the folder when missing and tries the lock without waiting.
  static InstanceLock acquire(const std::filesystem::path& folder);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&&) = delete;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  State state() const { return state_; }
  // Lets the next start take over; safe to call more than once.
  void release();

 private:
  InstanceLock(State state, int fd) : state_(state), fd_(fd) {}
  State state_;
  int fd_;
};

// How long a second start waits for the instance that holds the lock to take
// its name on the bus (it may still be opening its database), looking again
// after each pause, and then for its answer. Tests give shorter ones.
struct InstanceWaits {
  std::chrono::milliseconds for_name{5000};
  std::chrono::milliseconds pause{100};
  std::chrono::milliseconds for_answer{5000};
};

// The second start: asks the instance that holds the folder's lock to bring
// its window to the front, waiting for one that is still starting. Writes
// nothing; a window that cannot be reached is reported in one line on
// standard error, and the caller ends with status 0. When the other instance
// ends meanwhile (it is restarting after an update), returns the lock
// instead: this process is then the instance. Makes the application object
// it needs for the session bus.
std::optional<InstanceLock> activate_running_instance(const std::filesystem::path& folder,
                                                      const InstanceWaits& waits = {});
// The same on `bus`, in an application that exists.
std::optional<InstanceLock> activate_running_instance(QDBusConnection bus,
                                                      const std::filesystem::path& folder,
                                                      const InstanceWaits& waits);

// What the instance holding the lock serves under its bus name, from creation
// until the application is about to quit.
class InstanceService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
 public:
  InstanceService(const std::filesystem::path& folder, std::function<QWidget*()> window,
                  QObject* parent = nullptr);
  ~InstanceService() override;
  bool registered() const { return registered_; }

 public slots:
  // Brings the window (or the dialog open over it) to the front. An
  // "activation-token" in `platform_data` is handed to the Wayland platform.
  void Activate(const QVariantMap& platform_data);

 private:
  void unregister();

  QString name_;
  QString path_;
  std::function<QWidget*()> window_;
  bool registered_ = false;
};

}  // namespace tolva

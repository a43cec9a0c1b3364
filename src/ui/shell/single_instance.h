#pragma once
// One running instance per data folder. An advisory lock on a file in the
// folder decides which process is the one (InstanceLock); that process
// answers on the session bus (InstanceService), so that a second start can
// bring its window to the front instead of opening the same database a
// second time. This is the second start's side.
#include <chrono>
#include <filesystem>
#include <optional>

#include <QDBusConnection>

#include "ui/shell/instance_lock.h"

namespace tolva {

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

}  // namespace tolva

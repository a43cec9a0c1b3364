#pragma once
// The lock on "tolva.lock" in the data folder that makes one process the
// folder's one running instance, held while the object lives. The kernel
// drops it when the process ends, so a crash leaves no stale lock.
#include <filesystem>

namespace tolva {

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

}  // namespace tolva

/*
 * Decides whether this process is the data folder's one instance with a non-blocking exclusive
 * flock on a lock file. Only a held lock keeps its descriptor, which release() or the destructor
 * closes.
 */
#include "ui/shell/instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "store/database.h"

namespace tolva {

InstanceLock InstanceLock::acquire(const std::filesystem::path& folder) {
  (void)create_private_folders(folder);  // opening the database reports a failure
  const std::string file = (folder / "tolva.lock").native();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  // A lock file that exists but cannot be written can still be locked through a read-only
  // descriptor.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return InstanceLock(State::Unavailable, -1);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock(State::Held, fd);
  const int error = errno;
  ::close(fd);
  // Only EWOULDBLOCK means another process holds the lock. Any other error is reported, and the
  // run goes on unlocked.
  if (error == EWOULDBLOCK) return InstanceLock(State::Elsewhere, -1);
  const std::string line = "tolva: the data folder cannot be locked (" +
                           std::string(std::strerror(error)) +
                           "); a second start would not be noticed\n";
  std::fputs(line.c_str(), stderr);
  return InstanceLock(State::Unavailable, -1);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)) {}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tolva

#include "ui/shell/platform_start.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include <QMessageLogContext>
#include <QString>

#include "util/text.h"

namespace tolva {

namespace {

// What a PlatformStart holds while it waits; the message handler is a plain
// function, so it lives here.
struct Held {
  std::mutex mutex;
  bool active = false;
  bool failing = false;
  QtMessageHandler previous = nullptr;
  std::function<void(const std::string&)> failed;
  std::vector<PlatformMessage> messages;
  int saved_stderr = -1;  // the real standard error while it is held back
  int capture = -1;       // what was written to it meanwhile
};

Held held;

void write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Standard error goes to a file in memory; without one it stays as it is.
void hold_stderr() {
  held.capture = ::memfd_create("tolva-start", MFD_CLOEXEC);
  if (held.capture < 0) return;
  held.saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (held.saved_stderr < 0 || ::dup2(held.capture, STDERR_FILENO) < 0) {
    if (held.saved_stderr >= 0) ::close(held.saved_stderr);
    ::close(held.capture);
    held.saved_stderr = held.capture = -1;
  }
}

// Puts standard error back, with what was held back written to it or not.
void release_stderr(bool write_held) {
  if (held.saved_stderr < 0) return;
  ::dup2(held.saved_stderr, STDERR_FILENO);
  ::close(held.saved_stderr);
  if (write_held && ::lseek(held.capture, 0, SEEK_SET) == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(held.capture, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) write_all(STDERR_FILENO, buffer, static_cast<size_t>(n));
  }
  ::close(held.capture);
  held.saved_stderr = held.capture = -1;
}

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  std::unique_lock lock(held.mutex);
  // Once the start has failed, nothing but its one line is written.
  if (held.failing) {
    if (type == QtFatalMsg) ::_exit(1);
    return;
  }
  if (type != QtFatalMsg) {
    held.messages.push_back({type, message.toStdString()});
    // Written as ever, into what is held back.
    if (held.previous) held.previous(type, context, message);
    return;
  }
  held.failing = true;
  release_stderr(false);
  const std::string reason = platform_failure_reason(held.messages, message.toStdString());
  std::function<void(const std::string&)> failed = std::move(held.failed);
  lock.unlock();
  if (failed) failed(reason);
  ::_exit(1);
}

std::string first_line(std::string_view text) {
  return trim_whitespace(text.substr(0, text.find('\n')));
}

}  // namespace

std::string platform_failure_reason(const std::vector<PlatformMessage>& before,
                                    std::string_view fatal) {
  std::vector<std::string> lines;
  for (const PlatformMessage& m : before) {
    if (m.type != QtWarningMsg && m.type != QtCriticalMsg) continue;
    std::string line = first_line(m.text);
    if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end())
      lines.push_back(std::move(line));
  }
  if (lines.empty()) return first_line(fatal);
  std::string reason;
  for (const std::string& line : lines) {
    if (!reason.empty()) reason += "; ";
    reason += line;
  }
  return reason;
}

PlatformStart::PlatformStart(std::function<void(const std::string& reason)> failed) {
  std::lock_guard lock(held.mutex);
  held.active = true;
  held.failing = false;
  held.failed = std::move(failed);
  held.messages.clear();
  hold_stderr();
  held.previous = qInstallMessageHandler(on_message);
}

PlatformStart::~PlatformStart() { started(); }

void PlatformStart::started() {
  std::lock_guard lock(held.mutex);
  if (!held.active) return;
  held.active = false;
  qInstallMessageHandler(held.previous);
  release_stderr(true);
  held.failed = nullptr;
  held.messages.clear();
}

}  // namespace tolva

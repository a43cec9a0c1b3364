#include "ui/shell/orderly_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

namespace tolva {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read by the event loop.
int pipe_ends[2] = {-1, -1};
OrderlyEnd* active = nullptr;

extern "C" void on_quit_signal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request to quit.
  [[maybe_unused]] ssize_t n = ::write(pipe_ends[1], &byte, 1);
  errno = saved;
}

// exit() from within the event loop skips everything after it in main().
extern "C" void on_process_exit() {
  if (active) active->end_at_exit();
}

}  // namespace

OrderlyEnd::OrderlyEnd(std::function<void()> finish, std::function<void()> at_exit, QObject* parent)
    : QObject(parent), finish_(std::move(finish)), at_exit_(std::move(at_exit)) {
  active = this;
  static const bool registered = std::atexit(on_process_exit) == 0;
  (void)registered;
  if (pipe_ends[0] < 0 && ::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &OrderlyEnd::on_signal);
  struct sigaction action = {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals) sigaction(number, &action, nullptr);
}

OrderlyEnd::~OrderlyEnd() {
  finish();
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int number : kSignals) sigaction(number, &action, nullptr);
  if (active == this) active = nullptr;
}

void OrderlyEnd::finish() {
  // Taken first: a second way to the end finds nothing left to do.
  at_exit_ = nullptr;
  if (std::function<void()> finish = std::exchange(finish_, nullptr)) finish();
}

void OrderlyEnd::end_at_exit() {
  // Elsewhere the widgets cannot be touched.
  if (QThread::currentThread() != thread()) return;
  finish_ = nullptr;
  if (std::function<void()> at_exit = std::exchange(at_exit_, nullptr)) at_exit();
}

void OrderlyEnd::on_signal() {
  char bytes[16];
  while (::read(pipe_ends[0], bytes, sizeof bytes) > 0) {
  }
  QCoreApplication::quit();
}

}  // namespace tolva

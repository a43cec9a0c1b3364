#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: fixed answers by path, one
// thread per connection, the requests it saw kept for inspection. Its threads
// wait on their sockets and on one wake-up pipe, so it ends without delay.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolva::test {

struct Answer {
  int status;
  std::string reason;
  std::string body;
  // Stall: send the status line and headers with half of the body (when
  // `partial`) or nothing at all, then go quiet until the test ends.
  bool stall;
  bool partial;
  std::string extra_headers;  // whole lines, each ending in "\r\n"
  // Send the body one byte at a time with this pause between bytes.
  std::chrono::milliseconds trickle{0};
  // No Content-Length: the body ends when the connection closes.
  bool no_length = false;
  // A Content-Length other than the body's own.
  std::optional<std::uint64_t> announced_length;

  Answer(int status = 200, std::string reason = "OK", std::string body = "", bool stall = false,
         bool partial = false, std::string extra_headers = "")
      : status(status),
        reason(std::move(reason)),
        body(std::move(body)),
        stall(stall),
        partial(partial),
        extra_headers(std::move(extra_headers)) {}
};

struct SeenRequest {
  std::string path;
  std::string head;  // request line and headers
};

class LocalServer {
 public:
  LocalServer() {
    if (pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listen_fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~LocalServer() {
    stop_ = true;
    // Never read: it keeps every waiting thread awake until all have ended.
    if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
    acceptor_.join();
    for (auto& t : connections_) t.join();
    close(listen_fd_);
    for (int fd : wake_)
      if (fd >= 0) close(fd);
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void set(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::vector<SeenRequest> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // Connections the client has closed (each after its answer or stall).
  std::size_t hung_up() const { return hung_up_; }

 private:
  // Waits until `fd` can be read (or has hung up); false once the server ends.
  bool readable(int fd) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // Without the wake-up pipe, the end is seen by looking again now and then.
    const int timeout = wake_[0] < 0 ? 50 : -1;
    int n;
    do n = poll(p, 2, timeout);
    while (((n < 0 && errno == EINTR) || n == 0) && !stop_);
    if (n <= 0 || stop_) return false;
    return (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
  // Waits `time`; false when the server ends meanwhile.
  bool pause(std::chrono::milliseconds time) {
    pollfd p{wake_[0], POLLIN, 0};
    return poll(&p, 1, static_cast<int>(time.count())) <= 0 && !stop_;
  }

  void accept_loop() {
    while (!stop_) {
      if (!readable(listen_fd_)) continue;
      int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  // Waits until the test ends or the client hangs up.
  void go_quiet(int fd) {
    while (readable(fd)) {
      char c;
      if (recv(fd, &c, 1, 0) <= 0) {
        ++hung_up_;
        return;
      }
    }
  }

  void send_all(int fd, const std::string& data) {
    std::size_t off = 0;
    while (off < data.size()) {
      ssize_t n = send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;
      off += static_cast<std::size_t>(n);
    }
  }

  void serve(int fd) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
      if (!readable(fd)) continue;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    std::string path;
    if (auto sp = head.find(' '); sp != std::string::npos)
      path = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
    Answer answer{404, "Not Found", "", false, false};
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({path, head.substr(0, head.find("\r\n\r\n"))});
      if (auto it = answers_.find(path); it != answers_.end()) answer = it->second;
    }
    if (answer.stall && !answer.partial) {
      go_quiet(fd);
      close(fd);
      return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
    if (answer.status != 204 && !answer.no_length)
      out += "Content-Length: " +
             std::to_string(answer.announced_length.value_or(answer.body.size())) + "\r\n";
    out += answer.extra_headers + "Connection: close\r\n\r\n";
    if (answer.trickle.count() > 0) {
      send_all(fd, out);
      for (char c : answer.body) {
        if (stop_ || send(fd, &c, 1, MSG_NOSIGNAL) != 1 || !pause(answer.trickle)) break;
      }
      shutdown(fd, SHUT_WR);
      go_quiet(fd);
    } else if (answer.stall) {
      send_all(fd, out + answer.body.substr(0, answer.body.size() / 2));
      go_quiet(fd);
    } else {
      send_all(fd, out + (answer.status == 204 ? std::string() : answer.body));
      shutdown(fd, SHUT_WR);
      go_quiet(fd);
    }
    close(fd);
  }

  int wake_[2] = {-1, -1};
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> hung_up_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<SeenRequest> seen_;
};

}  // namespace tolva::test

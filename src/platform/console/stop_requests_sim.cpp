/*
 * Turns SIGINT and SIGTERM into calls of a function on an ordinary thread, by way of a pipe. The
 * signal handler writes one byte, and the watch's thread blocks reading the pipe and calls the
 * function for each byte that is not the end marker. The handler finds the pipe through one global
 * descriptor, which also marks that a watch lives. start() claims that global, installs the
 * handlers and then starts the thread; the destructor puts the handlers back before it ends the
 * thread.
 */
#include "platform/console/stop_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "core/os/files/unique_fd.h"
#include "core/os/thread/named_thread.h"

namespace tw::platform {
namespace {

using files::UniqueFd;

constexpr std::array kStopSignals = {SIGINT, SIGTERM};
constexpr char kEndWatch = 0;  // never a signal number

// The write end of the live watch's pipe: all the handler may touch.
std::atomic<int> g_request_fd{-1};

void on_stop_signal(int signal_number) {
  // errno is put back on return because the handler may interrupt code that is about to read it.
  const int saved = errno;
  const char byte = static_cast<char>(signal_number);
  if (const int fd = g_request_fd.load(); fd >= 0) (void)!::write(fd, &byte, 1);
  errno = saved;
}

class Watch final : public StopRequestWatch {
 public:
  Watch(UniqueFd read_end, UniqueFd write_end, std::function<void()> on_request)
      : read_end_(std::move(read_end)),
        write_end_(std::move(write_end)),
        on_request_(std::move(on_request)) {}

  ~Watch() override {
    restore();
    // A watch that start() refused never claimed the global, so it must leave the other watch's
    // descriptor alone.
    if (claimed_) g_request_fd.store(-1);
    if (thread_.joinable()) {
      (void)!::write(write_end_.get(), &kEndWatch, 1);
      thread_.join();
    }
  }

  Result<void> start() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    int none = -1;
    // Published before the handlers go in, so a signal that arrives before the thread runs waits
    // in the pipe.
    if (!g_request_fd.compare_exchange_strong(none, write_end_.get())) {
      return fail(ErrorCode::kInvalidArgument, "stop requests are watched already");
    }
    claimed_ = true;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
      if (sigaction(kStopSignals[i], &action, &previous_[i]) != 0) {
        const int err = errno;
        // If SIGTERM is refused, i is 1 and restore() puts back SIGINT alone.
        installed_ = i;
        return fail(ErrorCode::kIo, std::string("sigaction: ") + std::strerror(err));
      }
    }
    installed_ = kStopSignals.size();
    auto thread = spawn_named_thread("tracewhirl-stop-requests", [this] { run(); });
    if (!thread) return std::unexpected(std::move(thread.error()));
    thread_ = std::move(*thread);
    return {};
  }

 private:
  void run() {
    for (;;) {
      char byte = kEndWatch;
      const ssize_t n = ::read(read_end_.get(), &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || byte == kEndWatch) return;
      // Both signals are treated alike; the byte only has to differ from kEndWatch.
      on_request_();
    }
  }

  void restore() {
    for (std::size_t i = 0; i < installed_; ++i) {
      (void)sigaction(kStopSignals[i], &previous_[i], nullptr);
    }
    installed_ = 0;
  }

  UniqueFd read_end_;
  UniqueFd write_end_;
  std::function<void()> on_request_;
  std::array<struct sigaction, kStopSignals.size()> previous_{};
  std::size_t installed_ = 0;
  bool claimed_ = false;
  std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<StopRequestWatch>> watch_stop_requests(std::function<void()> on_request) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    return fail(ErrorCode::kIo, std::string("pipe: ") + std::strerror(errno));
  }
  UniqueFd read_end(fds[0]);
  UniqueFd write_end(fds[1]);
  // The handler must never block on a full pipe.
  if (::fcntl(write_end.get(), F_SETFL, O_NONBLOCK) != 0) {
    return fail(ErrorCode::kIo, std::string("fcntl: ") + std::strerror(errno));
  }
  auto watch =
      std::make_unique<Watch>(std::move(read_end), std::move(write_end), std::move(on_request));
  // On failure the watch's destructor undoes whatever start() had finished.
  if (auto started = watch->start(); !started) return std::unexpected(std::move(started.error()));
  return watch;
}

}  // namespace tw::platform

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "platform/child/child.h"

extern char** environ;

namespace tw::platform {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(5);
constexpr auto kEndGrace = std::chrono::milliseconds(5000);

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class SpawnActions {
 public:
  SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

ChildExit exit_of(int status) {
  if (WIFEXITED(status)) return {WEXITSTATUS(status)};
  if (WIFSIGNALED(status)) return {128 + WTERMSIG(status)};
  return {-1};
}

std::vector<std::string> environment_with(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [k, v] : overrides) replaced = replaced || k == name;
    if (!replaced) out.emplace_back(entry);
  }
  for (const auto& [k, v] : overrides) out.push_back(k + "=" + v);
  return out;
}

class PosixChild final : public Child {
 public:
  PosixChild(pid_t pid, int output) : pid_(pid), output_(output) {}
  ~PosixChild() override {
    end();
    if (wait_exit(kEndGrace)) return;
    // One that ignores the request is not left behind.
    {
      std::lock_guard lock(mutex_);
      if (!exit_) ::kill(pid_, SIGKILL);
    }
    (void)wait_exit(std::chrono::milliseconds::max());
  }

  std::uint32_t pid() const override { return static_cast<std::uint32_t>(pid_); }

  std::optional<ChildExit> wait_exit(std::chrono::milliseconds limit) override {
    const auto until = limit == std::chrono::milliseconds::max()
                           ? std::chrono::steady_clock::time_point::max()
                           : std::chrono::steady_clock::now() + limit;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (exit_) return exit_;
        int status = 0;
        const pid_t got = ::waitpid(pid_, &status, WNOHANG);
        if (got == pid_) {
          exit_ = exit_of(status);
          return exit_;
        }
        // Reaped elsewhere (a SIGCHLD set to ignore): it has ended all the same.
        if (got < 0 && errno == ECHILD) {
          exit_ = ChildExit{-1};
          return exit_;
        }
      }
      if (std::chrono::steady_clock::now() >= until) return std::nullopt;
      std::this_thread::sleep_for(kPollStep);
    }
  }

  void end() override {
    // Under the lock that reaps it: an unreaped id is still this child's.
    std::lock_guard lock(mutex_);
    if (!exit_) ::kill(pid_, SIGTERM);
  }

  std::string read_output() override {
    std::lock_guard lock(output_mutex_);
    std::string out;
    if (output_.get() < 0) return out;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(output_.get(), buffer, sizeof buffer);
      if (n > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    output_.reset();
    return out;
  }

 private:
  const pid_t pid_;
  std::mutex mutex_;
  std::optional<ChildExit> exit_;
  std::mutex output_mutex_;
  Descriptor output_;
};

}  // namespace

Result<std::unique_ptr<Child>> spawn_child(const ChildStart& start) {
  if (start.argv.empty() || start.argv.front().empty()) {
    return fail(ErrorCode::kInvalidArgument, "a child needs a program to run");
  }
  SpawnActions actions;
  if (!actions.ok()) return fail(ErrorCode::kIo, "cannot prepare the child's start");
  int ends[2] = {-1, -1};
  if (start.capture_output && ::pipe2(ends, O_CLOEXEC) != 0) {
    return fail(ErrorCode::kIo, fmt::format("cannot make a pipe: {}", std::strerror(errno)));
  }
  Descriptor read_end(ends[0]);
  Descriptor write_end(ends[1]);
  if (start.capture_output) ::posix_spawn_file_actions_adddup2(actions.get(), write_end.get(), 1);
  // Our sockets and files stay ours (the server's listening socket would
  // otherwise outlive us in a browser).
  ::posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);

  std::vector<std::string> args = start.argv;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environment_with(start.env);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int failed =
      ::posix_spawnp(&pid, argv.front(), actions.get(), nullptr, argv.data(), envp.data());
  if (failed != 0) {
    return fail(failed == ENOENT || failed == ENOTDIR ? ErrorCode::kNotFound : ErrorCode::kIo,
                fmt::format("cannot start {}: {}", start.argv.front(), std::strerror(failed)));
  }
  return std::make_unique<PosixChild>(pid, read_end.release());
}

}  // namespace tw::platform

// A second process for tests of what crosses process boundaries (the
// message bridge, the settings program's requests).
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include <fmt/format.h>

namespace tw::testing {

// A second process, forked before the test makes any thread: it waits for
// go(), runs `body` and hands back the text it returns.
class Child {
 public:
  explicit Child(std::function<std::string()> body) {
    int go[2];
    int report[2];
    if (::pipe(go) != 0 || ::pipe(report) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go[1]);
      ::close(report[0]);
      char byte = 0;
      std::string out = ::read(go[0], &byte, 1) == 1 ? body() : "no go";
      (void)!::write(report[1], out.data(), out.size());
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(report[1]);
    go_ = go[1];
    report_ = report[0];
  }
  ~Child() {
    if (go_ >= 0) ::close(go_);
    if (report_ >= 0) ::close(report_);
    if (pid_ > 0 && !reaped_) ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  void go() {
    const char byte = 1;
    (void)!::write(go_, &byte, 1);
  }
  // Blocks until the child has finished; says how it ended when it did
  // not end well.
  std::string report() {
    std::string out;
    char buf[256];
    for (;;) {
      const ssize_t n = ::read(report_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    if (pid_ > 0 && !reaped_ && ::waitpid(pid_, &status, 0) == pid_) {
      reaped_ = true;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out += fmt::format(" [child ended with status {:#x}]", status);
      }
    }
    return out;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int go_ = -1;
  int report_ = -1;
};

}  // namespace tw::testing

// LogCapture: what the process log prints while a test runs. Tests do not
// start the log, so its lines go to standard output; from construction until
// take() (or the end of its scope) standard output goes to a file in a
// private temporary folder instead (not tmpfile(): on Windows that is the
// drive's root). Captures nest: each puts back what it replaced.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::testing {

class LogCapture {
 public:
  LogCapture() {
    std::fflush(stdout);
    file_ = open_stdio_file(dir_ / "stdout", "w+b");
    if (file_ == nullptr) throw error("open");
    saved_ = ::dup(STDOUT_FILENO);
    if (saved_ >= 0 && ::dup2(::fileno(file_), STDOUT_FILENO) >= 0) return;
    const std::system_error failed = error("dup");
    if (saved_ >= 0) ::close(saved_);
    std::fclose(file_);
    throw failed;
  }
  ~LogCapture() { end(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Ends the capture and returns everything printed since construction;
  // later calls return the same text.
  const std::string& take() {
    end();
    return text_;
  }

 private:
  static std::system_error error(const char* what) {
    return std::system_error(errno, std::generic_category(), std::string("LogCapture: ") + what);
  }

  void end() {
    if (file_ == nullptr) return;
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) {
      text_.append(buffer, n);
    }
    std::fclose(file_);
    file_ = nullptr;
  }

  TempDir dir_;
  std::FILE* file_ = nullptr;
  int saved_ = -1;
  std::string text_;
};

}  // namespace tw::testing

#include "platform/crash/fatal_signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;
using tw::testing::HasCode;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Death {
  int term_signal = 0;  // 0 when the child did not die of a signal
  std::string log;
  std::string err;
};

// Runs `crash` in a child that installed the handlers with a log in `dir`.
template <typename F>
Death die_in_child(const fs::path& dir, F crash) {
  const fs::path log = dir / "tracewhirl.log";
  const fs::path err = dir / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* redirected = std::freopen(err.c_str(), "w", stderr);
    if (redirected == nullptr || !install_fatal_signal_handlers(log)) _exit(100);
    crash();
    _exit(101);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Death death;
  if (WIFSIGNALED(status)) death.term_signal = WTERMSIG(status);
  death.log = read_file(log);
  death.err = read_file(err);
  return death;
}

class FatalSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tw-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A log line: the local stamp, then the fault line of `code` in a named module.
::testing::Matcher<const std::string&> stamped_line(std::string_view code) {
  return ::testing::MatchesRegex(
      "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} 未处理的系统异常 0x" +
      std::string(code) + "，地址 [^/]+\\+0x[0-9A-F]+，进程即将退出\n");
}

TEST_F(FatalSignals, RaisedSignalsAreLoggedThenEndTheProcess) {
  struct Case {
    int signal_number;
    std::string_view code;
  };
  const Case cases[] = {
      {SIGSEGV, "C0000005"}, {SIGBUS, "C0000005"}, {SIGILL, "C000001D"}, {SIGFPE, "C0000094"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal_number);
    fs::remove(dir_ / "tracewhirl.log");
    const Death death = die_in_child(dir_, [&] { ::raise(c.signal_number); });
    EXPECT_EQ(death.term_signal, c.signal_number);
    EXPECT_THAT(death.log, stamped_line(c.code));
    // The stderr copy is the same line without the stamp.
    ASSERT_GT(death.log.size(), 24u);
    EXPECT_EQ(death.err, death.log.substr(24));
  }
}

TEST_F(FatalSignals, ARealAccessFaultNamesTheModule) {
  const Death death = die_in_child(dir_, [] {
    // Not null, so the sanitizers let the access reach the hardware; read
    // through a volatile so the compiler cannot see the address.
    volatile std::uintptr_t where = 16;
    *reinterpret_cast<volatile int*>(where) = 1;
  });
  EXPECT_EQ(death.term_signal, SIGSEGV);
  EXPECT_THAT(death.log, stamped_line("C0000005"));
  EXPECT_THAT(death.log, ::testing::HasSubstr("tw_platform_tests+0x"));
}

TEST_F(FatalSignals, AppendsToAnExistingLog) {
  std::ofstream(dir_ / "tracewhirl.log") << "earlier line\n";
  const Death death = die_in_child(dir_, [] { ::raise(SIGSEGV); });
  EXPECT_TRUE(death.log.starts_with("earlier line\n")) << death.log;
  EXPECT_EQ(std::count(death.log.begin(), death.log.end(), '\n'), 2);
}

TEST_F(FatalSignals, RefusesALogPathItCannotKeep) {
  const auto installed = install_fatal_signal_handlers(std::string(5000, 'a'));
  EXPECT_THAT(installed, HasCode(ErrorCode::kInvalidArgument));
}

}  // namespace
}  // namespace tw::platform

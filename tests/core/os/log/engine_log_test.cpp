#include "core/os/log/engine_log.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "core/os/log/log.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

using ::tw::testing::read_bytes;
using ::tw::testing::TempDir;

TEST(EngineLog, DirectAppendAddsStampedLinesAndIgnoresErrors) {
  TempDir dir;
  const auto path = dir / "tracewhirl.log";
  append_stamped_line(path, "2025-03-07 09:05:02.045", "未处理的系统异常，进程即将退出");
  append_stamped_line(path, "S", "");
  EXPECT_EQ(read_bytes(path), "2025-03-07 09:05:02.045 未处理的系统异常，进程即将退出\nS \n");
  append_stamped_line(dir / "missing" / "x.log", "S", "lost");  // no folder: ignored
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// In a child process: the location and the log are fixed once per process.
TEST(EngineLogDeathTest, OpensTheLogBesideTheConfiguration) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const auto expected = dir / "tracewhirl" / "tracewhirl.log";
  EXPECT_EXIT(
      {
        testing::set_process_env("APPDATA", dir.path().string());
        if (engine_log_path() != expected) std::exit(2);
        open_engine_log();
        log_line("引擎退出");
        stop_log();
        append_log_direct("panic");
        const std::string text = read_bytes(expected);
        std::exit(text.find(" 引擎退出\n") != std::string::npos && text.ends_with(" panic\n") ? 0
                                                                                              : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tw

/*
 * Runs the settings log against the real file at engine_log_path(), with a virtual clock so that
 * the stamps are known. Each test clears that path first and again at its end, since both use the
 * same one.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
#include "core/os/log/engine_log.h"
#include "settings/log/settings_log.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

using namespace std::chrono;

TEST(SettingsLog, AppendsStampedLinesBesideTheDefaultConfiguration) {
  const auto path = engine_log_path();
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::remove(path);
  // Hour 9 and 42 ms show the padding: 09 and .042.
  VirtualClock clock(sys_days{year{2026} / March / 1} + 9h + 5min + 7s + 42ms);
  append_settings_log(clock, "设置窗口恢复响应（卡了 5.1s）");
  append_settings_log(clock, "second");
  EXPECT_EQ(tw::testing::read_bytes(path),
            "2026-03-01 09:05:07.042 设置窗口恢复响应（卡了 5.1s）\n"
            "2026-03-01 09:05:07.042 second\n");
  std::filesystem::remove(path);
}

TEST(SettingsLog, AnUnwritableLogLosesTheLineSilently) {
  const auto path = engine_log_path();
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);  // a folder where the file should be
  VirtualClock clock;
  append_settings_log(clock, "lost");
  // The append returned without throwing, and the folder was not replaced by a file.
  EXPECT_TRUE(std::filesystem::is_directory(path));
  std::filesystem::remove_all(path);
}

}  // namespace
}  // namespace tw::settings

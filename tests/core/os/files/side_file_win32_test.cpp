#include <windows.h>

#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/files/side_file.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::files {
namespace {

using ::testing::StartsWith;
using ::tw::testing::IsOk;
using ::tw::testing::read_bytes;
using ::tw::testing::write_bytes;

// config.json held open as an editor or a virus scanner may: reading,
// without letting anyone delete or replace the file meanwhile.
class HeldConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    write_bytes(target_, "old");
    reader_ = ::CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader_, INVALID_HANDLE_VALUE);
  }
  void TearDown() override { release(); }
  void release() {
    if (reader_ != INVALID_HANDLE_VALUE) ::CloseHandle(reader_);
    reader_ = INVALID_HANDLE_VALUE;
  }

  tw::testing::TempDir dir_;
  std::filesystem::path target_ = dir_ / "config.json";
  HANDLE reader_ = INVALID_HANDLE_VALUE;
};

TEST_F(HeldConfig, SaveWaitsForAReaderThatClosesSoon) {
  std::thread closer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    release();
  });
  const Result<void> saved = write_side_file(system_file_system(), target_, "new");
  closer.join();
  ASSERT_THAT(saved, IsOk());
  EXPECT_EQ(read_bytes(target_), "new");
}

TEST_F(HeldConfig, SaveFailsWithTheSystemsTextWhenTheReaderStaysAndLosesNothing) {
  const auto started = std::chrono::steady_clock::now();
  const Result<void> saved = write_side_file(system_file_system(), target_, "new");
  const auto waited = std::chrono::steady_clock::now() - started;
  release();
  ASSERT_FALSE(saved);
  EXPECT_THAT(saved.error().text(), StartsWith("替换 " + target_.string() + " 失败: "));
  EXPECT_GE(waited, kSharingRetry);
  // The old file is whole and the new bytes wait in the temporary file.
  EXPECT_EQ(read_bytes(target_), "old");
  EXPECT_EQ(read_bytes(temp_path_for(target_)), "new");
}

}  // namespace
}  // namespace tw::files

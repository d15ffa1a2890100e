#include "core/os/files/file_system.h"

#include <cerrno>
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::files {
namespace {

using ::tw::testing::HasCode;
using ::tw::testing::IsOk;
using ::tw::testing::read_bytes;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;

TEST(SystemFileSystem, ReportsMissingFilesAsNotFoundWithTheSystemText) {
  TempDir dir;
  FileSystem& fs = system_file_system();
  auto missing = fs.read_file(dir / "nope");
  ASSERT_THAT(missing, HasCode(ErrorCode::kNotFound));
  EXPECT_EQ(missing.error().text(), tw::testing::missing_file_text());
  auto status = fs.status(dir / "nope");
  EXPECT_THAT(status, HasCode(ErrorCode::kNotFound));
  auto folder = fs.read_file(dir.path());
  ASSERT_THAT(folder, HasCode(ErrorCode::kIo));
  EXPECT_EQ(folder.error().text(), tw::testing::folder_read_text());
}

TEST(SystemFileSystem, ExclusiveCreateRefusesATakenName) {
  TempDir dir;
  FileSystem& fs = system_file_system();
  write_bytes(dir / "taken", "keep");
  auto again = fs.create(dir / "taken", CreateMode::kExclusive);
  ASSERT_FALSE(again.has_value());
  EXPECT_TRUE(is_already_exists(again.error()));
  EXPECT_EQ(read_bytes(dir / "taken"), "keep");

  auto fresh = fs.create(dir / "fresh", CreateMode::kExclusive);
  ASSERT_THAT(fresh, IsOk());
  ASSERT_THAT((*fresh)->write("abc"), IsOk());
  ASSERT_THAT((*fresh)->flush(), IsOk());
  ASSERT_THAT((*fresh)->close(), IsOk());
  EXPECT_EQ(read_bytes(dir / "fresh"), "abc");
  auto status = fs.status(dir / "fresh");
  ASSERT_THAT(status, IsOk());
  EXPECT_EQ(status->size, 3u);
  EXPECT_FALSE(status->directory);
  EXPECT_FALSE(is_already_exists(Error(ErrorCode::kIo, std::strerror(EIO))));
}

TEST(SystemFileSystem, LockIsExclusiveUntilReleased) {
  TempDir dir;
  FileSystem& fs = system_file_system();
  auto first = fs.try_lock(dir / "x.lock");
  ASSERT_THAT(first, IsOk());
  ASSERT_NE(*first, nullptr);
  auto second = fs.try_lock(dir / "x.lock");
  ASSERT_THAT(second, IsOk());
  EXPECT_EQ(*second, nullptr);
  first->reset();
  auto third = fs.try_lock(dir / "x.lock");
  ASSERT_THAT(third, IsOk());
  EXPECT_NE(*third, nullptr);
}

}  // namespace
}  // namespace tw::files

#include "core/os/files/side_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"
#include "support/failing_file_system.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::files {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::tw::testing::ErrText;
using ::tw::testing::FailingFileSystem;
using ::tw::testing::FileOp;
using ::tw::testing::IsOk;
using ::tw::testing::list_names;
using ::tw::testing::read_bytes;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;

TEST(SideFile, TempAndLockNames) {
  struct Case {
    const char* target;
    const char* temp;
    const char* lock;
  };
  const Case cases[] = {
      {"/d/config.json", "/d/config.json.tmp", "/d/config.json.lock"},
      {"/d/stats.json", "/d/stats.json.tmp", "/d/stats.json.lock"},
      {"/d/state", "/d/state.json.tmp", "/d/state.lock"},
      {"/d/a.b.txt", "/d/a.b.json.tmp", "/d/a.b.txt.lock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(temp_path_for(c.target), c.temp);
    EXPECT_EQ(lock_path_for(c.target), c.lock);
  }
}

TEST(SideFile, ReplacesTargetInNewFoldersAndLeavesNoTemporary) {
  TempDir dir;
  const auto target = dir / "a/b/config.json";
  ASSERT_THAT(write_side_file(system_file_system(), target, "{\"v\":1}"), IsOk());
  EXPECT_EQ(read_bytes(target), "{\"v\":1}");
  ASSERT_THAT(write_side_file(system_file_system(), target, "second"), IsOk());
  EXPECT_EQ(read_bytes(target), "second");
  // The lock file stays: removing it would let two writers lock different files.
  EXPECT_EQ(list_names(target.parent_path()), "config.json config.json.lock");
}

TEST(SideFile, EveryFailedStepLeavesTargetIntact) {
  const std::string eio = std::strerror(EIO);
  struct Case {
    FileOp op;
    int n;
    const char* step;  // the message is "{step} {folder/name} 失败: <error>"
    const char* name;  // empty: the folder itself
  };
  const Case cases[] = {
      {FileOp::kCreateDirectories, 1, "创建目录", ""},
      {FileOp::kLock, 1, "写入", "config.json.tmp"},
      {FileOp::kCreate, 1, "写入", "config.json.tmp"},
      {FileOp::kWrite, 1, "写入", "config.json.tmp"},
      {FileOp::kFlush, 1, "写入", "config.json.tmp"},
      {FileOp::kRename, 1, "替换", "config.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("op " + std::to_string(static_cast<int>(c.op)) + " #" + std::to_string(c.n));
    TempDir dir;
    const auto target = dir / "config.json";
    write_bytes(target, "old");
    FailingFileSystem fs;
    fs.fail_nth(c.op, c.n);
    const auto named = *c.name == '\0' ? dir.path() : dir / c.name;
    EXPECT_THAT(write_side_file(fs, target, "new"),
                ErrText(std::string(c.step) + " " + named.string() + " 失败: " + eio));
    EXPECT_EQ(read_bytes(target), "old");
  }
}

TEST(SideFile, ATargetWithoutFileNameIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  struct Case {
    std::filesystem::path target;
    std::string text;
  };
  const Case cases[] = {
      {"", std::string("写入  失败: ") + std::strerror(ENOENT)},
      {dir / "sub/", "写入 " + (dir / "sub/").string() + " 失败: " + std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Should the guard give way, these stop the temporary and lock files.
    FailingFileSystem fs;
    fs.fail_nth(FileOp::kLock, 1);
    fs.fail_nth(FileOp::kCreate, 1);
    fs.fail_nth(FileOp::kCreateDirectories, 1);
    auto written = write_side_file(fs, c.target, "{}");
    EXPECT_THAT(written, ErrText(c.text));
    EXPECT_THAT(written, ::tw::testing::HasCode(ErrorCode::kInvalidArgument));
    EXPECT_EQ(
        fs.calls(FileOp::kLock) + fs.calls(FileOp::kCreate) + fs.calls(FileOp::kCreateDirectories),
        0);
  }
  EXPECT_EQ(list_names(dir.path()), "");
}

TEST(SideFile, AFolderFlushFailureAfterTheRenameIsAWarningNotAFailedSave) {
  TempDir dir;
  const auto target = dir / "config.json";
  write_bytes(target, "old");
  FailingFileSystem fs;
  fs.fail_nth(FileOp::kFlush, 2);  // #1 is the temporary file's
  tw::testing::LogCapture cap;     // the process log is not started here
  auto saved = write_side_file(fs, target, "new");
  const std::string logged = cap.take();
  EXPECT_THAT(saved, IsOk());
  EXPECT_EQ(fs.calls(FileOp::kFlush), 2);
  EXPECT_EQ(read_bytes(target), "new");
  EXPECT_EQ(logged, "[tracewhirl] 已保存 " + target.string() +
                        "，但未能确认已写入磁盘: " + std::strerror(EIO) + "\n");
}

TEST(SideFile, WaitsForAnotherWritersLockThenGivesUp) {
  TempDir dir;
  const auto target = dir / "config.json";
  write_bytes(target, "old");
  auto held = system_file_system().try_lock(lock_path_for(target));
  ASSERT_THAT(held, IsOk());
  ASSERT_NE(*held, nullptr);

  auto result = write_side_file(system_file_system(), target, "new", std::chrono::milliseconds(30));
  EXPECT_THAT(result,
              ErrText(StartsWith("写入 " + (dir / "config.json.tmp").string() + " 失败: ")));
  EXPECT_THAT(result, ErrText(HasSubstr("config.json.lock")));
  EXPECT_EQ(read_bytes(target), "old");
  EXPECT_EQ(list_names(dir.path()), "config.json config.json.lock");

  held->reset();
  EXPECT_THAT(write_side_file(system_file_system(), target, "new", std::chrono::milliseconds(30)),
              IsOk());
  EXPECT_EQ(read_bytes(target), "new");
}

}  // namespace
}  // namespace tw::files

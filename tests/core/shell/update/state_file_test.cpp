/*
 * Exercises the update state on disk: reads that end in the empty state on a fault, writes that go
 * through a temporary file, and the path of the file. The tests write real files in a TempDir and
 * read them back, both as raw bytes and through read_update_state. FailingFileSystem is passed as
 * the last argument where a read or a rename has to fail.
 */
#include "core/shell/update/state_file.h"

#include <cerrno>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/location/locations.h"
#include "support/expected_matchers.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace tw::update {
namespace {

using ::testing::HasSubstr;
using ::tw::testing::ErrText;
using ::tw::testing::FailingFileSystem;
using ::tw::testing::FileOp;
using ::tw::testing::IsOk;
using ::tw::testing::list_names;
using ::tw::testing::read_bytes;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;

TEST(UpdateStateFile, AnyFaultReadsAsTheEmptyState) {
  // Each text breaks a different rule: trailing text, a wrong element type, a negative or
  // fractional number, a repeated key, an empty file, a byte that is not UTF-8, and a byte order
  // mark.
  const char* texts[] = {"{} x",
                         "[1,2]",
                         R"({"last_check":-1})",
                         R"({"last_check":1.5})",
                         R"({"latest":"a","latest":"a"})",
                         "",
                         "\xff{}",
                         "\xef\xbb\xbf{}"};
  TempDir dir;
  const auto path = dir / "update-state.json";
  EXPECT_EQ(read_update_state(path), UpdateState{});  // missing
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    write_bytes(path, text);
    EXPECT_EQ(read_update_state(path), UpdateState{});
  }
  // An unknown key is not a fault: its nested value is skipped and latest is kept.
  write_bytes(path, R"({"latest":"0.4.9","future":{"k":[1]}})");
  EXPECT_EQ(read_update_state(path), UpdateState{.latest = "0.4.9"});

  FailingFileSystem fs;
  // The file still holds latest 0.4.9 here, so an empty result can come only from the injected
  // error.
  fs.fail_nth(FileOp::kRead, 1, EACCES);
  EXPECT_EQ(read_update_state(path, fs), UpdateState{});
}

TEST(UpdateStateFile, WritesCompactFormIntoANewFolder) {
  TempDir dir;
  const auto path = dir / "a/b/update-state.json";
  ASSERT_THAT(write_update_state({.latest = "v0.5.0"}, path), IsOk());
  EXPECT_EQ(read_bytes(path),
            R"({"last_check":null,"last_notified":null,"latest":"v0.5.0","ignored":null})");
  EXPECT_EQ(read_update_state(path), UpdateState{.latest = "v0.5.0"});
}

TEST(UpdateStateFile, FailedRenameKeepsOldFileAndTemporary) {
  TempDir dir;
  const auto path = dir / "update-state.json";
  ASSERT_THAT(write_update_state({.last_check = 1}, path), IsOk());
  FailingFileSystem fs;
  fs.fail_nth(FileOp::kRename, 1);
  EXPECT_THAT(write_update_state({.last_check = 2}, path, fs),
              ErrText(HasSubstr("替换 " + path.string() + " 失败")));
  // The new state reaches the target only by the rename, so the old last_check of 1 survives while
  // the complete new text stays in the .tmp file.
  EXPECT_EQ(read_update_state(path), UpdateState{.last_check = 1});
  EXPECT_EQ(read_bytes(dir / "update-state.json.tmp"),
            R"({"last_check":2,"last_notified":null,"latest":null,"ignored":null})");
  EXPECT_EQ(list_names(dir.path()),
            "update-state.json update-state.json.lock update-state.json.tmp");
}

TEST(UpdateStateFile, LivesBesideTheConfiguration) {
  const auto path = state_file_path("/d/tw/config.json");
  EXPECT_EQ(path.filename(), "update-state.json");
  // With portable paths only the file name is checked, as the folder may then differ from that of
  // the configuration.
  if (!location::portable_paths()) {
    EXPECT_EQ(path, "/d/tw/update-state.json");
  }
}

}  // namespace
}  // namespace tw::update

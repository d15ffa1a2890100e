/*
 * Checks the helpers that turn file failures into UiMessage errors for the page, and the slot that
 * remembers a config file's stamp. The failure tests write small files into a temporary directory,
 * then look at the message key and, through param, at the path and cause it carries. The stamp
 * test records the same path before and after the file is removed.
 */
#include "settings/support/command_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/store.h"
#include "core/os/files/path_text.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using tw::testing::IsOk;
using tw::testing::TempDir;
using tw::testing::write_bytes;

std::string param(const UiMessage& m, std::string_view name) {
  for (const auto& [n, v] : m.params) {
    if (n == name) return v;
  }
  return "<none>";
}

TEST(CommandFiles, ReadFileTextRefusesBytesThatAreNotUtf8) {
  TempDir dir;
  // Byte E9 opens a three-byte sequence in UTF-8, but a space follows where a continuation byte
  // must be, so decoding fails. C3 A9 below is a complete two-byte sequence.
  write_bytes(dir / "latin1.txt", "caf\xe9 au lait");
  write_bytes(dir / "utf8.txt", "caf\xc3\xa9");
  auto bad = read_file_text(dir / "latin1.txt");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().key, "error.read_file");
  EXPECT_EQ(param(bad.error(), "path"), files::path_text(dir / "latin1.txt"));
  EXPECT_THAT(param(bad.error(), "err"), HasSubstr("invalid utf-8"));
  EXPECT_EQ(read_file_text(dir / "utf8.txt").value_or(""), "caf\xc3\xa9");
  auto missing = read_file_text(dir / "none.txt");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().key, "error.read_file");
}

TEST(CommandFiles, ReadConfigFailuresAreAllParseErrorsNamingTheirKind) {
  TempDir dir;
  // The text stops after the colon: the file can be read but not parsed, which separates this case
  // from the missing file.
  write_bytes(dir / "broken.json", "{\"version\": ");
  auto missing = read_config_or_parse_error(dir / "none.json");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().key, "error.parse");
  // Both failures share the key error.parse, so only the prefix of err tells a failed read from a
  // failed parse.
  EXPECT_THAT(param(missing.error(), "err"), StartsWith("读取 "));
  auto broken = read_config_or_parse_error(dir / "broken.json");
  ASSERT_FALSE(broken.has_value());
  EXPECT_EQ(broken.error().key, "error.parse");
  EXPECT_THAT(param(broken.error(), "err"), StartsWith("解析 "));
  ASSERT_THAT(store::write_config(dir / "config.json", config::Config{}), IsOk());
  EXPECT_TRUE(read_config_or_parse_error(dir / "config.json").has_value());
}

TEST(CommandFiles, StampFollowsTheFileAndEmptiesWhenItIsGone) {
  TempDir dir;
  const auto path = dir / "config.json";
  ConfigStampSlot slot;
  ASSERT_THAT(store::write_config(path, config::Config{}), IsOk());
  slot.record(path);
  // Must stop the test when empty, because the size check below dereferences the optional.
  ASSERT_TRUE(slot.get().has_value());
  EXPECT_EQ(slot.get(), read_config_stamp(path));
  EXPECT_EQ(slot.get()->size, std::filesystem::file_size(path));
  std::filesystem::remove(path);
  // Recording a path whose file is gone clears the slot instead of keeping the earlier stamp.
  slot.record(path);
  EXPECT_FALSE(slot.get().has_value());
}

}  // namespace
}  // namespace tw::settings

#include "core/os/location/portable.h"

#include <map>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/failing_file_system.h"
#include "support/fake_env.h"

#include "support/temp_dir.h"

namespace tw::location {
namespace {

using ::tw::testing::FailingFileSystem;
using ::tw::testing::fake_env;
using ::tw::testing::FileOp;
using ::tw::testing::list_names;
using ::tw::testing::read_bytes;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;

TEST(PortableSettings, ReadsLinesByTheIniRules) {
  const EnvLookup env =
      fake_env({{"LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local"}, {"EMPTY", ""}, {"BAD", "\xff"}});
  struct Case {
    const char* text;
    PortableSettings want;
  };
  const Case cases[] = {
      {"  edition = \"PORTABLE\"  ", {true, "data", std::nullopt}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "Edition=portable\r\ndata=\r\n",
       {true, "data", std::nullopt}},
      {"edition=portable\nedition=normal", {false, "data", std::nullopt}},
      {"edition=portable\ndata=\"\"my data\"\"", {true, "my data", std::nullopt}},
      {"[edition=portable]\n#edition=portable\n;edition=portable\nedition portable", {}},
      {"local=%LOCALAPPDATA%\\tracewhirl",
       {false, "data", "C:\\Users\\u\\AppData\\Local\\tracewhirl"}},
      {"local=100%%\\x", {false, "data", "100%\\x"}},
      {"local=a\nlocal=%NOPE%\\x", {false, "data", std::nullopt}},
      {"local=a\nlocal=b%", {false, "data", std::nullopt}},
      {"local=%BAD%", {false, "data", std::nullopt}},
      {"local=%EMPTY%", {false, "data", std::nullopt}},
      {"LOCAL = x\nlocal=", {false, "data", std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PortableSettings got = parse_portable_settings(c.text, env);
    EXPECT_EQ(got.portable, c.want.portable);
    EXPECT_EQ(got.data, c.want.data);
    EXPECT_EQ(got.local, c.want.local);
  }
}

class PortableProbe : public ::testing::Test {
 protected:
  std::optional<PortablePaths> probe() {
    return compute_portable_paths({dir_ / "tracewhirl.exe", fake_env({{"LOCALAPPDATA", local_}}),
                                   4242, &files::system_file_system()});
  }
  TempDir dir_;
  // Absolute names on this system.
  const std::string elsewhere_ = (dir_ / "elsewhere").string();
  const std::string local_ = (dir_ / "local").string();
};

TEST_F(PortableProbe, IniOnTurnsDataFolderBesideTheExecutable) {
  write_bytes(dir_ / "tracewhirl.ini", "  edition = \"PORTABLE\"  \n");
  EXPECT_EQ(probe(), (PortablePaths{dir_ / "data", std::nullopt}));

  write_bytes(dir_ / "tracewhirl.ini",
              "edition=portable\ndata=" + elsewhere_ + "\nlocal=%LOCALAPPDATA%\\tw");
  // Absolute values stand as they are; the expanded one is one name of the
  // system's ("\" separates on Windows, not on Linux).
  EXPECT_EQ(probe(), (PortablePaths{elsewhere_, std::filesystem::path(local_ + "\\tw")}));
}

TEST_F(PortableProbe, OffWithoutIniOrWithUndecodableIni) {
  EXPECT_EQ(probe(), std::nullopt);
  write_bytes(dir_ / "tracewhirl.ini", "edition=portable\ndata=\xff");
  EXPECT_EQ(probe(), std::nullopt);
  EXPECT_EQ(compute_portable_paths({std::nullopt, fake_env({}), 1, &files::system_file_system()}),
            std::nullopt);
}

TEST_F(PortableProbe, OnlyTheSampleBecomesTheIni) {
  write_bytes(dir_ / "tracewhirl.ini.sample", "edition=portable\r\n");
  EXPECT_EQ(probe(), (PortablePaths{dir_ / "data", std::nullopt}));
  EXPECT_EQ(read_bytes(dir_ / "tracewhirl.ini"), "edition=portable\r\n");
  EXPECT_EQ(list_names(dir_.path()), "tracewhirl.ini tracewhirl.ini.sample");
}

TEST_F(PortableProbe, AFailedIniCreationStillUsesTheSample) {
  write_bytes(dir_ / "tracewhirl.ini.sample", "edition=portable");
  for (FileOp op : {FileOp::kCreate, FileOp::kWrite, FileOp::kRename}) {
    SCOPED_TRACE(static_cast<int>(op));
    FailingFileSystem fs;
    fs.fail_nth(op, 1);
    EXPECT_EQ(compute_portable_paths({dir_ / "tracewhirl.exe", fake_env({}), 7, &fs}),
              (PortablePaths{dir_ / "data", std::nullopt}));
    EXPECT_EQ(list_names(dir_.path()), "tracewhirl.ini.sample");
  }
}

TEST_F(PortableProbe, AnExistingIniWinsAndTheSampleIsUntouched) {
  write_bytes(dir_ / "tracewhirl.ini", "edition=normal");
  write_bytes(dir_ / "tracewhirl.ini.sample", "edition=portable");
  EXPECT_EQ(probe(), std::nullopt);
  EXPECT_EQ(read_bytes(dir_ / "tracewhirl.ini"), "edition=normal");
  EXPECT_EQ(read_bytes(dir_ / "tracewhirl.ini.sample"), "edition=portable");
}

}  // namespace
}  // namespace tw::location

/*
 * Checks the simulated registry, which keeps its keys and values in registry.json inside a
 * temporary folder. Tests go through the registry calls and then read the file, or write the file
 * by hand and see what the calls make of it. Open keys do not shield a caller from the file: a
 * change on disk shows up in the next call made through them. Failures are compared as exact
 * system error codes.
 */
#include "platform/registry/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::platform {
namespace {

using tw::testing::IsErr;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;
using tw::testing::read_bytes;
using tw::testing::write_bytes;

constexpr std::string_view kRun = R"(Software\Microsoft\Windows\CurrentVersion\Run)";

// Gives each test an empty folder of its own. dir is declared before sim, so the folder is removed
// only after the desktop that uses it is gone.
struct RegistryTest : ::testing::Test {
  RegistryTest() { sim.set_simulation_folder(dir.path()); }
  tw::testing::TempDir dir;
  sim::Desktop sim;
};

TEST_F(RegistryTest, ValuesSurviveInTheFileAndReadBackExactly) {
  // The leading backslash is dropped: the path read back below starts with Software.
  auto key = reg_create_key(RootKey::kCurrentUser, R"(\Software\Classes\AppUserModelId\app.x)",
                            kKeyRead | kKeyWrite);
  ASSERT_THAT(key, IsOk());
  ASSERT_THAT(reg_set_value(*key, "DisplayName", reg_sz("Trace — whirl")), IsOk());
  ASSERT_THAT(reg_set_value(*key, "ShowInSettings", reg_dword(0)), IsOk());
  // Zero bytes of data, without even a terminator, which must stay distinct from an empty string
  // that has one.
  const RegValue empty{RegType::kSz, {}};
  ASSERT_THAT(reg_set_value(*key, "Empty", empty), IsOk());

  // A fresh open reads the file again; names ignore ASCII case.
  auto again =
      reg_open_key(RootKey::kCurrentUser, R"(software\CLASSES\AppUserModelId\APP.X)", kKeyRead);
  ASSERT_THAT(again, IsOk());
  // The path comes back in the spelling used at creation, not in the one used to open it.
  EXPECT_EQ(again->path(), R"(Software\Classes\AppUserModelId\app.x)");
  auto name = reg_query_value(*again, "displayname");
  ASSERT_THAT(name, IsOk());
  EXPECT_EQ(reg_text(*name), "Trace — whirl");
  // 13 UTF-16 units, the dash being one of them, plus the terminator, at 2 bytes each: 28 bytes.
  EXPECT_EQ(name->data.size(), (13u + 1u) * 2u);
  EXPECT_THAT(reg_query_value(*again, "ShowInSettings"), IsOkAnd(::testing::Eq(reg_dword(0))));
  EXPECT_THAT(reg_query_value(*again, "Empty"), IsOkAnd(::testing::Eq(empty)));

  const std::string file = read_bytes(dir / "registry.json");
  EXPECT_THAT(file, ::testing::HasSubstr(R"("DisplayName": {)"));
  EXPECT_THAT(file, ::testing::HasSubstr(R"("text": "Trace — whirl")"));
  EXPECT_THAT(file, ::testing::HasSubstr(R"("dword": 0)"));
  // The value without bytes is stored as hex, so that it reads back with no terminator added.
  EXPECT_THAT(file, ::testing::HasSubstr(R"("hex": "")"));

  auto classes =
      reg_open_key(RootKey::kCurrentUser, R"(Software\Classes\AppUserModelId)", kKeyRead);
  ASSERT_THAT(classes, IsOk());
  EXPECT_THAT(reg_subkey_names(*classes), IsOkAnd(::testing::ElementsAre("app.x")));
}

TEST_F(RegistryTest, MissingFileHoldsTheRunKeyAndDeletesReportMissingValues) {
  // No registry.json has been written yet, but the Run key of the current user can be opened all
  // the same. The same path under the local machine root is missing, as checked below.
  auto run = reg_open_key(RootKey::kCurrentUser, kRun, kKeyRead | kKeyWrite);
  ASSERT_THAT(run, IsOk());
  EXPECT_THAT(reg_query_value(*run, "Tracewhirl"), IsErr(SystemError{kErrorFileNotFound}));
  EXPECT_THAT(reg_delete_value(*run, "Tracewhirl"), IsErr(SystemError{kErrorFileNotFound}));
  EXPECT_THAT(reg_open_key(RootKey::kCurrentUser, "Software\\Nope", kKeyRead),
              IsErr(SystemError{kErrorFileNotFound}));
  EXPECT_THAT(reg_open_key(RootKey::kLocalMachine, kRun, kKeyRead),
              IsErr(SystemError{kErrorFileNotFound}));

  ASSERT_THAT(reg_set_value(*run, "Tracewhirl", reg_sz("x")), IsOk());
  EXPECT_THAT(reg_delete_value(*run, "TRACEWHIRL"), IsOk());
  EXPECT_THAT(reg_query_value(*run, "Tracewhirl"), IsErr(SystemError{kErrorFileNotFound}));
}

TEST_F(RegistryTest, AccessRightsAreChecked) {
  auto read_only = reg_open_key(RootKey::kCurrentUser, kRun, kKeyRead);
  ASSERT_THAT(read_only, IsOk());
  // The value "a" does not exist, so access denied rather than not found shows that the rights
  // given at opening are checked first.
  EXPECT_THAT(reg_set_value(*read_only, "a", reg_sz("b")), IsErr(SystemError{kErrorAccessDenied}));
  EXPECT_THAT(reg_delete_value(*read_only, "a"), IsErr(SystemError{kErrorAccessDenied}));
  auto write_only = reg_open_key(RootKey::kCurrentUser, kRun, kKeyWrite);
  ASSERT_THAT(write_only, IsOk());
  EXPECT_THAT(reg_query_value(*write_only, "a"), IsErr(SystemError{kErrorAccessDenied}));
}

TEST_F(RegistryTest, BrokenFileFailsEveryCallAndIsNeverReplaced) {
  // In turn: JSON cut short, a root that is not an object, hex with half a byte, and an unknown
  // type. The last two faults sit under the key K, which is not the one opened, so one bad value
  // spoils the whole file.
  for (const std::string_view broken :
       {std::string_view("{\"HKEY_CURRENT_USER\": {"), std::string_view("[]"),
        std::string_view(R"({"HKEY_CURRENT_USER": {"K": {"v": {"type": "REG_SZ", "hex": "0"}}}})"),
        std::string_view(R"({"HKEY_CURRENT_USER": {"K": {"v": {"type": "REG_WHAT"}}}})")}) {
    SCOPED_TRACE(broken);
    write_bytes(dir / "registry.json", broken);
    EXPECT_THAT(reg_open_key(RootKey::kCurrentUser, kRun, kKeyRead),
                IsErr(SystemError{kErrorBadDatabase}));
    EXPECT_THAT(reg_create_key(RootKey::kCurrentUser, "Software\\New", kKeyWrite),
                IsErr(SystemError{kErrorBadDatabase}));
    // Neither the open nor the create may write, so a damaged file keeps its bytes for the user to
    // repair.
    EXPECT_EQ(read_bytes(dir / "registry.json"), broken);
  }
}

TEST_F(RegistryTest, KeyOpenedBeforeTheFileBrokeOrTheKeyWentFails) {
  auto key = reg_create_key(RootKey::kCurrentUser, "Software\\Gone", kKeyRead | kKeyWrite);
  ASSERT_THAT(key, IsOk());
  // This file is valid but no longer has the key. Setting a value through the old handle must
  // report that and not bring the key back.
  write_bytes(dir / "registry.json", "{}");
  EXPECT_THAT(reg_set_value(*key, "v", reg_dword(1)), IsErr(SystemError{kErrorKeyDeleted}));
  write_bytes(dir / "registry.json", "not json");
  EXPECT_THAT(reg_set_value(*key, "v", reg_dword(1)), IsErr(SystemError{kErrorBadDatabase}));
  EXPECT_EQ(read_bytes(dir / "registry.json"), "not json");
}

TEST_F(RegistryTest, HandWrittenFileWithoutAncestorsAndInjectedFailures) {
  // Only the deepest key is listed, so the keys above it exist merely as parts of its path and
  // must still open and list their children.
  write_bytes(dir / "registry.json", R"({"HKEY_LOCAL_MACHINE": {
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tool.exe":
      {"": {"type": "REG_EXPAND_SZ", "text": "%ProgramFiles%\\tool.exe"}}}})");
  auto paths = reg_open_key(RootKey::kLocalMachine,
                            R"(Software\Microsoft\Windows\CurrentVersion\App Paths)", kKeyRead);
  ASSERT_THAT(paths, IsOk());
  EXPECT_THAT(reg_subkey_names(*paths), IsOkAnd(::testing::ElementsAre("tool.exe")));
  auto tool =
      reg_open_key(RootKey::kLocalMachine,
                   R"(Software\Microsoft\Windows\CurrentVersion\App Paths\tool.exe)", kKeyRead);
  ASSERT_THAT(tool, IsOk());
  // The empty name asks for the key's default value.
  auto v = reg_query_value(*tool, "");
  ASSERT_THAT(v, IsOk());
  EXPECT_EQ(v->type, RegType::kExpandSz);
  // The variable stays unexpanded, because a query returns the text as stored.
  EXPECT_EQ(reg_text(*v), "%ProgramFiles%\\tool.exe");

  // The injected code is used up by one call, so the same open succeeds right after it.
  sim.fail_next_code(sim::Api::kRegOpenKey, kErrorAccessDenied);
  EXPECT_THAT(reg_open_key(RootKey::kLocalMachine, "Software", kKeyRead),
              IsErr(SystemError{kErrorAccessDenied}));
  EXPECT_THAT(reg_open_key(RootKey::kLocalMachine, "Software", kKeyRead), IsOk());
}

}  // namespace
}  // namespace tw::platform

#include "platform/crash/fatal_signals.h"

#include <cstdint>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_system.h"

#include "core/os/files/path_text.h"
#include "core/os/location/environment.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::platform {
namespace {

constexpr std::string_view kFolderVariable = "TW_CONTRACT_CRASH_FOLDER";

TEST(ContractCrash, AnAccessFaultIsLoggedWithItsCodeAndModuleAndEndsTheProcess) {
  // The case runs again in a child that dies; the child finds the parent's
  // folder in its environment.
  if (auto inherited = location::process_environment()(kFolderVariable);
      inherited && !inherited->empty()) {
    const auto log =
        files::path_from_utf8(*inherited).value_or(std::filesystem::path{}) / "tracewhirl.log";
    if (!install_fatal_signal_handlers(log)) std::_Exit(100);
    // Not null, so the sanitizers let the access reach the hardware;
    // through a volatile so the compiler cannot see the address.
    volatile std::uintptr_t where = 16;
    *reinterpret_cast<volatile int*>(where) = 1;
    std::_Exit(101);
  }
  tw::testing::TempDir folder;
  const auto log = folder.path() / "tracewhirl.log";
  tw::testing::set_process_env(kFolderVariable, files::path_text(folder.path()));
  const int status = contract::run_case_in_child(
      "ContractCrash.AnAccessFaultIsLoggedWithItsCodeAndModuleAndEndsTheProcess");
  tw::testing::set_process_env(kFolderVariable, "");
  EXPECT_TRUE(contract::ended_by_access_violation(status)) << "child ended with " << status;
  // One line: the stamp ("2025-03-07 09:05:02.045"), then the fault line
  // with the code and the module and offset of the faulting instruction.
  const std::string line = tw::testing::read_bytes(log);
  ASSERT_GT(line.size(), 24u);
  EXPECT_EQ(line.substr(0, 24).find_first_not_of("0123456789-:. "), std::string::npos) << line;
  EXPECT_EQ(line.substr(19, 1) + line.substr(23, 1), ". ") << line;
  EXPECT_THAT(line.substr(24),
              ::testing::StartsWith("未处理的系统异常 0xC0000005，地址 tw_platform_tests"));
  EXPECT_THAT(line, ::testing::HasSubstr("+0x"));
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

}  // namespace
}  // namespace tw::platform

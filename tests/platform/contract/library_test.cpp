#include "platform/library/library.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/shell_desktop.h"
#include "platform/shell_path/shell_path.h"

namespace tw::platform {
namespace {

using ::testing::EndsWith;

TEST(ContractLibrary, TheTemporaryFolderExists) {
  contract::ShellDesktop desktop;
  const auto temp = temp_folder();
  ASSERT_TRUE(temp.has_value());
  EXPECT_EQ(temp->substr(1, 2), ":\\") << *temp;
  EXPECT_NE(temp->back(), '\\') << *temp;
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_directory(local_path(*temp), ec)) << *temp;
}

TEST(ContractLibrary, AMissingLibraryDoesNotLoad) {
  contract::ShellDesktop desktop;
  const auto lib = load_library("C:\\tracewhirl-no-such-folder\\mmmojo_64.dll");
  ASSERT_FALSE(lib.has_value());
  EXPECT_THAT(lib.error().message(), EndsWith("(126)"));
}

}  // namespace
}  // namespace tw::platform

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/file_info/file_info.h"

namespace tw::platform {
namespace {

TEST(ContractFileInfoWin32, ASystemLibraryDescribesItself) {
  wchar_t folder[MAX_PATH] = {};
  const UINT units = ::GetSystemDirectoryW(folder, MAX_PATH);
  ASSERT_GT(units, 0u);
  std::string path;
  for (UINT i = 0; i < units; ++i) path.push_back(static_cast<char>(folder[i]));
  path += "\\kernel32.dll";
  const auto description = version_description(path);
  ASSERT_TRUE(description.has_value()) << path;
  EXPECT_NE(description->find_first_not_of(std::string(" \0", 2)), std::string::npos);
}

}  // namespace
}  // namespace tw::platform

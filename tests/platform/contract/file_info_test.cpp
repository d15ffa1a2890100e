#include "platform/file_info/file_info.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/os/files/path_text.h"
#include "platform/contract/support/contract_desktop.h"
#include "support/temp_dir.h"

namespace tw::platform {
namespace {

TEST(ContractFileInfo, AFileWithoutAVersionResourceHasNoDescription) {
  contract::Desktop desktop;
  tw::testing::TempDir folder;
  const auto plain = folder.path() / "notes.exe";
  std::ofstream(plain) << "not a program";
  EXPECT_EQ(version_description(files::path_text(plain)), std::nullopt);
  EXPECT_EQ(version_description(files::path_text(folder.path() / "missing.exe")), std::nullopt);
}

}  // namespace
}  // namespace tw::platform

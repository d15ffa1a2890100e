/*
 * Checks that the pictures folder is an absolute path on a drive, and that a Windows path turned
 * into a local one keeps its file and parent names.
 */
#include "platform/shell_path/shell_path.h"

#include <gtest/gtest.h>

#include "platform/contract/support/shell_desktop.h"

namespace tw::platform {
namespace {

TEST(ContractShellPath, ThePicturesFolderIsAnAbsoluteFolder) {
  contract::ShellDesktop desktop;
  const auto pictures = pictures_folder();
  ASSERT_TRUE(pictures.has_value());
  EXPECT_GE(pictures->size(), 3u);
  // In "C:\Users" the two characters from index 1 are ":\"; a network path would not match.
  EXPECT_EQ(pictures->substr(1, 2), ":\\") << *pictures;
  EXPECT_TRUE(local_path(*pictures).is_absolute()) << *pictures;
}

TEST(ContractShellPath, AWindowsPathNamesItsFile) {
  contract::ShellDesktop desktop;
  const std::filesystem::path file = local_path("C:\\Shots\\Tracewhirl\\é.png");
  EXPECT_TRUE(file.is_absolute());
  EXPECT_EQ(file.filename(), std::filesystem::path(u8"é.png"));
  EXPECT_EQ(file.parent_path().filename(), "Tracewhirl");
  EXPECT_EQ(local_path("C:/Shots/a.png").filename(), "a.png");
}

}  // namespace
}  // namespace tw::platform

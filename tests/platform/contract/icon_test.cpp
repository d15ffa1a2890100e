// Files' icons read back as pixels, on the simulation and on the system.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/icon/icon.h"

namespace tw::platform {
namespace {

TEST(IconContract, AFilesIconComesAtTheAskedSideWithItsMask) {
  contract::Desktop desktop;
  const std::string path = desktop.file_with_icon(32);
  const std::optional<FileIcon> icon = file_icon(path, 32);
  ASSERT_TRUE(icon.has_value()) << path;
  EXPECT_EQ(icon->side, 32);
  ASSERT_EQ(icon->colour.size(), 32u * 32u * 4u);
  EXPECT_TRUE(std::ranges::any_of(icon->colour, [](std::uint8_t b) { return b != 0; }));
  EXPECT_TRUE(icon->mask.empty() || icon->mask.size() == 32u * 32u);

  EXPECT_EQ(file_icon("C:\\no such folder\\nothing.exe", 32), std::nullopt);
  EXPECT_EQ(file_icon(path, 0), std::nullopt);
}

}  // namespace
}  // namespace tw::platform

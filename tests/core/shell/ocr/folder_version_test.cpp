#include "core/shell/ocr/folder_version.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::ocr {
namespace {

using ::testing::ElementsAre;

TEST(OcrFolderVersion, PartsThatDoNotReadCountZero) {
  EXPECT_THAT(folder_version("4.0.10"), ElementsAre(4, 0, 10));
  EXPECT_THAT(folder_version("beta"), ElementsAre(0));
  EXPECT_THAT(folder_version(""), ElementsAre(0));
  EXPECT_THAT(folder_version("4..1"), ElementsAre(4, 0, 1));
  EXPECT_THAT(folder_version("1.2x.-3.99999999999999999999"), ElementsAre(1, 0, 0, 0));
}

TEST(OcrFolderVersion, NewestByPartsPrefixAndListingOrder) {
  struct Case {
    std::vector<std::string> names;
    std::optional<std::size_t> newest;
  };
  const Case cases[] = {
      {{"4.0.10", "4.0.9"}, 0}, {{"4.0.99", "4.1"}, 1}, {{"4.0", "4.0.0"}, 1},
      {{"beta", "0.0.1"}, 1},   {{"0", "beta"}, 1},  // equal versions: the later entry
      {{"4.1", "4.01"}, 1},     {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    EXPECT_EQ(newest_version(c.names), c.newest);
  }
}

}  // namespace
}  // namespace tw::ocr

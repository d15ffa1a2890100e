#include "core/config/preset_ids.h"

#include <set>
#include <string_view>

#include <gtest/gtest.h>

namespace tw::config {
namespace {

TEST(PresetIds, FindsWholeIdsCaseSensitively) {
  EXPECT_EQ(find_preset_index("browser.back"), 0u);
  EXPECT_EQ(find_preset_index("media.volume_up"), 80u);
  EXPECT_EQ(find_preset_index("tracewhirl.floater_hide"), kPresetCount - 1);
  for (std::string_view absent : {"Browser.Back", "browser.back ", "browser", "", "fun.unknown"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(find_preset_index(absent), std::nullopt);
  }
}

TEST(PresetIds, HoldsEachIdOnce) {
  std::set<std::string_view> seen;
  for (std::string_view id : preset_ids()) {
    EXPECT_TRUE(seen.insert(id).second) << id;
    EXPECT_EQ(find_preset_index(id), seen.size() - 1) << id;
  }
  EXPECT_EQ(seen.size(), kPresetCount);
}

}  // namespace
}  // namespace tw::config

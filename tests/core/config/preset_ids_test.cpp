/*
 * Checks the fixed list of preset ids, the lookup from an id to its position, and the agreement
 * between the list and the translation key manifest read from the source tree.
 */
#include "core/config/preset_ids.h"

#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tw::config {
namespace {

TEST(PresetIds, FindsWholeIdsCaseSensitively) {
  // These positions pin the order of the list: an id inserted before media.volume_up would shift
  // it from 80 to 81.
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
    // With no repeats the set grows by one each round, so after the third id its size is 3 and the
    // index expected is 2.
    EXPECT_EQ(find_preset_index(id), seen.size() - 1) << id;
  }
  EXPECT_EQ(seen.size(), kPresetCount);
}

// Every preset has its name, description and aliases in the translation key
// manifest, and the manifest names no other preset.
TEST(PresetIds, MatchTheTranslationKeyFamilies) {
  std::ifstream manifest(TW_SOURCE_DIR "/src/core/i18n/keys.txt");
  ASSERT_TRUE(manifest.is_open());
  constexpr std::string_view kPrefix = "preset.action.";
  std::set<std::string> from_keys;
  for (std::string line; std::getline(manifest, line);) {
    const std::string key = line.substr(0, line.find('\t'));
    if (!key.starts_with(kPrefix)) continue;
    // Ids hold dots themselves, so the last dot marks the suffix: preset.action.browser.back.name
    // gives the id browser.back and the suffix name.
    const std::size_t dot = key.rfind('.');
    const std::string suffix = key.substr(dot + 1);
    EXPECT_TRUE(suffix == "name" || suffix == "description" || suffix == "aliases") << key;
    from_keys.insert(key.substr(kPrefix.size(), dot - kPrefix.size()));
  }
  const std::set<std::string> ids(preset_ids().begin(), preset_ids().end());
  EXPECT_EQ(from_keys, ids);
}

}  // namespace
}  // namespace tw::config

#include "core/shell/snip/layout_cache.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::snip {
namespace {

TEST(SnipLayoutCache, KeepsTheMostRecentThirtyTwo) {
  std::vector<std::string> built;
  TextLayoutCache cache([&](std::string_view text, std::int32_t size) {
    built.push_back(std::string(text) + "@" + std::to_string(size));
    if (text == "bad") return std::shared_ptr<const TextLayout>();
    auto layout = std::make_shared<TextLayout>();
    layout->width = static_cast<std::uint32_t>(size);
    return std::shared_ptr<const TextLayout>(layout);
  });
  const auto first = cache.get("t0", 14);
  ASSERT_NE(first, nullptr);
  // Same text, another size: a layout of its own.
  EXPECT_NE(cache.get("t0", 20), first);
  for (int i = 1; i < 31; ++i) cache.get("t" + std::to_string(i), 14);
  EXPECT_EQ(cache.size(), 32u);
  // A hit shares the layout and makes it the most recent.
  EXPECT_EQ(cache.get("t0", 14), first);
  EXPECT_EQ(built.size(), 32u);
  // The 33rd pair drops the least recent, ("t0", 20), and keeps ("t0", 14).
  cache.get("t31", 14);
  EXPECT_EQ(cache.size(), 32u);
  EXPECT_EQ(cache.get("t0", 14), first);
  EXPECT_EQ(built.size(), 33u);
  cache.get("t0", 20);
  EXPECT_EQ(built.size(), 34u);
  // A failed build gives none and is not kept.
  EXPECT_EQ(cache.get("bad", 14), nullptr);
  EXPECT_EQ(cache.get("bad", 14), nullptr);
  EXPECT_EQ(built.size(), 36u);
  EXPECT_EQ(cache.size(), 32u);
}

}  // namespace
}  // namespace tw::snip

#include "fx/effect/effect.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::IsOkAnd;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(MakeEffect, OnlyTheNineNamesAsWrittenMakeAnEffect) {
  const std::string long_name(200, 'c');
  for (const char* name : {"Snow", "snow ", " snow", "money rain", "blackhole", ""}) {
    EXPECT_EQ(make_effect(name, 64, 48, 1, 1, std::nullopt), nullptr) << '"' << name << '"';
  }
  EXPECT_EQ(make_effect(long_name, 64, 48, 1, 1, std::nullopt), nullptr);
  EXPECT_EQ(make_effect(std::string_view("crack\0", 6), 64, 48, 1, 1, std::nullopt), nullptr);
  for (std::uint8_t n = 0; n < 9; ++n) {
    EXPECT_NE(make_effect(*effect_name(n), 64, 48, 1, 1, std::nullopt), nullptr) << int{n};
  }
  EXPECT_EQ(effect_name(9), std::nullopt);
}

TEST(MakeEffect, NoSizeGivesNoEffectWhateverTheName) {
  const std::pair<std::int32_t, std::int32_t> sizes[] = {
      {0, 48}, {64, 0}, {-1, 48}, {64, -1}, {kMin, 48}, {64, kMin}, {kMin, kMin}};
  for (std::uint8_t n = 0; n < 9; ++n) {
    for (const auto& [w, h] : sizes) {
      EXPECT_EQ(make_effect(*effect_name(n), w, h, 0, 0, std::vector<std::uint32_t>(4, 0)), nullptr)
          << *effect_name(n) << " " << w << "x" << h;
    }
  }
}

TEST(MakeEffect, ACaptureOfTheWrongLengthIsDroppedAndTheEffectStillMade) {
  for (const char* name : {"bomb", "black_hole", "crack"}) {
    for (const std::size_t len :
         {std::size_t{64 * 48 - 1}, std::size_t{64 * 48 + 1}, std::size_t{0}}) {
      EXPECT_NE(make_effect(name, 64, 48, 1, 1, std::vector<std::uint32_t>(len, 0xFF000000u)),
                nullptr)
          << name << " " << len;
    }
  }
}

TEST(MakeEffect, EveryNameMakesADrawnEffect) {
  const std::int32_t w = 160;
  const std::int32_t h = 90;
  for (const char* name : {"crack", "snow", "hearts", "meteors", "confetti", "money_rain",
                           "fireworks", "black_hole", "bomb"}) {
    SCOPED_TRACE(name);
    // A capture of the right size reaches only the bomb and the black hole.
    auto effect =
        make_effect(name, w, h, 80, 45, std::vector<std::uint32_t>(std::size_t{w * h}, ~0u));
    ASSERT_NE(effect, nullptr);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
    bool lit = false;
    for (const float t : {0.0f, 0.5f, 1.0f, 2.0f}) {
      ASSERT_THAT(effect->render({pixels, w, h}, t, 0.05f), IsOkAnd(true)) << t;
      lit = lit || std::ranges::any_of(pixels, [](std::uint32_t px) { return px != 0; });
    }
    EXPECT_TRUE(lit);
  }
}

}  // namespace
}  // namespace tw::fx

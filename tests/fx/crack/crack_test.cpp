#include "fx/crack/crack.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effect_frames.h"
#include "fx/effect/headless.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::IsOkAnd;

constexpr std::uint64_t kSeed = 0x2545F4914F6CDD1Du;

TEST(Crack, AtTheStartOnlyTheImpactLightAndTheChipsAtTheOriginShow) {
  for (const auto& [w, h] : {std::pair{320, 180}, std::pair{1920, 1080}}) {
    Frame f(w, h);
    const float ox = static_cast<float>(w) * 0.3f;
    const float oy = static_cast<float>(h) * 0.6f;
    Crack crack(w, h, ox, oy, kSeed);
    ASSERT_THAT(crack.render(f.canvas(), 0, 0), IsOkAnd(true));
    const float limit = 40.0f * static_cast<float>(h) / 1080.0f;
    int lit = 0;
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - ox;
        const float dy = static_cast<float>(y) + 0.5f - oy;
        const std::uint32_t px = f.pixels[static_cast<std::size_t>(y) * w + x];
        lit += px != 0;
        if (std::sqrt(dx * dx + dy * dy) > limit) {
          ASSERT_EQ(px, 0u) << x << "," << y;
        }
      }
    }
    EXPECT_GT(lit, 0) << w;
  }
}

TEST(Crack, FadedOutFramesAreBlankUntilItEnds) {
  Frame f(320, 180);
  Crack crack(320, 180, 100, 90, kSeed);
  ASSERT_THAT(crack.render(f.canvas(), 1.0f, 0.016f), IsOkAnd(true));
  EXPECT_TRUE(std::ranges::any_of(f.pixels, [](std::uint32_t px) { return px != 0; }));
  for (const float t : {2.95f, 3.0f, 3.0999f}) {
    ASSERT_THAT(crack.render(f.canvas(), t, 0.016f), IsOkAnd(true)) << t;
    EXPECT_TRUE(std::ranges::all_of(f.pixels, [](std::uint32_t px) { return px == 0; })) << t;
  }
  EXPECT_THAT(crack.render(f.canvas(), 3.1f, 0.016f), IsOkAnd(false));
}

TEST(Crack, EveryOriginGrowsThirteenRaysFromTheImpact) {
  const struct { float x, y; } origins[] = {{0, 0}, {1919, 1079}, {960, 540}, {-50, 2000}};
  for (const auto& o : origins) {
    Crack crack(1920, 1080, o.x, o.y, kSeed);
    int rays = 0;
    for (const CrackSegment& seg : crack.segments()) {
      rays += seg.x0 == o.x && seg.y0 == o.y && seg.d0 == 0.0f;
    }
    EXPECT_EQ(rays, 13) << o.x << "," << o.y;
  }
}

TEST(Crack, AWholePlaybackStaysPremultipliedAndRepeatsForOneSeed) {
  std::vector<std::uint64_t> runs[2];
  for (auto& run : runs) {
    Frame f(320, 180);
    Crack crack(320, 180, 200, 40, kSeed);
    bool ok = true;
    const auto frames =
        play_headless(crack, f.canvas(), kFramePeriod, [&](std::int64_t, float, Canvas c) {
          ok = ok && premultiplied(c.pixels);
          run.push_back(digest(c.pixels));
        });
    // 3.1 s at 60 frames a second, the last one answering false.
    EXPECT_THAT(frames, IsOkAnd(187));
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0][10], runs[0][100]);
}

TEST(Crack, FourKFramesAcrossItsLifeStayPremultiplied) {
  Frame f(3840, 2160);
  Crack crack(3840, 2160, 3000, 500, kSeed);
  for (const float t : {0.0f, 0.1f, 1.2f, 2.5f, 2.9f}) {
    ASSERT_THAT(crack.render(f.canvas(), t, 0.016f), IsOkAnd(true));
    EXPECT_TRUE(premultiplied(f.pixels)) << t;
    EXPECT_TRUE(std::ranges::any_of(f.pixels, [](std::uint32_t px) { return px != 0; })) << t;
  }
}

}  // namespace
}  // namespace tw::fx

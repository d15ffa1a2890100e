/*
 * Draws the hearts effect into in-memory frames and checks its timeline from the lit pixels and
 * from the lists of hearts and hues it exposes. Calls to render pass the time since the start and
 * the step since the last frame, with time rising within a test, and the result turns false once
 * the effect has ended. Fixed seeds make the runs repeatable.
 */
#include "fx/hearts/hearts.h"

#include <cstdint>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effect_frames.h"
#include "fx/effect/headless.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::IsOkAnd;

constexpr std::uint64_t kSeed = 0x2545F4914F6CDD1Du;

TEST(Hearts, TheBigHeartStartsInvisible) {
  Frame f(1920, 1080);
  Hearts hearts(1080, 960, 540, kSeed);
  ASSERT_THAT(hearts.render(f.canvas(), 0, 0), IsOkAnd(true));
  EXPECT_FALSE(any_lit(f.pixels));
  ASSERT_THAT(hearts.render(f.canvas(), 0.2f, 0.016f), IsOkAnd(true));
  // (960, 540) is the origin given to the constructor, so by 0.2 s the big heart must cover its
  // own centre.
  EXPECT_NE(f.at(960, 540), 0u);
}

TEST(Hearts, ThirtyFourPinkOrMagentaHeartsAreAllMadeBySeventeenTenths) {
  for (const std::uint64_t seed : {kSeed, std::uint64_t{1}, std::uint64_t{0xC0FFEE}}) {
    Frame f(640, 360);
    Hearts hearts(360, 320, 200, seed);
    // Frames need not fall exactly on 1.7 s, so this latch has the count checked once, on the
    // first frame at or past it.
    bool made_by_then = false;
    const auto frames =
        play_headless(hearts, f.canvas(), kFramePeriod, [&](std::int64_t, float t, Canvas) {
          if (t < 0.25f) {
            EXPECT_TRUE(hearts.hues().empty()) << t;
          }
          if (t < 1.7f) {
            EXPECT_LT(hearts.hues().size(), 34u) << t;
          }
          if (t >= 1.7f && !made_by_then) {
            EXPECT_EQ(hearts.hues().size(), 34u) << t;
            made_by_then = true;
          }
        });
    ASSERT_TRUE(frames.has_value());
    EXPECT_TRUE(made_by_then);
    ASSERT_EQ(hearts.hues().size(), 34u);
    // Both bands are half open: a hue from 0.90 up to 0.94 fails, and so does 1.0 itself.
    for (const float hue : hearts.hues()) {
      EXPECT_TRUE((hue >= 0.86f && hue < 0.90f) || (hue >= 0.94f && hue < 1.0f)) << hue;
    }
  }
}

TEST(Hearts, AGapPastTheLastSpawnMakesEveryMissingHeartAtOnceAndItStopsAtTheEnd) {
  Frame f(640, 360);
  Hearts hearts(360, 320, 200, kSeed);
  ASSERT_THAT(hearts.render(f.canvas(), 0.5f, 0.016f), IsOkAnd(true));
  EXPECT_EQ(hearts.hues().size(), 5u);  // trunc(0.25 / 1.45 × 34)
  // Time jumps by 1.5 s while the step says 0.05, so the number of hearts has to follow the time
  // and not the sum of the steps.
  ASSERT_THAT(hearts.render(f.canvas(), 2.0f, 0.05f), IsOkAnd(true));
  EXPECT_EQ(hearts.hues().size(), 34u);
  EXPECT_EQ(hearts.hearts().size(), 34u);
  EXPECT_TRUE(any_lit(f.pixels));
  ASSERT_THAT(hearts.render(f.canvas(), 4.3999f, 0.05f), IsOkAnd(true));
  EXPECT_THAT(hearts.render(f.canvas(), 4.4f, 0.05f), IsOkAnd(false));
  EXPECT_FALSE(any_lit(f.pixels));
}

TEST(Hearts, OriginsOffTheCanvasClip) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // 1e30 and NaN have no 32-bit integer value and converting them is undefined in C++, so such
  // origins must be dealt with before pixel coordinates are formed.
  const struct {
    float x, y;
  } origins[] = {{-400, -400}, {2000, 200}, {320, 5000}, {1e30f, -1e30f}, {kNaN, kNaN}};
  for (const auto& o : origins) {
    SCOPED_TRACE(::testing::Message() << o.x << "," << o.y);
    Frame f(320, 180);
    Hearts hearts(180, o.x, o.y, kSeed);
    for (const float t : {0.0f, 0.5f, 1.0f, 2.0f, 3.0f}) {
      ASSERT_THAT(hearts.render(f.canvas(), t, 0.05f), IsOkAnd(true)) << t;
      EXPECT_TRUE(premultiplied(f.pixels));
    }
  }
}

}  // namespace
}  // namespace tw::fx

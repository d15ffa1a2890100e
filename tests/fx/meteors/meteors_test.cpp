/*
 * Checks the meteor sky from both sides: the star and meteor lists fixed at construction, and the
 * pixels that render leaves at chosen times. The sky's shade is recomputed here by formula and
 * compared exactly, so a change to its colour, gradient or fade has to be made in both places.
 */
#include "fx/meteors/meteors.h"

#include <cstdint>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effect_frames.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::IsOkAnd;

constexpr std::uint64_t kSeed = 0x2545F4914F6CDD1Du;

TEST(Meteors, StarsFollowTheAspectRatio) {
  const struct {
    std::int32_t w, h;
    std::size_t stars;
  } cases[] = {{1920, 1080, 248}, {1080, 1920, 78}, {1, 10000, 0}};
  for (const auto& c : cases) {
    Meteors meteors(c.w, c.h, kSeed);
    EXPECT_EQ(meteors.stars().size(), c.stars) << c.w << "x" << c.h;
    EXPECT_EQ(meteors.meteors().size(), 9u);
  }
}

TEST(Meteors, TheSkyStartsClearAndNoHeadComesBeforeAQuarterSecond) {
  for (const std::uint64_t seed : {kSeed, std::uint64_t{1}, std::uint64_t{77}}) {
    Meteors meteors(1920, 1080, seed);
    for (const Meteor& m : meteors.meteors()) EXPECT_GE(m.delay, 0.23f) << seed;
    Frame f(1920, 1080);
    std::ranges::fill(f.pixels, 0xFFFFFFFFu);  // overwritten, never blended into
    ASSERT_THAT(meteors.render(f.canvas(), 0, 0), IsOkAnd(true));
    EXPECT_FALSE(any_lit(f.pixels)) << seed;
  }
}

TEST(Meteors, TheSkyIsANavyShadeDarkestAtTheTop) {
  Frame f(1920, 1080);
  Meteors meteors(1920, 1080, kSeed);
  // At 0.1 s the sky is at a fifth; no meteor has started and no star sits
  // in the bottom quarter.
  ASSERT_THAT(meteors.render(f.canvas(), 0.1f, 0.016f), IsOkAnd(true));
  // For the last row a is about 0.0441, so alpha is trunc(11.2) = 11, red and green truncate to 0
  // and blue to 1: the pixel is 0x0B000001. The colour is premultiplied, hence the factor a on
  // each channel.
  const float a = (0.62f - (1079.0f / 1080.0f) * 0.4f) * 0.2f;
  const std::uint32_t bottom = std::uint32_t(255.0f * a) << 24 | std::uint32_t(6.0f * a) << 16 |
                               std::uint32_t(10.0f * a) << 8 | std::uint32_t(30.0f * a);
  for (std::int32_t x = 0; x < 1920; x += 97) EXPECT_EQ(f.at(x, 1079), bottom) << x;
  ASSERT_THAT(meteors.render(f.canvas(), 2.0f, 0.016f), IsOkAnd(true));
  // With the fade complete, the same formula gives an alpha of 56 on the bottom row and 158 on the
  // top one.
  EXPECT_GT(f.at(5, 1079) >> 24, 50u);
  EXPECT_GT(f.at(5, 0) >> 24, f.at(5, 1079) >> 24);
  EXPECT_THAT(meteors.render(f.canvas(), 4.79f, 0.016f), IsOkAnd(true));
  EXPECT_THAT(meteors.render(f.canvas(), 4.8f, 0.016f), IsOkAnd(false));
}

}  // namespace
}  // namespace tw::fx

/*
 * Runs the falling-money effect, partly through the headless player and partly by hand with large
 * time jumps, and checks how many items it makes, when its glints show and when it ends. The glint
 * test looks up freshly made glints in the effect's list and then reads the pixel where each one's
 * ray should be, so it repeats the effect's own ray geometry.
 */
#include "fx/money_rain/money_rain.h"

#include <cstdint>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effect_frames.h"
#include "fx/effect/headless.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::IsOkAnd;

constexpr std::uint64_t kSeed = 0x2545F4914F6CDD1Du;

TEST(MoneyRain, HowMuchFallsFollowsTheAspectRatioWithinSixtyAndTwoHundred) {
  const struct {
    std::int32_t w, h, total;
  } cases[] = {{1920, 1080, 110}, {3840, 1080, 200}, {1080, 1920, 60}, {10000, 1, 200}};
  for (const auto& c : cases) {
    EXPECT_EQ(MoneyRain(c.w, c.h, kSeed).total(), c.total) << c.w << "x" << c.h;
  }
}

TEST(MoneyRain, GlintsAreFewAndShowOnTheFrameTheyAreMade) {
  Frame f(640, 360);
  MoneyRain rain(640, 360, kSeed);
  std::size_t made = 0;
  float last_t = 0;
  const auto frames =
      play_headless(rain, f.canvas(), kFramePeriod, [&](std::int64_t frame, float t, Canvas) {
        ASSERT_LE(rain.glints().size(), 40u) << t;
        // This must equal the step the player hands to render, because new glints are picked out
        // below by an exact float comparison with 0.25 − dt. With any other value none would
        // match, and the check on `made` would fail.
        const float dt = frame == 0 ? 0.0f : frame_step(kFramePeriod);
        last_t = t;
        for (const Glint& g : rain.glints()) {
          // Stepped once already: drawn at strength 4 × (0.25 − dt).
          if (g.life != 0.25f - dt) continue;
          ++made;
          // The left end of its horizontal ray, beyond the coin.
          const float e = 4.0f * g.life;
          // With a step of 1/60 s, e is 0.933 and the sampled point lies 0.9 × 0.96 = 0.864 of the
          // glint's size to the left of its centre.
          const auto x = static_cast<std::int32_t>(g.x - 0.9f * (0.4f + 0.6f * e) * g.size);
          const auto y = static_cast<std::int32_t>(g.y);
          // Before the fade, and with the ray's row on the canvas.
          if (t < 4.0f && g.y >= 0.5f && x >= 0 && x < 640 && y < 360) {
            EXPECT_NE(f.at(x, y), 0u) << t;
          }
        }
        if (t >= 2.6f) {
          EXPECT_EQ(rain.spawned(), rain.total());
        }
      });
  ASSERT_TRUE(frames.has_value());
  EXPECT_GT(made, 0u);
  // The run may pass 4.6 s by about one frame, since the end is noticed on the first frame at or
  // after it. It may also stop sooner, once no items are left.
  EXPECT_LE(last_t, 4.6f + 0.017f);
  EXPECT_TRUE(last_t >= 4.6f || rain.items().empty()) << last_t;
}

TEST(MoneyRain, EverythingHasFallenOutOrIsCutAtTheEnd) {
  Frame f(320, 180);
  MoneyRain rain(320, 180, kSeed);
  ASSERT_THAT(rain.render(f.canvas(), 0.5f, 0.05f), IsOkAnd(true));
  EXPECT_GT(rain.spawned(), 0);
  ASSERT_THAT(rain.render(f.canvas(), 1.0f, 0.05f), IsOkAnd(true));
  EXPECT_THAT(rain.render(f.canvas(), 4.6f, 0.05f), IsOkAnd(false));
  // No frame ran between 1.0 s and 4.6 s, yet the count must be complete, even though that last
  // call reported the end.
  EXPECT_EQ(rain.spawned(), rain.total());
}

}  // namespace
}  // namespace tw::fx

/*
 * Follows the snow effect through its three phases: the first fill, the inflow from the top, and
 * the emptying after seven seconds. The count of flakes ever made shows whether new ones appeared,
 * while the list of live flakes shows what is still falling and where. Some tests call render with
 * chosen times and steps, and one lets the headless player run the effect to its end.
 */
#include "fx/snow/snow.h"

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

TEST(Snow, TheFirstFillFollowsTheAspectRatioAndOnlyAQuickFirstFrameGetsIt) {
  const struct {
    std::int32_t w, h;
    float t;
    std::int64_t flakes;
  } cases[] = {
      {1920, 1080, 0.0f, 106}, {1080, 1920, 0.0f, 33}, {1920, 1080, 0.2f, 0}, {1, 10000, 0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.t);
    Frame f(c.w, c.h);
    Snow snow(c.w, c.h, kSeed);
    ASSERT_THAT(snow.render(f.canvas(), c.t, 0), IsOkAnd(true));
    EXPECT_EQ(snow.spawned(), c.flakes);
  }
}

TEST(Snow, ASlowStartStillGetsTheInflow) {
  Frame f(640, 360);
  Snow snow(640, 360, kSeed);
  // Starting at 0.2 s skips the first fill. The loop stops after the first frame that makes
  // flakes, so they are seen while still above the top edge.
  float t = 0.2f;
  for (; t < 1.0f && snow.spawned() == 0; t += 0.05f) {
    ASSERT_THAT(snow.render(f.canvas(), t, 0.05f), IsOkAnd(true));
  }
  EXPECT_GT(snow.spawned(), 0);
  EXPECT_LT(snow.spawned(), 5);  // flakes from the top, not a fill
  for (const Flake& flake : snow.flakes()) EXPECT_LT(flake.y, 0.0f);
}

TEST(Snow, NothingFallsInAfterSevenSecondsAndItEndsWhenTheSkyIsEmpty) {
  Frame f(640, 360);
  Snow snow(640, 360, kSeed);
  // −1 means seven seconds have not been reached yet; the first frame at or past them stores the
  // count that later frames must keep.
  std::int64_t at_seven = -1;
  float last_t = 0;
  std::size_t last_flakes = 0;
  const auto frames =
      play_headless(snow, f.canvas(), kFramePeriod, [&](std::int64_t, float t, Canvas) {
        if (t >= 7.0f && at_seven < 0) at_seven = snow.spawned();
        if (t >= 7.0f) {
          EXPECT_EQ(snow.spawned(), at_seven) << t;
        }
        // Every frame before the last went on, so it had flakes or time left.
        if (last_t >= 7.0f) {
          EXPECT_GT(last_flakes, 0u) << last_t;
        }
        // Stored after the checks above, so that on the next frame these values describe the frame
        // before it.
        last_t = t;
        last_flakes = snow.flakes().size();
      });
  ASSERT_TRUE(frames.has_value());
  EXPECT_GE(last_t, 7.0f);
  EXPECT_TRUE(last_t >= 10.0f || last_flakes == 0) << last_t;
  EXPECT_LT(last_t, 10.02f);
}

TEST(Snow, FlakesThatLeaveTheSidesOrTheBottomAreDropped) {
  Frame f(640, 360);
  Snow snow(640, 360, kSeed);
  // Margins scale with the height from a base of 1080. Here s is 1/3, so a flake may go 6.7 pixels
  // below the canvas or 13.3 beyond either side before it has to be gone.
  const float s = 360.0f / 1080.0f;
  for (float t = 0; t < 9.0f; t += 0.05f) {
    // Only success is asserted, not true: past seven seconds the sky may already be empty, and
    // render then reports the end.
    ASSERT_TRUE(snow.render(f.canvas(), t, 0.05f).has_value());
    for (const Flake& flake : snow.flakes()) {
      ASSERT_LT(flake.y, 360.0f + 20.0f * s);
      ASSERT_GT(flake.x, -40.0f * s);
      ASSERT_LT(flake.x, 640.0f + 40.0f * s);
    }
  }
}

}  // namespace
}  // namespace tw::fx

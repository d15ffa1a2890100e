#include "fx/effect/headless.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using namespace std::chrono_literals;
using tw::testing::HasCode;
using tw::testing::IsOkAnd;

struct Step {
  float t;
  float dt;
};

// Records t and dt and answers true until frame `last`, or fails at frame
// `fail_at`.
class Recorder final : public Effect {
 public:
  explicit Recorder(int last, int fail_at = -1) : last_(last), fail_at_(fail_at) {}
  Result<bool> render(Canvas canvas, float t, float dt) override {
    steps.push_back({t, dt});
    const int n = static_cast<int>(steps.size()) - 1;
    if (n == fail_at_) return fail(ErrorCode::kInternal, "failed to spawn thread");
    canvas.pixels[0] = static_cast<std::uint32_t>(n);
    return n < last_;
  }
  std::vector<Step> steps;

 private:
  int last_;
  int fail_at_;
};

TEST(PlayHeadless, StepsTimeLikeThePlayerAndStopsWhenTheEffectIsDone) {
  std::vector<std::uint32_t> px(4, 0);
  Recorder effect(3);
  std::vector<std::int64_t> seen;
  EXPECT_THAT(play_headless(effect, {px, 2, 2}, kFramePeriod,
                            [&](std::int64_t frame, float, Canvas c) {
                              EXPECT_EQ(c.pixels[0], static_cast<std::uint32_t>(frame));
                              seen.push_back(frame);
                            }),
              IsOkAnd(4));
  EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 2, 3));
  ASSERT_EQ(effect.steps.size(), 4u);
  EXPECT_EQ(effect.steps[0].t, 0.0f);
  EXPECT_EQ(effect.steps[0].dt, 0.0f);
  EXPECT_FLOAT_EQ(effect.steps[3].t, 0.050001f);
  EXPECT_FLOAT_EQ(effect.steps[3].dt, 0.016667f);
}

TEST(PlayHeadless, LongStepsAreCappedAndAnEndlessEffectEndsAfterFifteenSeconds) {
  std::vector<std::uint32_t> px(1, 0);
  Recorder endless(1 << 30);
  // Frames at 0, 1, …, 15 and 16 s: the one starting after 15 s is the last.
  EXPECT_THAT(play_headless(endless, {px, 1, 1}, 1s), IsOkAnd(17));
  EXPECT_EQ(endless.steps.back().t, 16.0f);
  EXPECT_EQ(endless.steps.back().dt, kLongestFrameStep);
}

TEST(PlayHeadless, TheEffectsErrorEndsThePlay) {
  std::vector<std::uint32_t> px(1, 0);
  Recorder failing(100, 2);
  EXPECT_THAT(play_headless(failing, {px, 1, 1}), HasCode(ErrorCode::kInternal));
  EXPECT_EQ(failing.steps.size(), 3u);
}

}  // namespace
}  // namespace tw::fx

#include "fx/fireworks/fireworks.h"

#include <array>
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
constexpr std::array<float, 6> kLaunch = {0.0f, 0.28f, 0.55f, 0.85f, 1.15f, 1.35f};

bool gold(const Spark& s) {
  return s.colour.r == 255 && s.colour.g == 214 && s.colour.b == 120;
}

// Plays a whole show, checking every frame: rockets start on their first
// frame at or after their time, each burst adds 110 to 159 sparks (a kind-2
// burst gold on even sparks), and it goes on exactly while something is left.
void play_show(std::uint64_t seed, bool& saw_kind_two) {
  Frame f(640, 360);
  Fireworks show(640, 360, seed);
  std::array<bool, 6> burst_before{};
  float previous_t = 0;
  bool ended = false;
  const auto frames =
      play_headless(show, f.canvas(), kFramePeriod, [&](std::int64_t frame, float t, Canvas) {
        const float dt = frame == 0 ? 0.0f : frame_step(kFramePeriod);
        previous_t = t;
        const auto rockets = show.rockets();
        std::size_t bursts = 0;
        std::uint8_t kind = 0;
        for (std::size_t i = 0; i < rockets.size(); ++i) {
          EXPECT_EQ(rockets[i].launched, t >= kLaunch[i]) << i << " at " << t;
          if (rockets[i].burst && !burst_before[i]) {
            ++bursts;
            kind = rockets[i].kind;
          }
          burst_before[i] = rockets[i].burst;
        }
        std::vector<Spark> fresh;
        for (const Spark& s : show.sparks()) {
          if (s.max_life >= 1.2f && s.life == s.max_life - dt) fresh.push_back(s);
        }
        EXPECT_GE(fresh.size(), 110 * bursts) << t;
        EXPECT_LE(fresh.size(), 159 * bursts) << t;
        if (bursts == 1 && kind == 2) {
          saw_kind_two = true;
          for (std::size_t j = 0; j < fresh.size(); ++j) EXPECT_EQ(gold(fresh[j]), j % 2 == 0) << j;
        }
        const bool all_burst =
            std::ranges::all_of(rockets, [](const Rocket& r) { return r.burst; });
        ended = all_burst && show.sparks().empty() && show.flashes().empty();
      });
  ASSERT_TRUE(frames.has_value());
  EXPECT_TRUE(ended);  // the last frame, and only it, had nothing left
  EXPECT_LT(previous_t, 8.0f);
}

TEST(Fireworks, RocketsLaunchOnTimeBurstIntoTheirSparksAndTheShowEndsWhenAllIsGone) {
  bool saw_kind_two = false;
  for (std::uint64_t seed = kSeed; !saw_kind_two && seed < kSeed + 20; ++seed) {
    play_show(seed, saw_kind_two);
    if (HasFailure()) return;
  }
  EXPECT_TRUE(saw_kind_two);
}

TEST(Fireworks, TheFirstFrameLaunchesTheFirstRocketOnly) {
  Frame f(640, 360);
  Fireworks show(640, 360, kSeed);
  ASSERT_THAT(show.render(f.canvas(), 0, 0), IsOkAnd(true));
  EXPECT_TRUE(show.rockets()[0].launched);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(show.rockets()[i].launched) << i;
  EXPECT_EQ(show.sparks().size(), 2u);  // its trail
}

TEST(Fireworks, ASparkIsDrawnWhileItLivesAndVisiblyBright) {
  const struct {
    float life, max_life;
    bool alive, drawn;
  } cases[] = {
      {0.01f, 1.5f, false, false},  // its life ends in this frame
      {0.3f, 1.5f, true, true},
      {0.0175f, 1.5f, true, false},  // alive, but too dim to draw
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    Frame f(64, 64);
    Spark spark;
    spark.x = 32;
    spark.y = 32;
    spark.vx = 100;
    spark.vy = -50;
    spark.life = c.life;
    spark.max_life = c.max_life;
    spark.colour = {255, 120, 40};
    spark.size = 2;
    EXPECT_EQ(step_spark(spark, 0.0167f, 0.97f, 1.0f, 1.0f, f.canvas()), c.alive);
    EXPECT_EQ(any_lit(f.pixels), c.drawn);
    EXPECT_TRUE(premultiplied(f.pixels));
  }
}

}  // namespace
}  // namespace tw::fx

// What every drawn effect promises, whatever it draws: premultiplied frames,
// one animation per seed, an end of its own, and no harm from odd canvases.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effect_frames.h"
#include "fx/confetti/confetti.h"
#include "fx/effect/effect.h"
#include "fx/effect/headless.h"
#include "fx/fireworks/fireworks.h"
#include "fx/hearts/hearts.h"
#include "fx/meteors/meteors.h"
#include "fx/money_rain/money_rain.h"
#include "fx/snow/snow.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::IsOkAnd;

constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15u;

struct Drawn {
  std::string name;
  // Its fixed end in seconds; 0 for one that ends only when all it made is gone.
  float end;
  std::function<std::unique_ptr<Effect>(std::int32_t w, std::int32_t h, std::uint64_t seed)> make;
};

const std::vector<Drawn>& drawn_effects() {
  static const std::vector<Drawn> all = {
      {"snow", 10.0f,
       [](std::int32_t w, std::int32_t h, std::uint64_t seed) {
         return std::make_unique<Snow>(w, h, seed);
       }},
      {"hearts", 4.4f,
       [](std::int32_t w, std::int32_t h, std::uint64_t seed) {
         return std::make_unique<Hearts>(h, static_cast<float>(w) * 0.4f,
                                         static_cast<float>(h) * 0.55f, seed);
       }},
      {"meteors", 4.8f,
       [](std::int32_t w, std::int32_t h, std::uint64_t seed) {
         return std::make_unique<Meteors>(w, h, seed);
       }},
      {"confetti", 3.8f,
       [](std::int32_t w, std::int32_t h, std::uint64_t seed) {
         return std::make_unique<Confetti>(w, h, seed);
       }},
      {"money_rain", 4.6f,
       [](std::int32_t w, std::int32_t h, std::uint64_t seed) {
         return std::make_unique<MoneyRain>(w, h, seed);
       }},
      {"fireworks", 0.0f,
       [](std::int32_t w, std::int32_t h, std::uint64_t seed) {
         return std::make_unique<Fireworks>(w, h, seed);
       }},
  };
  return all;
}

TEST(DrawnEffects, AWholePlaybackStaysPremultipliedRepeatsForOneSeedAndEndsByItself) {
  for (const Drawn& d : drawn_effects()) {
    SCOPED_TRACE(d.name);
    std::vector<std::uint64_t> runs[2];
    float last_t = 0;
    for (auto& run : runs) {
      Frame f(640, 360);
      auto effect = d.make(640, 360, kSeed);
      bool ok = true;
      const auto frames =
          play_headless(*effect, f.canvas(), kFramePeriod, [&](std::int64_t, float t, Canvas c) {
            ok = ok && premultiplied(c.pixels);
            run.push_back(digest(c.pixels));
            last_t = t;
          });
      ASSERT_TRUE(frames.has_value());
      EXPECT_TRUE(ok);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_GT(std::ranges::count_if(runs[0], [&](std::uint64_t h) { return h != runs[0][0]; }), 0);
    // It asked to stop; the player's 15 s cap never had to.
    EXPECT_LT(last_t, 15.0f);
    if (d.end > 0) {
      EXPECT_LE(last_t, d.end + 0.017f);
    }
  }
}

TEST(DrawnEffects, FourKFramesSpreadOverThePlaybackStayPremultiplied) {
  Frame f(3840, 2160);
  for (const Drawn& d : drawn_effects()) {
    SCOPED_TRACE(d.name);
    auto effect = d.make(3840, 2160, kSeed);
    bool lit = false;
    for (const float t : {0.0f, 0.6f, 1.2f, 2.0f, 3.0f}) {
      ASSERT_THAT(effect->render(f.canvas(), t, t == 0 ? 0.0f : 0.05f), IsOkAnd(true)) << t;
      EXPECT_TRUE(premultiplied(f.pixels)) << t;
      lit = lit || any_lit(f.pixels);
    }
    EXPECT_TRUE(lit);
  }
}

TEST(DrawnEffects, DegenerateCanvasesStayInsideAndStillEnd) {
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{1, 1}, {1, 10000}, {10000, 1}};
  for (const Drawn& d : drawn_effects()) {
    for (const auto& [w, h] : sizes) {
      SCOPED_TRACE(d.name + " " + std::to_string(w) + "x" + std::to_string(h));
      Frame f(w, h);
      auto effect = d.make(w, h, kSeed);
      if (d.end > 0) {
        for (const float t : {0.0f, 0.4f, 1.0f, 2.0f, 3.0f}) {
          ASSERT_TRUE(effect->render(f.canvas(), t, 0.05f).has_value()) << t;
          EXPECT_TRUE(premultiplied(f.pixels)) << t;
        }
        EXPECT_THAT(effect->render(f.canvas(), d.end, 0.05f), IsOkAnd(false));
      } else {
        const auto frames = play_headless(*effect, f.canvas(), std::chrono::milliseconds(50));
        ASSERT_TRUE(frames.has_value());
        EXPECT_LT(*frames, 15 * 20);
      }
    }
  }
}

TEST(DrawnEffects, AFirstFrameLongAfterTheEndStopsWithABlankCanvas) {
  for (const Drawn& d : drawn_effects()) {
    if (d.end == 0) continue;
    SCOPED_TRACE(d.name);
    Frame f(320, 180);
    std::ranges::fill(f.pixels, 0xFF204060u);
    auto effect = d.make(320, 180, kSeed);
    EXPECT_THAT(effect->render(f.canvas(), 100.0f, 0.05f), IsOkAnd(false));
    EXPECT_FALSE(any_lit(f.pixels));
  }
}

}  // namespace
}  // namespace tw::fx

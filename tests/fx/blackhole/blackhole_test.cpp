/*
 * Tests the black hole effect, from its star hash and its radius and strength curve up to whole
 * rendered playbacks. A BlackHole is built for a canvas size, a centre, an optional captured
 * picture, a seed and a worker count; render then takes the absolute time and the step since the
 * last frame, and answers false once the effect is over. Pixels are checked against values
 * computed here, between worker counts, and against recorded digests. Since particles carry over
 * from frame to frame, two holes can be compared only after the same sequence of render calls.
 */
#include "fx/blackhole/blackhole.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "effect_frames.h"
#include "fx/bands/bands.h"
#include "fx/effect/headless.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::ErrText;
using tw::testing::IsOkAnd;

// Shared by all holes here, so that runs can be compared byte for byte. The recorded digests below
// were taken with this seed and have to be recorded again if it changes.
constexpr std::uint64_t kSeed = 0x5DEECE66Du;

// Accepts positions 1 to 14 of each 16-pixel cell on both axes: (17, 5) passes, (16, 5) does not.
// Pixels at a cell's edge are left out because resampling could mix in the neighbouring cell.
bool block_interior(std::int32_t x, std::int32_t y) {
  return x % 16 != 0 && x % 16 != 15 && y % 16 != 0 && y % 16 != 15;
}

// The star hash written out again, from its definition.
std::uint32_t expected_star(std::uint32_t x, std::uint32_t y) {
  // The products are meant to wrap modulo 2³², which unsigned arithmetic guarantees; signed
  // integers would overflow here.
  std::uint32_t h = (x * 2376512323u) ^ (y * 3625334849u);
  h = h ^ (h >> 13);
  h = h * 2246822507u;
  if ((h ^ (h >> 16)) % 512 != 0) return 0x060610u;
  // c runs from 0 to 135, so red and green run from 120 to 255 and stay within their byte. Blue
  // starts 20 higher and would pass 255 from c = 116 on, hence the cap: c = 0 gives 120, 120, 140
  // and c = 135 gives white.
  const std::uint32_t c = (h >> 24) % 136;
  const std::uint32_t blue = c + 140 > 255 ? 255 : c + 140;
  return (c + 120) * 65536 + (c + 120) * 256 + blue;
}

TEST(BlackHole, StarsFollowTheirHash) {
  int stars = 0;
  for (std::int32_t y = 0; y < 200; ++y) {
    for (std::int32_t x = 0; x < 2000; ++x) {
      const std::uint32_t c = star_colour(x, y);
      ASSERT_EQ(c, expected_star(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)))
          << x << "," << y;
      // A star's channels are all at least 120, so no star can be mistaken for the sky colour.
      stars += c != 0x060610u;
    }
  }
  // About one pixel in 512.
  EXPECT_GT(stars, 400000 / 512 / 2);
  EXPECT_LT(stars, 400000 / 512 * 2);
}

TEST(BlackHole, TheHoleOpensFeedsCollapsesAndRingsDown) {
  EXPECT_EQ(hole_at(0, 1).radius, 0.0f);
  EXPECT_EQ(hole_at(0, 1).strength, 0.0f);
  EXPECT_FLOAT_EQ(hole_at(0.35f, 1).radius, 60.0f);
  // The second argument scales the radius but not the timing: 2 × 1.45 × 60 = 174.
  EXPECT_FLOAT_EQ(hole_at(1.9f, 2).radius, 2 * 1.45f * 60.0f);
  EXPECT_EQ(hole_at(2.0f, 1).strength, 1.0f);
  EXPECT_EQ(hole_at(2.15f, 1).radius, 0.0f);
  EXPECT_LT(hole_at(2.35f, 1).strength, 0.0f);  // pushes the picture outward
  EXPECT_EQ(hole_at(2.95f, 1).strength, 0.0f);
}

TEST(BlackHole, WithoutACaptureTheSkyStartsClearDarkensWithStarsAndFades) {
  Frame f(640, 360);
  BlackHole hole(640, 360, 320, 180, std::nullopt, kSeed, 8);
  EXPECT_EQ(hole.particles().size(), 260u);
  ASSERT_THAT(hole.render(f.canvas(), 0, 0), IsOkAnd(true));
  EXPECT_FALSE(any_lit(f.pixels));

  // At 1 s, far from the hole the cover is the darkness alone; streaks add
  // light on top of it and nothing else may differ.
  ASSERT_THAT(hole.render(f.canvas(), 1.0f, 0.016f), IsOkAnd(true));
  // The scale is the canvas height over 1080, here one third. The same value has to be used as in
  // the render, or radius and darkness would not match the frame.
  const float r = hole_at(1.0f, 360.0f / 1080.0f).radius;
  const float k = hole_at(1.0f, 360.0f / 1080.0f).strength;
  const float d = 0.9f * std::pow(k, 1.3f);
  const auto m = static_cast<std::uint32_t>(d * 256.0f);
  int exact = 0;
  int checked = 0;
  for (std::int32_t y = 0; y < 360; ++y) {
    for (std::int32_t x = 0; x < 640; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - 320;
      const float dy = static_cast<float>(y) + 0.5f - 180;
      // Skips everything within 9 radii of the centre (81 is 9²), where the hole itself changes
      // the picture.
      if (dx * dx + dy * dy < 81 * r * r) continue;
      const std::uint32_t star =
          expected_star(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      // Builds the premultiplied pixel with truncation at each step. For d = 0.5 the alpha is 127
      // and m is 128, so a channel of 16 becomes 16 × 128 >> 8 = 8.
      std::uint32_t want = static_cast<std::uint32_t>(d * 255.0f) << 24;
      for (int shift = 0; shift < 24; shift += 8)
        want |= ((star >> shift & 0xFF) * m >> 8) << shift;
      const std::uint32_t got = f.at(x, y);
      ++checked;
      exact += got == want;
      for (int shift = 0; shift < 32; shift += 8) {
        ASSERT_GE(got >> shift & 0xFF, want >> shift & 0xFF) << x << "," << y;
      }
    }
  }
  // The check above sets only a lower bound for each channel, which a frame too bright everywhere
  // would pass. Requiring nine in ten pixels to match exactly closes that gap and still leaves
  // room for the streaks.
  EXPECT_GT(exact, checked * 9 / 10);

  ASSERT_THAT(hole.render(f.canvas(), 3.2f, 0.016f), IsOkAnd(true));
  EXPECT_FALSE(any_lit(f.pixels));  // no pull left and the streaks are gone
  EXPECT_THAT(hole.render(f.canvas(), 3.25f, 0.016f), IsOkAnd(false));
}

TEST(BlackHole, OverACaptureItStartsAsThePictureAndFadesItOpaqueToFortyTwo) {
  const auto picture = blocky(320, 180);
  Frame f(320, 180);
  BlackHole hole(320, 180, 100, 70, picture, kSeed, 8);
  EXPECT_EQ(hole.particles().size(), 90u);
  ASSERT_THAT(hole.render(f.canvas(), 0, 0), IsOkAnd(true));
  for (std::int32_t y = 0; y < 180; ++y) {
    for (std::int32_t x = 0; x < 320; ++x) {
      ASSERT_EQ(f.at(x, y) >> 24, 0xFFu);
      if (block_interior(x, y)) {
        // At time 0 there is no pull yet, so every pixel must come from its own place in the
        // capture.
        ASSERT_EQ(f.at(x, y), picture[static_cast<std::size_t>(y) * 320 + x]) << x << "," << y;
      }
    }
  }
  // Faded by ⌊256 × 1/6⌋ = 42: every alpha 255 × 42 >> 8.
  ASSERT_THAT(hole.render(f.canvas(), 3.2f, 0.016f), IsOkAnd(true));
  EXPECT_TRUE(std::ranges::all_of(f.pixels, [](std::uint32_t px) { return px >> 24 == 41; }));
  EXPECT_THAT(hole.render(f.canvas(), 3.25f, 0.016f), IsOkAnd(false));
}

TEST(BlackHole, ASourceOutsideTheCaptureShowsTheDestinationsStarOpaque) {
  // Near full pull the far corners sample from far outside the picture.
  const std::vector<std::uint32_t> grey(640 * 360, 0xFF808080u);
  Frame f(640, 360);
  BlackHole hole(640, 360, 320, 180, grey, kSeed, 8);
  ASSERT_THAT(hole.render(f.canvas(), 1.85f, 0), IsOkAnd(true));
  int exact = 0;
  int checked = 0;
  for (std::int32_t y = 0; y < 12; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      // Pairs each pixel of the top left corner with its mirror image in the bottom right one: (0,
      // 0) goes with (639, 359). That makes 12 × 12 × 2 = 288 checks.
      for (const auto& [px, py] : {std::pair{x, y}, std::pair{639 - x, 359 - y}}) {
        ++checked;
        const std::uint32_t got = f.at(px, py);
        // The capture is one flat grey, so finding that grey here would mean that the outside
        // source was clamped to the picture's edge instead of being replaced by a star.
        ASSERT_NE(got, 0xFF808080u) << px << "," << py;
        ASSERT_EQ(got >> 24, 0xFFu);
        exact += got == (0xFF000000u | expected_star(static_cast<std::uint32_t>(px),
                                                     static_cast<std::uint32_t>(py)));
      }
    }
  }
  EXPECT_GT(exact, checked * 9 / 10);
}

TEST(BlackHole, OneWorkerAndEightDrawTheSameBytesAndKeepPremultiplication) {
  for (const bool with_capture : {false, true}) {
    SCOPED_TRACE(with_capture ? "capture" : "no capture");
    const auto picture = blocky(640, 360);
    std::vector<std::uint64_t> runs[2];
    for (int run = 0; run < 2; ++run) {
      Frame f(640, 360);
      BlackHole hole(640, 360, 500, 90, with_capture ? std::optional(picture) : std::nullopt, kSeed,
                     run == 0 ? 1 : 8);
      bool ok = true;
      const auto frames =
          play_headless(hole, f.canvas(), kFramePeriod, [&](std::int64_t, float, Canvas c) {
            // Gathered into one flag, so a broken frame is reported once and not for each frame
            // that follows.
            ok = ok && premultiplied(c.pixels);
            // A digest per frame keeps the whole playback comparable without holding 196 frames in
            // memory.
            runs[run].push_back(digest(c.pixels));
          });
      // 3.25 s at 60 frames a second, the last answering false.
      EXPECT_THAT(frames, IsOkAnd(196));
      EXPECT_TRUE(ok);
    }
    EXPECT_EQ(runs[0], runs[1]);
  }
}

// Whole playbacks folded into one digest each: a speed change must leave
// every byte as it was. A change meant to alter the frames records them
// afresh. Windows' maths library rounds some functions differently, so the
// record is Linux's.
TEST(BlackHole, WholePlaybacksKeepTheirRecordedBytes) {
#ifdef _WIN32
  GTEST_SKIP() << "the digests are those of the Linux maths library";
#endif
  // The second size has an odd width and 97 rows, which do not divide evenly among three workers;
  // its centre lies far outside the canvas.
  const RecordedPlayback cases[] = {{200, 120, 80, 70, true, 0xf427805efc506f5du},
                                    {200, 120, 80, 70, false, 0xc1611b5e443b4606u},
                                    {333, 97, -500, 5000, true, 0x367e0432598a3044u},
                                    {333, 97, -500, 5000, false, 0x687aec4eae3b9586u}};
  for (const RecordedPlayback& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                 std::to_string(c.with_capture));
    BlackHole hole(c.w, c.h, c.cx, c.cy, capture_of(c), kSeed, 3);
    const auto played = play_digest(hole, c);
    EXPECT_THAT(played.frames, IsOkAnd(196));
    EXPECT_EQ(played.digest, c.digest);
  }
}

TEST(BlackHole, FourKFramesMatchAcrossWorkerCounts) {
  const auto picture = blocky(3840, 2160);
  for (const bool with_capture : {false, true}) {
    SCOPED_TRACE(with_capture ? "capture" : "no capture");
    Frame one(3840, 2160);
    Frame eight(3840, 2160);
    BlackHole a(3840, 2160, 3000, 400, with_capture ? std::optional(picture) : std::nullopt, kSeed,
                1);
    BlackHole b(3840, 2160, 3000, 400, with_capture ? std::optional(picture) : std::nullopt, kSeed,
                8);
    // One moment from each phase: opening, feeding, collapsing and pushing outward. Both holes
    // take the same times and steps in the same order, so their particles stay in step.
    for (const float t : {0.3f, 1.2f, 2.1f, 2.6f}) {
      ASSERT_THAT(a.render(one.canvas(), t, 0.05f), IsOkAnd(true));
      ASSERT_THAT(b.render(eight.canvas(), t, 0.05f), IsOkAnd(true));
      EXPECT_TRUE(one.pixels == eight.pixels) << t;
      EXPECT_TRUE(premultiplied(eight.pixels)) << t;
    }
  }
}

TEST(BlackHole, ACentreOffTheCanvasAndTinyCanvasesStillWork) {
  struct Case {
    std::int32_t w, h;
    float cx, cy;
  };
  const Case cases[] = {{640, 360, -500, 5000}, {1, 1, 0, 0},     {1, 1, 0.5f, 0.5f},
                        {300, 1, 150, 0},       {1, 300, 0, 150}, {5, 3, 1e9f, -1e9f}};
  for (const Case& c : cases) {
    for (const bool with_capture : {false, true}) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                   std::to_string(with_capture));
      const std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.w) * c.h, 0xFF336699u);
      BlackHole hole(c.w, c.h, c.cx, c.cy, with_capture ? std::optional(picture) : std::nullopt,
                     kSeed, 8);
      // The reach stays at 1 or more even for a single pixel with the hole on top of it, where the
      // distance to the corners is almost nothing.
      EXPECT_GE(hole.reach(), 1.0f);
      Frame f(c.w, c.h);
      bool ok = true;
      const auto frames = play_headless(
          hole, f.canvas(), std::chrono::milliseconds(50),
          [&](std::int64_t, float, Canvas canvas) { ok = ok && premultiplied(canvas.pixels); });
      // 3.25 s in steps of 50 ms; t = 3.25 may round just below the end.
      ASSERT_TRUE(frames.has_value());
      // 65 steps of 50 ms make 3.25 s, and the call at time 0 makes 66. One more is needed if the
      // last time falls just short.
      EXPECT_GE(*frames, 66);
      EXPECT_LE(*frames, 67);
      EXPECT_TRUE(ok);
    }
  }
}

TEST(BlackHole, AWorkerThatCannotStartEndsTheFrameWithAnError) {
  Frame f(64, 64);
  BlackHole hole(64, 64, 32, 32, std::nullopt, kSeed, 8);
  fail_thread_spawns_from_for_testing(3);
  // The result is kept and thread starts are restored before it is checked. The error of the band
  // pass must come out of render unchanged.
  const auto frame = hole.render(f.canvas(), 0.5f, 0.016f);
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(frame, ErrText(std::string(kSpawnFailed)));
}

}  // namespace
}  // namespace tw::fx

/*
 * Tests the bomb effect: the throw, the blast, the shattering glass, fireballs and smoke, the
 * scorched backdrop and the final fade. Building a Bomb already prepares its stage, backdrop and
 * shards; render then moves it on by absolute time and step, spawns the blast's particles once,
 * and answers false at the end. Some tests go below render to bomb_pose, draw_glass,
 * project_shard, sort_by_depth or copy_shifted, so that one stage can be checked without the
 * others drawing over it. The rest compare whole frames between worker counts, between processor
 * paths and with recorded digests.
 */
#include "fx/bomb/bomb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "effect_frames.h"
#include "fx/bands/bands.h"
#include "fx/cpu/cpu.h"
#include "fx/effect/headless.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::ErrText;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

// One seed for all bombs, so that frames can be compared byte for byte; the digests recorded below
// hold for it.
constexpr std::uint64_t kSeed = 0xD1B54A32D192ED03u;

float dist(PointF a, PointF b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(Bomb, ItIsThrownInFromTheFarSideAndRollsOntoTheBlastPoint) {
  // A blast point in the right half brings the bomb in over the right edge, and one in the left
  // half over the left edge. Offsets grow with the last field, the scale: the start lies 90 ×
  // scale outside the canvas and the landing 70 × scale short of the blast point. For the left
  // stage with scale 2 that gives −180 and 400 − 140 = 260.
  const BombStage right{1920, 1080, 1500, 500, 1.0f};
  EXPECT_FLOAT_EQ(bomb_pose(right, 0).x, 1920.0f + 90.0f);
  EXPECT_FLOAT_EQ(bomb_pose(right, 0.62f).x, 1500.0f + 70.0f);  // lands to the right
  // The roll is over by 1.2 s, after which x stays on the blast point until the explosion.
  EXPECT_FLOAT_EQ(bomb_pose(right, 1.2f).x, 1500.0f);
  EXPECT_FLOAT_EQ(bomb_pose(right, 0).yc, 0.92f * 1080.0f);

  const BombStage left{3840, 2160, 400, 1000, 2.0f};
  EXPECT_FLOAT_EQ(bomb_pose(left, 0).x, -180.0f);
  EXPECT_FLOAT_EQ(bomb_pose(left, 0.62f).x, 400.0f - 140.0f);
  EXPECT_FLOAT_EQ(bomb_pose(left, 1.5f).x, 400.0f);

  // Near the top the arc still peaks no higher than −0.15 × height.
  const BombStage high{1920, 1080, 900, 5, 1.0f};
  // Covers the flight up to the landing at 0.62 s. Smaller y is higher, so the bound of −162 keeps
  // the bomb from leaving far above the screen when the blast point is near the top.
  for (float t = 0; t < 0.62f; t += 0.01f) {
    EXPECT_GE(bomb_pose(high, t).yc, -0.15f * 1080.0f) << t;
  }
  EXPECT_EQ(bomb_pose(high, 0).flicker, 0.0f);
  // It swells before the blast.
  EXPECT_GT(bomb_pose(high, 1.84f).radius, 1.15f * bomb_pose(high, 1.2f).radius);
}

TEST(Bomb, TheFirstFrameShowsNoSparkAndTheFuseSpitsFromThenOn) {
  Frame f(1920, 1080);
  Bomb bomb(1920, 1080, 1500, 500, std::nullopt, kSeed, 8);
  ASSERT_THAT(bomb.render(f.canvas(), 0, 0), IsOkAnd(true));
  EXPECT_TRUE(bomb.fuse_sparks().empty());
  EXPECT_FALSE(any_lit(f.pixels));  // still off the right edge
  ASSERT_THAT(bomb.render(f.canvas(), 1.0f, 0.016f), IsOkAnd(true));
  EXPECT_EQ(bomb.fuse_sparks().size(), 5u);
  EXPECT_NE(f.at(1500, 500), 0u);  // the body on the blast point
  EXPECT_FALSE(bomb.exploded());
}

TEST(Bomb, TheBlastComesOnTheFirstFrameFromOnePointEightFiveAndSpawnsOnce) {
  // The second value steps over 1.85 without ever hitting it. The blast must therefore be
  // triggered by reaching or passing the moment, not by equality, since real frame times seldom
  // land on it.
  for (const float first : {1.85f, 1.86f}) {
    Frame f(640, 360);
    Bomb bomb(640, 360, 300, 200, std::nullopt, kSeed, 8);
    ASSERT_THAT(bomb.render(f.canvas(), 1.8499f, 0.016f), IsOkAnd(true));
    EXPECT_FALSE(bomb.exploded());
    ASSERT_THAT(bomb.render(f.canvas(), first, 0.016f), IsOkAnd(true));
    EXPECT_TRUE(bomb.exploded()) << first;
    EXPECT_EQ(bomb.fireballs().size(), 26u);
    EXPECT_EQ(bomb.embers().size(), 160u);
    ASSERT_THAT(bomb.render(f.canvas(), first + 0.016f, 0.016f), IsOkAnd(true));
    // One frame later no fireball is spent yet, so an unchanged 26 shows that the blast was not
    // spawned a second time.
    EXPECT_EQ(bomb.fireballs().size(), 26u);
    EXPECT_EQ(bomb.embers().size(), 160u);
  }
}

TEST(Bomb, EverySpentFireballLeavesOnePuffShownFromTheNextFrameAndItEndsAt4Point95) {
  Frame f(640, 360);
  Bomb bomb(640, 360, 300, 200, std::nullopt, kSeed, 8);
  std::size_t frames = 0;
  std::size_t last_fireballs = 0;
  std::size_t last_smoke = 0;
  std::size_t birth_frames = 0;
  const auto played =
      play_headless(bomb, f.canvas(), kFramePeriod, [&](std::int64_t, float t, Canvas) {
        // The first frame of the blast is left out: there the fireballs go from 0 to 26, and the
        // balance below would not hold. The counter is raised only once the time condition is
        // true, so it counts frames from the blast on.
        if (t >= kBombBlast && frames++ > 0) {
          EXPECT_EQ(bomb.smoke().size() - last_smoke, last_fireballs - bomb.fireballs().size())
              << t;
          // A frame draws the puffs made before it, none of its own.
          EXPECT_EQ(bomb.drawn_smoke().size(), last_smoke) << t;
          if (bomb.smoke().size() > last_smoke) ++birth_frames;
        }
        // Updated on every frame, including the skipped one, which sets the starting point for the
        // first comparison.
        last_fireballs = bomb.fireballs().size();
        last_smoke = bomb.smoke().size();
      });
  // 297 steps of a sixtieth reach 4.95 s, and the call at time 0 makes 298.
  ASSERT_THAT(played, IsOkAnd(298));  // 4.95 s at 60 frames a second
  EXPECT_TRUE(bomb.fireballs().empty());
  EXPECT_EQ(bomb.smoke().size(), 26u);
  // Births spread over several frames show that fireballs have lifetimes of their own. If all
  // ended together, the per-frame balance would be tested just once.
  EXPECT_GT(birth_frames, 1u);
}

TEST(Bomb, TheFadeAt4Point65IsTakenInSinglePrecision) {
  // ⌊256 × 0.4999996⌋ = 127, not the 128 of exact arithmetic: the opaque
  // backdrop's alpha becomes 255 × 127 >> 8.
  const std::vector<std::uint32_t> grey(320 * 180, 0xFF808080u);
  Frame f(320, 180);
  Bomb bomb(320, 180, 100, 100, grey, kSeed, 8);
  ASSERT_THAT(bomb.render(f.canvas(), 4.65f, 0.016f), IsOkAnd(true));
  std::uint32_t most = 0;
  for (const std::uint32_t px : f.pixels) most = std::max(most, px >> 24);
  // 255 × 127 = 32385, and >> 8 gives 126. With a factor of 128 the result would be 127, so this
  // one step tells the two roundings apart.
  EXPECT_EQ(most, 126u);
  ASSERT_THAT(bomb.render(f.canvas(), 4.9499f, 0.016f), IsOkAnd(true));
  EXPECT_THAT(bomb.render(f.canvas(), 4.95f, 0.016f), IsOkAnd(false));
}

TEST(Bomb, TheBackdropIsScorchedOverTheCaptureOrTranslucentWithoutOne) {
  const std::vector<std::uint32_t> grey(64 * 48, 0xFF808080u);
  // The backdrop is finished when the constructor returns, so it is read here without rendering a
  // frame. Pixel (10, 20) sits at index 20 × 64 + 10.
  Bomb over(64, 48, 10, 20, grey, kSeed, 8);
  // At the blast: full glow on a grey of 128 × 0.14; the far corner has none.
  EXPECT_EQ(over.backdrop()[20 * 64 + 10], 0xFFB85120u);
  EXPECT_EQ(over.backdrop()[47 * 64 + 63], 0xFF221A16u);
  Bomb bare(64, 48, 10, 20, std::nullopt, kSeed, 8);
  EXPECT_EQ(bare.backdrop()[20 * 64 + 10], 0xEA9A3909u);
  EXPECT_TRUE(premultiplied(bare.backdrop()));
  // Without a capture the desktop must show through where the glow has ended, so the far corner is
  // fully transparent instead of dark.
  EXPECT_EQ(bare.backdrop()[47 * 64 + 63] >> 24, 0u);
}

TEST(Bomb, TheBlastHoleAndTheInnerRingMakeNoShards) {
  Bomb bomb(1920, 1080, 700, 400, std::nullopt, kSeed, 8);
  const PointF blast{700, 400};
  int outer = 0;
  for (const Shard& sh : bomb.shards()) {
    EXPECT_GE(dist(sh.centre, blast), 0.13f * bomb.blast_reach());
    int at_blast = 0;
    for (const PointF& p : sh.corners) at_blast += p.x == blast.x && p.y == blast.y;
    // Two corners on the blast point would leave a triangle without area. One corner there is
    // allowed.
    EXPECT_LT(at_blast, 2);
    outer += sh.hanging;
  }
  // Both kinds of shard must exist: those that hang until their release and those that fly at
  // once.
  EXPECT_GT(outer, 0);
  EXPECT_LT(outer, static_cast<int>(bomb.shards().size()));
}

TEST(Bomb, WaitingOuterShardsShowTheCaptureInPlace) {
  constexpr std::int32_t kW = 640;
  constexpr std::int32_t kH = 360;
  const auto picture = blocky(kW, kH);
  Bomb bomb(kW, kH, 320, 180, picture, kSeed, 8);
  Frame f(kW, kH);
  constexpr float kT = 2.0f;
  // Calls the glass pass alone, so no backdrop, fire or smoke lies over the pixels. The two zeros
  // have to match those given to project_shard below, or the marked edges would not be where they
  // were drawn.
  ASSERT_THAT(bomb.draw_glass(f.canvas(), kT, 0, 0), IsOk());
  // Pixels that the drawn edges (dark lines and their light lines a pixel
  // right and down) may touch, and those the flying inner shards cover.
  std::vector<bool> touched(static_cast<std::size_t>(kW) * kH, false);
  // Marks a square around the point, 7 × 7 pixels for a margin of 3, cut to the canvas.
  const auto mark = [&](float x, float y, int margin) {
    for (int dy = -margin; dy <= margin; ++dy) {
      for (int dx = -margin; dx <= margin; ++dx) {
        const int px = static_cast<int>(std::floor(x)) + dx;
        const int py = static_cast<int>(std::floor(y)) + dy;
        if (px >= 0 && px < kW && py >= 0 && py < kH)
          touched[static_cast<std::size_t>(py) * kW + px] = true;
      }
    }
  };
  for (const Shard& sh : bomb.shards()) {
    const auto p = project_shard(sh, bomb.stage(), kT, 0, 0);
    if (!p) continue;
    if (!sh.hanging) {
      // A flying shard is covered by its bounding box, which is larger than the triangle. Marking
      // too much is harmless: it takes pixels out of the check but cannot make a wrong one pass.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const PointF& c : p->corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x),
        y1 = std::max(y1, c.y);
      }
      // The box is cut to the canvas before the loop, since a shard close to the viewer can
      // project far beyond it.
      for (float y = std::max(y0, 0.0f); y <= std::min(y1, 359.0f) + 1; y += 1) {
        for (float x = std::max(x0, 0.0f); x <= std::min(x1, 639.0f) + 1; x += 1) mark(x, y, 3);
      }
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const PointF a = p->corners[i];
      const PointF b = p->corners[(i + 1) % 3];
      // Four samples per pixel leave no gap along an edge. The added 1 keeps the division below
      // valid when both ends coincide.
      const int steps = static_cast<int>(dist(a, b) * 4) + 1;
      for (int k = 0; k <= steps; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(steps);
        mark(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, 3);
      }
    }
  }
  int checked = 0;
  for (const Shard& sh : bomb.shards()) {
    if (!sh.hanging) continue;
    ASSERT_GT(sh.release, kT);
    const auto& c = sh.corners;
    // Twice the signed area; its sign tells which way round the corners run. Multiplying each edge
    // test by it makes inside positive for both directions. For (0,0), (4,0), (0,4) it is 16, and
    // the point (1,1) gives 4, 8 and 4 at the edges, all positive. Swapping two corners turns
    // every sign, so the products stay positive.
    const float area =
        (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    for (std::int32_t y = 0; y < kH; ++y) {
      for (std::int32_t x = 0; x < kW; ++x) {
        if (touched[static_cast<std::size_t>(y) * kW + x]) continue;
        // Pixels are tested at their centres, hence the half.
        const PointF q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
          const PointF a = c[static_cast<std::size_t>(i)];
          const PointF b = c[static_cast<std::size_t>((i + 1) % 3)];
          inside = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * area > 0;
        }
        if (!inside) continue;
        ++checked;
        ASSERT_EQ(f.at(x, y), picture[static_cast<std::size_t>(y) * kW + x]) << x << "," << y;
      }
    }
  }
  // Without a minimum the test would pass if no shard were hanging or everything had been marked.
  // A tenth of the canvas is 23040 pixels.
  EXPECT_GT(checked, kW * kH / 10);
}

TEST(Bomb, ShardsSortBackToFrontKeepingTiesInOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Holds two pairs of ties, both zeros and a NaN. A plain < cannot order a NaN consistently,
  // which std::sort does not allow, so the sort needs a total order.
  const float depths[] = {1.0f, 0.5f, 1.0f, nan, 0.0f, -0.0f, -1.0f, 0.5f};
  std::vector<ProjectedShard> shards;
  for (std::size_t i = 0; i < std::size(depths); ++i) {
    ProjectedShard p;
    p.depth = depths[i];
    p.shade = static_cast<float>(i);  // the tag
    shards.push_back(p);
  }
  sort_by_depth(shards);
  std::vector<float> order;
  for (const ProjectedShard& p : shards) order.push_back(p.shade);
  // Smallest depth first. Tags 1 and 7 share 0.5, and 0 and 2 share 1.0, and each pair keeps its
  // input order. Negative zero (5) comes before positive zero (4) although it was added later, so
  // the two are not a tie. The NaN goes last.
  EXPECT_EQ(order, (std::vector<float>{6, 5, 4, 1, 7, 0, 2, 3}));
}

TEST(Bomb, WithoutACaptureTheCrackLinesHoldThenFade) {
  Bomb bomb(640, 360, 320, 180, std::nullopt, kSeed, 8);
  std::vector<std::uint64_t> seen;
  for (const float after : {0.0f, 1.19f, 1.6f, 2.0f}) {
    Frame f(640, 360);
    ASSERT_THAT(bomb.draw_glass(f.canvas(), kBombBlast + after, 0, 0), IsOk());
    EXPECT_TRUE(premultiplied(f.pixels));
    // An unlit frame is stored as 0, so the check for the vanished lines does not depend on the
    // digest of a blank frame.
    seen.push_back(any_lit(f.pixels) ? digest(f.pixels) : 0);
  }
  EXPECT_NE(seen[0], 0u);
  EXPECT_EQ(seen[0], seen[1]);  // full strength until 1.2 s after the blast
  EXPECT_NE(seen[2], seen[1]);
  EXPECT_NE(seen[2], 0u);
  EXPECT_EQ(seen[3], 0u);  // gone at 2 s
}

TEST(Bomb, AShiftedCopyRepeatsTheEdgesIntoTheUncoveredStrip) {
  // 4 × 2 pixels numbered row by row.
  const std::vector<std::uint32_t> source = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    std::int32_t dx, dy;
    std::vector<std::uint32_t> want;
  };
  // Each output pixel reads the source at x − dx and y − dy, held to the nearest edge. With dx = 1
  // the first row reads columns 0, 0, 1, 2 and gives 1, 1, 2, 3. With (4, −1) both rows read the
  // lower row and each column reads column 0, so all are 5.
  const Case cases[] = {
      {0, 0, {1, 2, 3, 4, 5, 6, 7, 8}},    {1, 0, {1, 1, 2, 3, 5, 5, 6, 7}},
      {-2, 0, {3, 4, 4, 4, 7, 8, 8, 8}},   {0, 1, {1, 2, 3, 4, 1, 2, 3, 4}},
      {4, -1, {5, 5, 5, 5, 5, 5, 5, 5}},   {-4, 0, {4, 4, 4, 4, 8, 8, 8, 8}},
      {1000, 7, {1, 1, 1, 1, 1, 1, 1, 1}}, {-1000, -7, {8, 8, 8, 8, 8, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> out(8, 0);
    // The horizontal shift is cut to the row width before the call, so 1000 goes in as 4; the
    // vertical one goes in as it is, here up to 7 on two rows.
    copy_shifted(source, {out, 4, 2}, std::clamp(c.dx, -4, 4), c.dy);
    EXPECT_EQ(out, c.want) << c.dx << "," << c.dy;
    // The lower row alone, as a band starting at row 1, is that row of the whole.
    std::vector<std::uint32_t> band(4, 0);
    // The last argument is the band's first row in the whole image. The full source is still
    // passed, because a vertical shift reads rows outside the band: with dy = 1 this row comes
    // from row 0.
    copy_shifted(source, {band, 4, 1}, std::clamp(c.dx, -4, 4), c.dy, 1);
    EXPECT_TRUE(std::ranges::equal(band, std::span(c.want).subspan(4))) << c.dx << "," << c.dy;
  }

  // Skipped pixels keep what they held; the others are as without skipping.
  // Rows 45 wide, skipped in runs that start and end on and off 16-pixel
  // groups.
  std::vector<std::uint32_t> wide(45 * 2);
  for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<std::uint32_t>(i + 1);
  std::vector<std::uint8_t> skip(wide.size(), 0);
  // Half-open runs over the flat index, where row 1 starts at 45. The run from 16 starts on a
  // group of 16 and ends inside one; the last run reaches the end of the buffer.
  for (const auto& [from, to] : {std::pair{0, 3}, {16, 40}, {45, 47}, {50, 90}}) {
    std::fill(skip.begin() + from, skip.begin() + to, std::uint8_t{1});
  }
  for (const std::int32_t dx : {0, 5, -7, 45, -45}) {
    std::vector<std::uint32_t> all(wide.size(), 0);
    copy_shifted(wide, {all, 45, 2}, dx, 1);
    // Source values run from 1 to 90, so the filler 0xEE, or 238, cannot be mistaken for a copied
    // pixel.
    std::vector<std::uint32_t> some(wide.size(), 0xEEu);
    copy_shifted(wide, {some, 45, 2}, dx, 1, 0, skip);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      EXPECT_EQ(some[i], skip[i] != 0 ? 0xEEu : all[i]) << dx << ": " << i;
    }
  }
}

TEST(Bomb, OneWorkerAndEightDrawTheSameBytesAndKeepPremultiplication) {
  const auto picture = blocky(640, 360);
  for (const bool with_capture : {false, true}) {
    SCOPED_TRACE(with_capture ? "capture" : "no capture");
    std::vector<std::uint64_t> runs[2];
    for (int run = 0; run < 2; ++run) {
      Frame f(640, 360);
      Bomb bomb(640, 360, 200, 250, with_capture ? std::optional(picture) : std::nullopt, kSeed,
                run == 0 ? 1 : 8);
      bool ok = true;
      const auto frames =
          play_headless(bomb, f.canvas(), kFramePeriod, [&](std::int64_t, float, Canvas c) {
            ok = ok && premultiplied(c.pixels);
            runs[run].push_back(digest(c.pixels));
          });
      EXPECT_THAT(frames, IsOkAnd(298));
      EXPECT_TRUE(ok);
    }
    // Compares digests frame by frame and in order. Particles live on between frames, so one
    // difference would usually spread to the later ones.
    EXPECT_EQ(runs[0], runs[1]);
  }
}

// Whole playbacks folded into one digest each, recorded before the passes
// were merged and vectorised: a speed change must leave every byte as it
// was. A change meant to alter the frames records them afresh. Windows' maths
// library rounds some functions differently, so the record is Linux's.
TEST(Bomb, WholePlaybacksKeepTheirRecordedBytes) {
#ifdef _WIN32
  GTEST_SKIP() << "the digests are those of the Linux maths library";
#endif
  // Each size is played with and without a capture, once with the blast on the canvas and once far
  // outside it.
  const RecordedPlayback cases[] = {{200, 120, 80, 70, true, 0x731defad18ee6767u},
                                    {200, 120, 80, 70, false, 0x52f86134400bc556u},
                                    {333, 97, -500, 5000, true, 0x5011e94476043bb6u},
                                    {333, 97, -500, 5000, false, 0x206589c662a7eecau}};
  for (const RecordedPlayback& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                 std::to_string(c.with_capture));
    Bomb bomb(c.w, c.h, c.cx, c.cy, capture_of(c), kSeed, 3);
    const auto played = play_digest(bomb, c);
    EXPECT_THAT(played.frames, IsOkAnd(298));
    EXPECT_EQ(played.digest, c.digest);
  }
}

TEST(Bomb, FourKFramesMatchAcrossWorkerCounts) {
  const auto picture = blocky(3840, 2160);
  for (const bool with_capture : {false, true}) {
    SCOPED_TRACE(with_capture ? "capture" : "no capture");
    Frame one(3840, 2160);
    Frame eight(3840, 2160);
    Bomb a(3840, 2160, 900, 1500, with_capture ? std::optional(picture) : std::nullopt, kSeed, 1);
    Bomb b(3840, 2160, 900, 1500, with_capture ? std::optional(picture) : std::nullopt, kSeed, 8);
    // The backdrop is compared before any render, as it is made in the constructor with the given
    // worker count.
    EXPECT_TRUE(std::ranges::equal(a.backdrop(), b.backdrop()));
    // One moment during the throw and four after the blast. Both bombs receive the same times and
    // steps, which their particles need to stay equal.
    for (const float t : {0.4f, 1.9f, 2.6f, 3.3f, 4.5f}) {
      ASSERT_THAT(a.render(one.canvas(), t, 0.05f), IsOkAnd(true));
      ASSERT_THAT(b.render(eight.canvas(), t, 0.05f), IsOkAnd(true));
      EXPECT_TRUE(one.pixels == eight.pixels) << t;
      EXPECT_TRUE(premultiplied(eight.pixels)) << t;
    }
  }
}

TEST(Bomb, TheEightAndFourLanePathsDrawTheSameBytes) {
  if (!has_avx2()) GTEST_SKIP() << "this processor has only the four-lane path";
  // Rows of 333 pixels end between lane groups; the second blast point lies
  // off the canvas.
  const auto picture = blocky(333, 197);
  for (const bool with_capture : {false, true}) {
    for (const PointF at : {PointF{140, 120}, PointF{-300, 900}}) {
      SCOPED_TRACE(std::string(with_capture ? "capture " : "bare ") + std::to_string(at.x));
      std::vector<std::uint32_t> frames[2];
      for (int path = 0; path < 2; ++path) {
        // Has to come before the constructor, which already computes the backdrop. The first pass
        // takes the eight-lane path, the second is held to four lanes.
        force_sse2_for_testing(path == 1);
        Bomb bomb(333, 197, at.x, at.y, with_capture ? std::optional(picture) : std::nullopt, kSeed,
                  4);
        // Backdrop and five frames go into one long vector, so a single comparison covers all the
        // pixel work of a path.
        frames[path].assign(bomb.backdrop().begin(), bomb.backdrop().end());
        Frame f(333, 197);
        for (const float t : {1.9f, 2.1f, 2.6f, 3.3f, 4.5f}) {
          ASSERT_THAT(bomb.render(f.canvas(), t, 0.05f), IsOkAnd(true));
          frames[path].insert(frames[path].end(), f.pixels.begin(), f.pixels.end());
        }
      }
      force_sse2_for_testing(false);
      EXPECT_TRUE(frames[0] == frames[1]);
    }
  }
}

TEST(Bomb, ABlastPointOffTheCanvasAndTinyCanvasesStillPlay) {
  struct Case {
    std::int32_t w, h;
    float cx, cy;
  };
  // Single pixels, single rows and single columns give triangles and distances close to nothing,
  // and the first case puts the blast far off the canvas.
  const Case cases[] = {{640, 360, -500, 5000}, {1, 1, 0, 0},     {1, 1, 0.5f, 0.5f},
                        {300, 1, 150, 0},       {1, 300, 0, 150}, {5, 1080, 2, 500}};
  for (const Case& c : cases) {
    for (const bool with_capture : {false, true}) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                   std::to_string(with_capture));
      const std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.w) * c.h, 0xFF336699u);
      Bomb bomb(c.w, c.h, c.cx, c.cy, with_capture ? std::optional(picture) : std::nullopt, kSeed,
                8);
      // The reach is held at 1 or more, even when the blast point lies on the only pixel.
      EXPECT_GE(bomb.blast_reach(), 1.0f);
      Frame f(c.w, c.h);
      bool ok = true;
      const auto frames = play_headless(
          bomb, f.canvas(), std::chrono::milliseconds(50),
          [&](std::int64_t, float, Canvas canvas) { ok = ok && premultiplied(canvas.pixels); });
      ASSERT_TRUE(frames.has_value());
      // 99 steps of 50 ms make 4.95 s, and the call at time 0 makes 100; rounding in the time can
      // add one.
      EXPECT_GE(*frames, 100);
      EXPECT_LE(*frames, 101);
      EXPECT_TRUE(ok);
    }
  }
}

TEST(Bomb, AWorkerThatCannotStartEndsTheExplosionFrameWithAnError) {
  const std::vector<std::uint32_t> grey(64 * 64, 0xFF808080u);
  Frame f(64, 64);
  Bomb bomb(64, 64, 32, 32, grey, kSeed, 8);
  // Set after the bomb is built, so that only the two renders meet the failing starts.
  fail_thread_spawns_from_for_testing(3);
  const auto thrown = bomb.render(f.canvas(), 1.0f, 0.016f);  // no workers before the blast
  // The jump past 1.85 s makes this the blast frame, the first one here to start workers; the
  // third start fails and render returns the error of the band pass.
  const auto blast = bomb.render(f.canvas(), 2.0f, 0.016f);
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(thrown, IsOkAnd(true));
  EXPECT_THAT(blast, ErrText(std::string(kSpawnFailed)));
}

}  // namespace
}  // namespace tw::fx

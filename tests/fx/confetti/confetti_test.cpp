#include "fx/confetti/confetti.h"

#include <cstdint>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effect_frames.h"
#include "support/expected_matchers.h"

namespace tw::fx {
namespace {

using tw::testing::IsOkAnd;

constexpr std::uint64_t kSeed = 0x2545F4914F6CDD1Du;

TEST(Confetti, TheFirstFrameFiresTheFirstVolleyWheneverItComesAndALaterOneTheSecond) {
  for (const float first : {0.0f, 0.5f}) {
    SCOPED_TRACE(first);
    Frame f(640, 360);
    Confetti confetti(640, 360, kSeed);
    ASSERT_THAT(confetti.render(f.canvas(), first, 0), IsOkAnd(true));
    EXPECT_EQ(confetti.pieces().size(), 300u);
    float t = first;
    while (t <= 0.32f) {
      t += 1.0f / 60.0f;
      ASSERT_THAT(confetti.render(f.canvas(), t, 1.0f / 60.0f), IsOkAnd(true));
      EXPECT_EQ(confetti.pieces().size(), t > 0.32f ? 440u : 300u) << t;
    }
    if (first > 0.32f) {
      ASSERT_THAT(confetti.render(f.canvas(), first + 0.02f, 0.02f), IsOkAnd(true));
      EXPECT_EQ(confetti.pieces().size(), 440u);
    }
  }
}

TEST(Confetti, PiecesLeaveFromTheBottomCornersUpAndInwardsAndAreNeverDropped) {
  Frame f(640, 360);
  Confetti confetti(640, 360, kSeed);
  ASSERT_THAT(confetti.render(f.canvas(), 0, 0), IsOkAnd(true));
  for (std::size_t i = 0; i < 300; ++i) {
    const ConfettiPiece& p = confetti.pieces()[i];
    EXPECT_FLOAT_EQ(p.x, i < 150 ? 640.0f * 0.02f : 640.0f * 0.98f) << i;
    EXPECT_FLOAT_EQ(p.y, 366.0f);
    EXPECT_LT(p.vy, 0.0f);
    EXPECT_EQ(p.vx > 0.0f, i < 150) << i;
  }
  float t = 0;
  for (; t < 3.7f; t += 0.05f) ASSERT_TRUE(confetti.render(f.canvas(), t, 0.05f).has_value());
  EXPECT_EQ(confetti.pieces().size(), 440u);
  EXPECT_THAT(confetti.render(f.canvas(), 3.79f, 0.05f), IsOkAnd(true));
  EXPECT_THAT(confetti.render(f.canvas(), 3.8f, 0.05f), IsOkAnd(false));
}

TEST(Confetti, APieceEdgeOnIsDrawnAtAnEighthOfItsWidthAndItsBackDarker) {
  const auto drawn = [](float flip_phase) {
    Frame f(64, 32);
    ConfettiPiece piece;
    piece.x = 32;
    piece.y = 16;
    piece.flip_phase = flip_phase;
    piece.half_w = 20;
    piece.half_h = 6;
    piece.colour = {255, 210, 63};
    draw_confetti_piece(f.canvas(), piece, 1);
    int columns = 0;
    for (std::int32_t x = 0; x < 64; ++x) columns += f.at(x, 16) >> 24 == 0xFF;
    return std::pair{columns, f.at(32, 16)};
  };
  // Edge-on: half width 0.12 × 20 = 2.4, so four full columns and soft edges.
  EXPECT_EQ(drawn(kPi / 2).first, 4);
  EXPECT_EQ(drawn(0).first, 40);
  EXPECT_EQ(drawn(0).second, 0xFFFFD23Fu);
  // Face-on from behind: the colour at 0.72.
  EXPECT_EQ(drawn(kPi).second, 0xFFB7972Du);
}

}  // namespace
}  // namespace tw::fx

#include <chrono>
#include <limits>

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/input/replay_lists.h"
#include "engine/input/thresholds.h"

namespace tw::engine {
namespace {

using config::MouseButton;
using std::chrono::milliseconds;

TEST(Thresholds, JitterAndStartFollowTheStrokeSetting) {
  struct Case {
    std::uint32_t min_stroke_px;
    std::int64_t jitter;
    std::int64_t start;
  };
  const Case cases[] = {{30, 10, 15},
                        {12, 6, 6},
                        {0, 6, 6},
                        {20, 6, 10},
                        {4'000'000'000u, 1'333'333'333, 2'000'000'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min_stroke_px);
    EXPECT_EQ(jitter_px(c.min_stroke_px), c.jitter);
    EXPECT_EQ(start_threshold_px(c.min_stroke_px), c.start);
  }
}

TEST(Thresholds, LabelDurationIsClamped) {
  struct Case {
    std::uint32_t hold_ms;
    milliseconds want;
  };
  const Case cases[] = {{0, milliseconds(300)},
                        {100, milliseconds(300)},
                        {600, milliseconds(600)},
                        {10000, milliseconds(3000)},
                        {std::numeric_limits<std::uint32_t>::max(), milliseconds(3000)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold_ms);
    EXPECT_EQ(label_duration(c.hold_ms), c.want);
  }
}

TEST(Thresholds, ChebyshevDistanceDoesNotOverflow) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(chebyshev_px(kMin, 0, kMax, 3), 4294967295LL);
  EXPECT_EQ(chebyshev_px(1, 2, 4, -8), 10);
}

TEST(InputEvent, NamesButtonsAndNormalisesModifiers) {
  EXPECT_EQ(button_name(MouseButton::kLeft), "Left");
  EXPECT_EQ(button_name(MouseButton::kX2), "X2");
  EXPECT_EQ(button_name(static_cast<MouseButton>(9)), "Unknown");
  for (std::uint16_t code : {16, 17, 18, 91, 92, 160, 165}) EXPECT_TRUE(is_modifier_key(code));
  for (std::uint16_t code : {15, 19, 90, 93, 159, 166}) EXPECT_FALSE(is_modifier_key(code));
  EXPECT_EQ(normalize_modifier(161), 16);
  EXPECT_EQ(normalize_modifier(162), 17);
  EXPECT_EQ(normalize_modifier(165), 18);
  EXPECT_EQ(normalize_modifier(92), 91);
  EXPECT_EQ(normalize_modifier(65), 65);
}

TEST(SkipList, EntriesLiveFiveHundredMilliseconds) {
  const Instant t0{};
  std::vector<SkipEntry> list;
  add_skip_entry(list, ButtonEvent::kDown, MouseButton::kRight, t0);
  add_skip_entry(list, ButtonEvent::kUp, MouseButton::kRight, t0);
  EXPECT_FALSE(
      take_skip_entry(list, ButtonEvent::kDown, MouseButton::kMiddle, t0 + milliseconds(10)));
  EXPECT_TRUE(
      take_skip_entry(list, ButtonEvent::kDown, MouseButton::kRight, t0 + milliseconds(499)));
  EXPECT_FALSE(
      take_skip_entry(list, ButtonEvent::kDown, MouseButton::kRight, t0 + milliseconds(499)));
  // A deadline that is not later than now is gone.
  EXPECT_FALSE(
      take_skip_entry(list, ButtonEvent::kUp, MouseButton::kRight, t0 + milliseconds(500)));
  EXPECT_TRUE(list.empty());
}

TEST(ReplayGuard, RefusesMoreThanFiveWithinOneSecond) {
  const Instant t0{};
  std::deque<Instant> history;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(admit_replay(history, t0 + milliseconds(100 * i)));
  }
  EXPECT_FALSE(admit_replay(history, t0 + milliseconds(900)));
  // The first one is exactly one second old at 1000 ms: forgotten.
  EXPECT_TRUE(admit_replay(history, t0 + milliseconds(1000)));
}

}  // namespace
}  // namespace tw::engine

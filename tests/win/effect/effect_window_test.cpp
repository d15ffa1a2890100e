#include "win/effect/effect_window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
#include "core/os/thread/named_thread.h"
#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "win/effect/launch.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tw::testing::ErrText;
using tw::testing::IsOk;
namespace p = platform;
using namespace std::chrono_literals;

struct Frame {
  float t = 0;
  float dt = 0;
  bool blank = true;  // every canvas pixel was 0
};

// What the effect window handed to the effect maker and to the effect.
struct Played {
  std::vector<std::string> names;
  std::int32_t width = 0;
  std::int32_t height = 0;
  float origin_x = 0;
  float origin_y = 0;
  std::optional<std::vector<std::uint32_t>> capture;
  std::vector<Frame> frames;
};

// Answers each frame by `answer` (frame number from 0), drawing one pixel
// so a later frame can tell the canvas is the same surface.
class FakeEffect final : public fx::Effect {
 public:
  using Answer = std::function<Result<bool>(std::size_t)>;
  FakeEffect(Played& played, Answer answer) : played_(played), answer_(std::move(answer)) {}
  Result<bool> render(fx::Canvas canvas, float t, float dt) override {
    EXPECT_EQ(canvas.pixels.size(),
              static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height));
    const bool blank = std::ranges::all_of(canvas.pixels, [](std::uint32_t px) { return px == 0; });
    played_.frames.push_back({t, dt, blank});
    canvas.pixels[0] = 0xFF102030;
    return answer_(played_.frames.size() - 1);
  }

 private:
  Played& played_;
  Answer answer_;
};

EffectFactory fake_factory(Played& played, FakeEffect::Answer answer) {
  return [&played, answer](
             std::string_view name, std::int32_t w, std::int32_t h, float ox, float oy,
             std::optional<std::vector<std::uint32_t>> capture) -> std::unique_ptr<fx::Effect> {
    played.names.emplace_back(name);
    played.width = w;
    played.height = h;
    played.origin_x = ox;
    played.origin_y = oy;
    played.capture = std::move(capture);
    return std::make_unique<FakeEffect>(played, answer);
  };
}

FakeEffect::Answer stop_after(std::size_t frames) {
  return [frames](std::size_t n) -> Result<bool> { return n + 1 < frames; };
}
FakeEffect::Answer endless() {
  return [](std::size_t) -> Result<bool> { return true; };
}

bool effect_window_left() {
  const auto windows = p::top_level_windows();
  return std::ranges::any_of(
      windows, [](p::Window w) { return p::class_name(w) == std::string(kEffectWindowClass); });
}

class EffectWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_.add_monitor({.rect = {0, 0, 8, 6}, .primary = true});
    sim_.add_monitor({.rect = {8, 2, 20, 10}});
    // Screen pixel (x, y) of the virtual screen reads as B = x, G = y.
    std::vector<std::uint8_t> image(20 * 10 * 4, 0);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) {
        image[(y * 20 + x) * 4 + 0] = static_cast<std::uint8_t>(x);
        image[(y * 20 + x) * 4 + 1] = static_cast<std::uint8_t>(y);
        image[(y * 20 + x) * 4 + 3] = 7;
      }
    }
    sim_.set_screen_image(20, 10, std::move(image));
    sim_.set_cursor({3, 3});
  }
  void TearDown() override { ASSERT_TRUE(wait_detached_idle(5s)); }

  p::sim::Desktop sim_;
  VirtualClock clock_;
  Played played_;
};

TEST_F(EffectWindow, AnEffectDoneAtOnceIsStillPresentedAndShownOnce) {
  const auto before = clock_.steady_now();
  ASSERT_THAT(play_effect(1, std::nullopt, clock_, fake_factory(played_, stop_after(1))), IsOk());
  EXPECT_THAT(played_.names, ElementsAre("confetti"));
  ASSERT_EQ(played_.frames.size(), 1u);
  EXPECT_EQ(played_.frames[0].t, 0.0f);
  EXPECT_EQ(played_.frames[0].dt, 0.0f);
  const auto presents = sim_.logs().presents;
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_EQ(presents[0].rect, (p::RectI{0, 0, 8, 6}));  // the cursor's monitor, whole
  EXPECT_FALSE(presents[0].partial);
  EXPECT_FALSE(effect_window_left());
  EXPECT_EQ(clock_.steady_now(), before) << "no pacing sleep after the last frame";
}

TEST_F(EffectWindow, FramesArePacedAndTheDrawingKeepsItsSurface) {
  // Frame 2 takes a whole second: no pacing sleep, and the next step is capped.
  auto answer = [this](std::size_t n) -> Result<bool> {
    if (n == 2) clock_.sleep_for(1s);
    return n < 3;
  };
  ASSERT_THAT(play_effect(0, std::nullopt, clock_, fake_factory(played_, answer)), IsOk());
  ASSERT_EQ(played_.frames.size(), 4u);
  EXPECT_NEAR(played_.frames[1].t, 0.016667f, 1e-6);
  EXPECT_NEAR(played_.frames[1].dt, 0.016667f, 1e-6);
  EXPECT_NEAR(played_.frames[3].t, played_.frames[2].t + 1.0f, 1e-5);
  EXPECT_EQ(played_.frames[3].dt, 0.05f);
  EXPECT_TRUE(played_.frames[0].blank);
  EXPECT_FALSE(played_.frames[1].blank);
  EXPECT_EQ(sim_.logs().presents.size(), 4u);
}

TEST_F(EffectWindow, AnEndlessEffectStopsAfterFifteenSeconds) {
  ASSERT_THAT(play_effect(6, std::nullopt, clock_, fake_factory(played_, endless())), IsOk());
  ASSERT_FALSE(played_.frames.empty());
  const float last = played_.frames.back().t;
  EXPECT_GT(last, 15.0f);
  EXPECT_LT(last, 15.0f + 0.0168f);
  EXPECT_LE(played_.frames[played_.frames.size() - 2].t, 15.0f);
  EXPECT_EQ(sim_.logs().presents.size(), played_.frames.size());
}

TEST_F(EffectWindow, OnlyTheDistortingEffectsGetAnOpaqueCaptureOfTheirMonitor) {
  // Origin on the secondary monitor (8, 2)-(20, 10).
  for (std::uint8_t effect = 0; effect <= 8; ++effect) {
    Played played;
    SCOPED_TRACE(effect_log_name(effect));
    ASSERT_THAT(play_effect(effect, p::PointI{10, 5}, clock_, fake_factory(played, stop_after(1))),
                IsOk());
    EXPECT_EQ(played.width, 12);
    EXPECT_EQ(played.height, 8);
    EXPECT_EQ(played.origin_x, 2.0f);
    EXPECT_EQ(played.origin_y, 3.0f);
    ASSERT_EQ(played.frames.size(), 1u);
    EXPECT_TRUE(played.frames[0].blank) << "every effect starts from a transparent surface";
    const bool distorts = effect == 2 || effect == 5;
    ASSERT_EQ(played.capture.has_value(), distorts);
    if (!distorts) continue;
    ASSERT_EQ(played.capture->size(), 12u * 8u);
    EXPECT_TRUE(
        std::ranges::all_of(*played.capture, [](std::uint32_t px) { return (px >> 24) == 0xFF; }));
    EXPECT_EQ((*played.capture)[0], 0xFF000208u);           // screen (8, 2)
    EXPECT_EQ((*played.capture)[12 * 8 - 1], 0xFF000913u);  // screen (19, 9)
  }
  EXPECT_EQ(sim_.logs().presents.back().rect, (p::RectI{8, 2, 20, 10}));
}

// The real effect for one frame: what it drew is kept, then it stops.
class FirstFrameOf final : public fx::Effect {
 public:
  FirstFrameOf(std::unique_ptr<fx::Effect> inner, std::vector<std::uint32_t>& shown)
      : inner_(std::move(inner)), shown_(shown) {}
  Result<bool> render(fx::Canvas canvas, float t, float dt) override {
    auto more = inner_->render(canvas, t, dt);
    shown_.assign(canvas.pixels.begin(), canvas.pixels.end());
    if (!more) return more;
    return false;
  }

 private:
  std::unique_ptr<fx::Effect> inner_;
  std::vector<std::uint32_t>& shown_;
};

TEST_F(EffectWindow, AFailedScreenReadReachesTheDistortingEffectsAsAnOpaqueBlackPicture) {
  for (const std::uint8_t effect : {2, 5}) {
    SCOPED_TRACE(effect_log_name(effect));
    sim_.fail_next(p::sim::Api::kCaptureScreen, Error(ErrorCode::kIo, "BitBlt failed"));
    std::optional<std::vector<std::uint32_t>> handed;
    std::vector<std::uint32_t> shown;
    auto real =
        [&](std::string_view name, std::int32_t w, std::int32_t h, float ox, float oy,
            std::optional<std::vector<std::uint32_t>> capture) -> std::unique_ptr<fx::Effect> {
      handed = capture;
      auto inner = fx::make_effect(name, w, h, ox, oy, std::move(capture));
      if (!inner) return nullptr;
      return std::make_unique<FirstFrameOf>(std::move(inner), shown);
    };
    ASSERT_THAT(play_effect(effect, p::PointI{10, 5}, clock_, real), IsOk());
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(*handed, std::vector<std::uint32_t>(12 * 8, 0xFF000000u));
    if (effect != 5) continue;
    // The black hole starts as the picture it was given (inside its edge,
    // where a rounded source position stays on the picture).
    ASSERT_EQ(shown.size(), 12u * 8u);
    for (std::int32_t y = 1; y < 7; ++y) {
      for (std::int32_t x = 1; x < 11; ++x) {
        EXPECT_EQ(shown[static_cast<std::size_t>(y * 12 + x)], 0xFF000000u) << x << "," << y;
      }
    }
  }
}

TEST_F(EffectWindow, FailuresEndThePlayAndTakeTheWindowDown) {
  auto unknown = [](std::string_view, std::int32_t, std::int32_t, float, float,
                    std::optional<std::vector<std::uint32_t>>) -> std::unique_ptr<fx::Effect> {
    return nullptr;
  };
  EXPECT_THAT(play_effect(3, std::nullopt, clock_, unknown),
              ErrText(std::string(kUnknownEffectError)));
  EXPECT_FALSE(effect_window_left());

  auto breaks = [](std::size_t n) -> Result<bool> {
    if (n == 1) return fail(ErrorCode::kInternal, "boom");
    return true;
  };
  EXPECT_THAT(play_effect(7, std::nullopt, clock_, fake_factory(played_, breaks)),
              ErrText(std::string("boom")));
  EXPECT_EQ(played_.frames.size(), 2u);
  EXPECT_FALSE(effect_window_left());

  tw::testing::LogCapture cap;  // the process log is not started: lines go here
  Played again;
  effect_thread_main(4, std::nullopt, clock_, fake_factory(again, breaks));
  EXPECT_THAT(cap.take(), HasSubstr("特效 hearts 播放失败: boom"));
}

TEST(EffectWindowNoMonitor, ThereIsNoWindowToMake) {
  p::sim::Desktop sim;
  VirtualClock clock;
  Played played;
  EXPECT_THAT(play_effect(0, std::nullopt, clock, fake_factory(played, endless())),
              ErrText(std::string(kEffectWindowError)));
  EXPECT_TRUE(played.names.empty());
}

TEST(EffectWindowCrack, PlaysOnTheMonitorAroundItsPointAndIsGoneWhenDone) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  launch_effect(7, p::PointI{960, 540});
  ASSERT_TRUE(sim.wait_blocked(1));  // the first frame is shown, the second waits
  const auto presents = sim.logs().presents;
  ASSERT_EQ(presents.size(), 1u);
  const p::Window window = presents[0].window;
  EXPECT_NE(sim.pixel(window, 960, 540).value_or(0), 0u);
  EXPECT_EQ(sim.pixel(window, 100, 100), 0u);
  EXPECT_EQ(sim.pixel(window, 1800, 1000), 0u);
  EXPECT_TRUE(effect_window_left());

  // The crack ends at 3.1 s.
  ASSERT_TRUE(sim.advance(4000));
  ASSERT_TRUE(wait_detached_idle(5s));
  EXPECT_FALSE(effect_playing());
  EXPECT_FALSE(effect_window_left());
}

TEST(EffectWindowSnow, FallsVisiblyAndEndsWithinTenSeconds) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1280, 720}, .primary = true});
  sim.set_settle_limit(60s);  // a loaded machine draws slowly under the sanitizers
  launch_effect(6, std::nullopt);
  ASSERT_TRUE(sim.wait_blocked(1));
  ASSERT_TRUE(sim.advance(1000));
  const auto presents = sim.logs().presents;
  ASSERT_FALSE(presents.empty());
  const p::Window window = presents.back().window;
  bool lit = false;
  for (std::int32_t y = 0; y < 720 && !lit; y += 2) {
    for (std::int32_t x = 0; x < 1280 && !lit; x += 2)
      lit = sim.pixel(window, x, y).value_or(0) != 0;
  }
  EXPECT_TRUE(lit);

  ASSERT_TRUE(sim.advance(9100));
  ASSERT_TRUE(wait_detached_idle(60s));
  EXPECT_FALSE(effect_playing());
  EXPECT_FALSE(effect_window_left());
}

TEST(EffectWindowBlackHole, FirstFrameShowsTheScreenOpaqueAndABombMeanwhileIsDropped) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 320, 180}, .primary = true});
  sim.set_settle_limit(60s);  // a loaded machine draws slowly under the sanitizers
  // Blocks of 16 × 16 screen pixels, each its own colour, read with alpha 7.
  const auto colour = [](std::int32_t x, std::int32_t y) {
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x / 16 * 13),
                                       static_cast<std::uint8_t>(y / 16 * 23),
                                       static_cast<std::uint8_t>((x / 16 + y / 16) * 7)};
  };
  std::vector<std::uint8_t> image(320 * 180 * 4, 0);
  for (std::int32_t y = 0; y < 180; ++y) {
    for (std::int32_t x = 0; x < 320; ++x) {
      const auto c = colour(x, y);
      std::copy(c.begin(), c.end(), image.begin() + (y * 320 + x) * 4);
      image[static_cast<std::size_t>((y * 320 + x) * 4 + 3)] = 7;
    }
  }
  sim.set_screen_image(320, 180, std::move(image));
  launch_effect(5, p::PointI{100, 90});
  ASSERT_TRUE(sim.wait_blocked(1));
  const auto presents = sim.logs().presents;
  ASSERT_EQ(presents.size(), 1u);
  const p::Window window = presents[0].window;
  for (std::int32_t y = 0; y < 180; ++y) {
    for (std::int32_t x = 0; x < 320; ++x) {
      if (x % 16 == 0 || x % 16 == 15 || y % 16 == 0 || y % 16 == 15) continue;
      const auto c = colour(x, y);
      const std::uint32_t want =
          0xFF000000u | std::uint32_t{c[2]} << 16 | std::uint32_t{c[1]} << 8 | std::uint32_t{c[0]};
      ASSERT_EQ(sim.pixel(window, x, y), want) << x << "," << y;
    }
  }

  tw::testing::LogCapture cap;
  launch_effect(2, std::nullopt);
  EXPECT_THAT(cap.take(), HasSubstr("特效 bomb 正在播放，忽略新的请求"));

  // The black hole ends at 3.25 s.
  ASSERT_TRUE(sim.advance(4000));
  ASSERT_TRUE(wait_detached_idle(60s));
  EXPECT_FALSE(effect_playing());
  EXPECT_FALSE(effect_window_left());
}

TEST_F(EffectWindow, OneEffectAtATimeOnTheFxThread) {
  launch_effect(2, p::PointI{1, 1}, p::desktop_clock(), fake_factory(played_, endless()));
  ASSERT_TRUE(sim_.wait_blocked(1));  // the fx thread paces its second frame
  EXPECT_TRUE(effect_playing());

  tw::testing::LogCapture cap;
  launch_effect(4, std::nullopt, p::desktop_clock(), fake_factory(played_, endless()));
  EXPECT_THAT(cap.take(), HasSubstr("特效 hearts 正在播放，忽略新的请求"));

  ASSERT_TRUE(sim_.advance(16'000));
  ASSERT_TRUE(wait_detached_idle(5s));
  EXPECT_FALSE(effect_playing());
  EXPECT_THAT(played_.names, ElementsAre("bomb"));
  EXPECT_GT(played_.frames.back().t, 15.0f);
}

TEST_F(EffectWindow, AnFxThreadThatCannotStartLeavesRoomForTheNext) {
  fail_thread_spawns_for_testing(true);
  tw::testing::LogCapture cap;
  launch_effect(0, std::nullopt, clock_, fake_factory(played_, stop_after(1)));
  const std::string out = cap.take();
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(out, HasSubstr("failed to spawn thread: start_effect"));
  EXPECT_FALSE(effect_playing());

  launch_effect(0, std::nullopt, clock_, fake_factory(played_, stop_after(1)));
  ASSERT_TRUE(wait_detached_idle(5s));
  EXPECT_THAT(played_.names, ElementsAre("fireworks"));
}

}  // namespace
}  // namespace tw::win

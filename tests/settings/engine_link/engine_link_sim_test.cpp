#include "settings/engine_link/engine_link.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "support/fake_engine.h"
#include "support/running_shell.h"

namespace tw::settings {
namespace {

using ::testing::ElementsAre;
using testing::FakeEngine;
using ::testing::Pair;
using testing::RunningShell;

constexpr platform::LParam kPackedExample = 0x13101D100E6013B;  // 315, 230, 465, 305

platform::LParam pack(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
  auto u = [](std::int16_t v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
  return static_cast<platform::LParam>(u(l) | u(t) << 16 | u(r) << 32 | u(b) << 48);
}

TEST(RecorderArea, PacksPhysicalEdgesRoundedAndClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    CssRect area;
    platform::PointI inner;
    double scale;
    platform::LParam packed;
  } cases[] = {
      {{10, 20, 100, 50}, {300, 200}, 1.5, kPackedExample},
      {{40000, -40000, 0, 0}, {0, 0}, 1.0, pack(32767, -32768, 32767, -32768)},
      {{1e300, -1e300, 0, 0}, {0, 0}, 1.0, pack(32767, -32768, 32767, -32768)},
      {{nan, 2, 3, 4}, {0, 0}, 1.0, pack(0, 2, 0, 6)},
      // Halves round away from zero.
      {{0.5, -0.5, 1, 1}, {0, 0}, 1.0, pack(1, -1, 2, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area.x);
    EXPECT_EQ(pack_recorder_area(c.area, c.inner, c.scale), c.packed);
  }
}

TEST(RecorderArea, PostsTheAreaToTheEngineOnlyWhileOneListens) {
  platform::sim::Desktop sim;
  RunningShell app(sim, {.shell = {.inner_position = {300, 200}, .scale = 1.5}});
  const auto set_area = [&](std::string_view rect) {
    return app.invoke("set_recorder_area", fmt::format(R"({{"rect":{}}})", rect)).ok;
  };
  // No engine: the area is kept and nothing is sent.
  ASSERT_TRUE(set_area(R"({"x":1,"y":2,"w":3,"h":4})"));
  EXPECT_EQ(app.state.recorder.stored(), (CssRect{1, 2, 3, 4}));
  FakeEngine engine;
  ASSERT_TRUE(set_area(R"({"x":10,"y":20,"w":100,"h":50})"));
  ASSERT_TRUE(set_area("null"));
  EXPECT_THAT(engine.wait_for(2), ElementsAre(Pair(4u, kPackedExample), Pair(4u, 0)));
  EXPECT_EQ(app.state.recorder.stored(), std::nullopt);
}

TEST(EngineLink, SendsToTheEngineOrSaysItDoesNotRun) {
  platform::sim::Desktop sim;
  EXPECT_EQ(send_to_engine(5, 1).error().code(), ErrorCode::kNotFound);
  FakeEngine engine;
  auto sent = send_to_engine(5, 1);
  ASSERT_TRUE(sent.has_value()) << sent.error().text();
  EXPECT_EQ(*sent, 1);
  EXPECT_THAT(engine.requests(), ElementsAre(Pair(5u, 1)));
}

TEST(EngineLink, KeyCaptureStartsOnlyWhenTheEngineTakesIt) {
  platform::sim::Desktop sim;
  RunningShell app(sim);
  const auto capture = [&](bool on) {
    return app.invoke("keys_capture", on ? R"({"on":true})" : R"({"on":false})");
  };
  EXPECT_EQ(capture(true), (Answer{true, "false"}));  // no engine
  FakeEngine engine;
  EXPECT_EQ(capture(true), (Answer{true, "true"}));
  EXPECT_EQ(capture(false), (Answer{true, "false"}));  // a stop is never a start
  EXPECT_THAT(engine.requests(), ElementsAre(Pair(5u, 1), Pair(5u, 0)));
}

}  // namespace
}  // namespace tw::settings

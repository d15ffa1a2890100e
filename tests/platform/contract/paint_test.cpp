#include "platform/paint/paint.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/screen/screen.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

constexpr std::int32_t kW = 120;
constexpr std::int32_t kH = 80;
constexpr RectI kRect{60, 60, 60 + kW, 60 + kH};

// The B, G, R of one captured pixel.
std::vector<std::uint8_t> screen_at(std::int32_t x, std::int32_t y) {
  const auto shot = capture_screen({x, y, x + 1, y + 1});
  if (!shot) return {};
  return {(*shot)[0], (*shot)[1], (*shot)[2]};
}

TEST(PaintContract, APaintedWindowShowsItsPixelsAndAMarkedPartIsRepainted) {
  contract::Desktop desktop;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kW) * kH, 0xFFFF0000);  // red
  int paints = 0;
  bool failed = false;
  auto w = create_window({.class_name = contract::unique_name("TwContractPaint"),
                          .style = kWsPopup,
                          .ex_style = kWsExTopmost | kWsExToolWindow,
                          .rect = kRect,
                          .visible = true,
                          .proc = [&](Window win, std::uint32_t m, WParam wp, LParam lp) {
                            if (m != kWmPaint) return default_window_proc(win, m, wp, lp);
                            ++paints;
                            failed |= !paint_window(win, pixels, kW, kH).has_value();
                            return LResult{0};
                          }});
  ASSERT_THAT(w, IsOk());
  invalidate(*w);
  const std::vector<std::uint8_t> red{0, 0, 255};
  const std::vector<std::uint8_t> blue{255, 0, 0};
  EXPECT_TRUE(
      contract::pump_until([&] { return screen_at(kRect.left + 5, kRect.top + 5) == red; }));

  // Only the marked corner takes the new colour.
  std::fill(pixels.begin(), pixels.end(), 0xFF0000FF);
  invalidate(*w, RectI{0, 0, 10, 10});
  EXPECT_TRUE(
      contract::pump_until([&] { return screen_at(kRect.left + 5, kRect.top + 5) == blue; }));
  EXPECT_EQ(screen_at(kRect.left + 50, kRect.top + 50), red);
  EXPECT_FALSE(failed);

  // A paint that fails for its buffer still ends the message.
  pixels.resize(3);
  invalidate(*w);
  ASSERT_TRUE(contract::pump_until([&] { return failed; }));
  const int after_failure = paints;
  contract::pump_for(std::chrono::milliseconds(200));
  EXPECT_EQ(paints, after_failure);
  EXPECT_TRUE(destroy_window(*w));
}

}  // namespace
}  // namespace tw::platform

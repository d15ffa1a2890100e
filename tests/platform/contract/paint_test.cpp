/*
 * Paints real windows and reads the result back from the screen. Each window's procedure answers
 * kWmPaint from a pixel buffer it holds by reference; the test marks the window invalid, pumps
 * messages until the captured pixels match, and then looks at single points. The procedures record
 * failures in a flag, which the test checks once the pumping is over.
 */
#include "platform/paint/paint.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/layered/layered.h"
#include "platform/screen/screen.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

// The right and bottom edges are exclusive: the window covers x 60 to 179 and y 60 to 139, so its
// last client pixel is (kW - 1, kH - 1).
constexpr std::int32_t kW = 120;
constexpr std::int32_t kH = 80;
constexpr RectI kRect{60, 60, 60 + kW, 60 + kH};

// The B, G, R of one captured pixel.
std::vector<std::uint8_t> screen_at(std::int32_t x, std::int32_t y) {
  // A failed capture gives an empty vector, which equals no expected colour, so a polling caller
  // simply tries again.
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
                            // The buffer is captured by reference, so whatever the test has
                            // written to it by then is what the next paint draws. The flag only
                            // ever goes from false to true, so one failed paint among many is
                            // still seen.
                            failed |= !paint_window(win, pixels, kW, kH).has_value();
                            return LResult{0};
                          }});
  ASSERT_THAT(w, IsOk());
  invalidate(*w);
  // Buffer values read 0xAARRGGBB while captures come as B, G, R: 0xFFFF0000 is seen as 0, 0, 255.
  const std::vector<std::uint8_t> red{0, 0, 255};
  const std::vector<std::uint8_t> blue{255, 0, 0};
  EXPECT_TRUE(
      contract::pump_until([&] { return screen_at(kRect.left + 5, kRect.top + 5) == red; }));

  // Only the marked corner takes the new colour.
  std::fill(pixels.begin(), pixels.end(), 0xFF0000FF);
  // The whole buffer is blue by now but only 10 × 10 pixels are marked: (5, 5) turns blue, while
  // (50, 50) lies outside and must keep the old red.
  invalidate(*w, RectI{0, 0, 10, 10});
  EXPECT_TRUE(
      contract::pump_until([&] { return screen_at(kRect.left + 5, kRect.top + 5) == blue; }));
  EXPECT_EQ(screen_at(kRect.left + 50, kRect.top + 50), red);
  EXPECT_FALSE(failed);

  // A paint that fails for its buffer still ends the message.
  pixels.resize(3);
  // Three pixels cannot fill 120 × 80 = 9600, so this paint has to fail.
  invalidate(*w);
  ASSERT_TRUE(contract::pump_until([&] { return failed; }));
  // A window whose marked area is never cleared gets kWmPaint again and again. A count that stands
  // still for 200 ms shows that the failed paint cleared it.
  const int after_failure = paints;
  contract::pump_for(std::chrono::milliseconds(200));
  EXPECT_EQ(paints, after_failure);
  EXPECT_TRUE(destroy_window(*w));
}

TEST(PaintContract, AStretchedPaintFillsTheClientAreaInsideItsFrame) {
  contract::Desktop desktop;
  // 4 × 2 source: the left half red, the right half green; shown three
  // times as wide and thirty times as high.
  constexpr std::int32_t kSrcW = 4;
  constexpr std::int32_t kSrcH = 2;
  const std::vector<std::uint32_t> pixels{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00,
                                          0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00};
  bool failed = false;
  auto w =
      create_window({.class_name = contract::unique_name("TwContractStretch"),
                     .style = kWsPopup,
                     .ex_style = kWsExLayered | kWsExTopmost | kWsExToolWindow,
                     .rect = kRect,
                     .proc = [&](Window win, std::uint32_t m, WParam wp, LParam lp) {
                       if (m != kWmPaint) return default_window_proc(win, m, wp, lp);
                       failed |=
                           !paint_window_stretched(win, pixels, kSrcW, kSrcH, 0x1E88E5).has_value();
                       return LResult{0};
                     }});
  ASSERT_THAT(w, IsOk());
  // A layered window shows nothing until its attributes are set, so the alpha comes before the
  // window is shown. At 255 it is opaque and the captured colours are exact.
  ASSERT_THAT(set_layered_alpha(*w, 255), IsOk());
  EXPECT_EQ(layered_alpha(*w), std::optional<std::uint8_t>(255));
  show_window(*w, true);
  invalidate(*w);
  const std::vector<std::uint8_t> red{0, 0, 255};
  const std::vector<std::uint8_t> green{0, 255, 0};
  // The frame colour 0x1E88E5 given to the paint call, in B, G, R order.
  const std::vector<std::uint8_t> frame{0xE5, 0x88, 0x1E};
  EXPECT_TRUE(contract::pump_until([&] {
    // The source's halves meet at about x = 60 of 120, so 20 and 100 are well inside red and
    // green, away from any blending at the seam.
    return screen_at(kRect.left + 20, kRect.top + 40) == red &&
           screen_at(kRect.left + 100, kRect.top + 40) == green;
  }));
  // Two opposite corners and a point on each of the top, left and right edges.
  for (const PointI at : {PointI{0, 0}, PointI{kW - 1, kH - 1}, PointI{kW / 2, 0},
                          PointI{0, kH / 2}, PointI{kW - 1, 10}}) {
    EXPECT_EQ(screen_at(kRect.left + at.x, kRect.top + at.y), frame) << at.x << "," << at.y;
  }
  // One pixel in from the left edge is already red, so the frame is one pixel thick there.
  EXPECT_EQ(screen_at(kRect.left + 1, kRect.top + 40), red);
  EXPECT_FALSE(failed);

  ASSERT_THAT(set_layered_alpha(*w, 40), IsOk());
  EXPECT_EQ(layered_alpha(*w), std::optional<std::uint8_t>(40));
  EXPECT_TRUE(destroy_window(*w));

  // A plain window takes no constant alpha and reads none.
  auto plain = create_window({.class_name = contract::unique_name("TwContractPlain"),
                              .style = kWsPopup,
                              .rect = {0, 0, 2, 2},
                              .proc = default_window_proc});
  ASSERT_THAT(plain, IsOk());
  EXPECT_THAT(set_layered_alpha(*plain, 100), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_EQ(layered_alpha(*plain), std::nullopt);
  EXPECT_TRUE(destroy_window(*plain));
  // The same call fails differently once the window is gone: not found, where the live plain
  // window gave an invalid argument.
  EXPECT_THAT(set_layered_alpha(*plain, 100), HasCode(ErrorCode::kNotFound));
}

}  // namespace
}  // namespace tw::platform

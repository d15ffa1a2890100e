// A layered surface presented on the desktop and read back from the screen,
// on the simulation and on the system.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/layered/layered.h"
#include "platform/screen/screen.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

constexpr std::int32_t kWidth = 400;
constexpr std::int32_t kHeight = 300;
constexpr PointI kAt{100, 100};
constexpr RectI kArea{kAt.x, kAt.y, kAt.x + kWidth, kAt.y + kHeight};
constexpr double kRadius = 100;
constexpr std::uint8_t kAlpha = 200;
constexpr std::uint8_t kRed = 200;  // 255 premultiplied by 200 / 255

double distance(std::int32_t x, std::int32_t y) {
  return std::hypot(x + 0.5 - kWidth / 2.0, y + 0.5 - kHeight / 2.0);
}

// A red disc at alpha 200 in the middle of a clear 400 × 300 surface.
std::vector<std::uint8_t> disc() {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      if (distance(x, y) > kRadius) continue;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      p[2] = kRed;
      p[3] = kAlpha;
    }
  }
  return px;
}

const std::uint8_t* pixel(const std::vector<std::uint8_t>& px, std::int32_t x, std::int32_t y) {
  return &px[(static_cast<std::size_t>(y) * kWidth + x) * 4];
}

class LayeredWindow {
 public:
  LayeredWindow() {
    auto w =
        create_window({.class_name = "TwContractLayered",
                       .style = kWsPopup,
                       .ex_style = kWsExLayered | kWsExTransparent | kWsExTopmost | kWsExToolWindow,
                       .rect = {kAt.x, kAt.y, kAt.x + 1, kAt.y + 1},
                       .proc = default_window_proc});
    if (w) window = *w;
  }
  ~LayeredWindow() {
    if (window) destroy_window(window);
  }
  LayeredWindow(const LayeredWindow&) = delete;
  LayeredWindow& operator=(const LayeredWindow&) = delete;
  Window window{};
};

TEST(LayeredContract, APresentedDiscReadsBackFromTheScreenWhereItWasPut) {
  contract::Desktop desktop;
  LayeredWindow layered;
  ASSERT_TRUE(layered.window);
  const auto before = capture_screen(kArea);
  ASSERT_THAT(before, IsOk());
  const auto surface = disc();
  ASSERT_THAT(update_layered(layered.window,
                             {.pos = kAt, .width = kWidth, .height = kHeight, .bgra = surface}),
              IsOk());
  EXPECT_TRUE(is_window_visible(layered.window));
  EXPECT_EQ(window_rect(layered.window), kArea);

  // Two equal reads in a row: a read taken while the server is still
  // drawing the window would show half of it.
  std::vector<std::uint8_t> after;
  ASSERT_TRUE(contract::pump_until([&] {
    auto shot = capture_screen(kArea);
    if (!shot) return false;
    const bool settled = *shot != *before && *shot == after;
    after = std::move(*shot);
    return settled;
  }));
  // Inside the disc each channel lies between the disc's own and the disc
  // over what was behind it (source over, premultiplied; a desktop that
  // does not compose, like Wine's on a plain X server, shows the former).
  // Outside it nothing changed; the edge row is left out.
  int checked_inside = 0;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const double d = distance(x, y);
      const std::uint8_t* was = pixel(*before, x, y);
      const std::uint8_t* now = pixel(after, x, y);
      if (d >= kRadius + 1.5) {
        ASSERT_EQ(std::vector(now, now + 3), std::vector(was, was + 3)) << x << "," << y;
      } else if (d <= kRadius - 1.5) {
        const int own[] = {0, 0, kRed};
        for (int c = 0; c < 3; ++c) {
          const int over = own[c] + (was[c] * (255 - kAlpha) + 127) / 255;
          ASSERT_GE(now[c] + 2, own[c]) << x << "," << y << " channel " << c;
          ASSERT_LE(now[c], over + 2) << x << "," << y << " channel " << c;
        }
        ++checked_inside;
      }
    }
  }
  EXPECT_GT(checked_inside, 30000);

  // A present of a dirty part: only that part changes, even where the rest
  // of the buffer differs from what was shown.
  auto next = surface;
  for (std::int32_t y = 0; y < 40; ++y) {
    for (std::int32_t x = 0; x < 40; ++x) {
      std::uint8_t* p = &next[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      p[0] = 255;  // opaque blue
      p[3] = 255;
    }
  }
  std::uint8_t* stray = &next[(static_cast<std::size_t>(280) * kWidth + 380) * 4];
  stray[1] = 255;  // opaque green, outside the dirty part
  stray[3] = 255;
  ASSERT_THAT(update_layered(layered.window, {.pos = kAt,
                                              .width = kWidth,
                                              .height = kHeight,
                                              .bgra = next,
                                              .dirty = RectI{0, 0, 40, 40}}),
              IsOk());
  std::vector<std::uint8_t> part;
  ASSERT_TRUE(contract::pump_until([&] {
    auto shot = capture_screen(kArea);
    if (!shot) return false;
    const bool settled = pixel(*shot, 20, 20)[0] == 255 && *shot == part;
    part = std::move(*shot);
    return settled;
  }));
  EXPECT_EQ(pixel(part, 39, 39)[0], 255);
  EXPECT_EQ(std::vector(pixel(part, 380, 280), pixel(part, 380, 280) + 3),
            std::vector(pixel(*before, 380, 280), pixel(*before, 380, 280) + 3));
}

TEST(LayeredContract, BadPresentsAndCapturesAreRefused) {
  contract::Desktop desktop;
  LayeredWindow layered;
  ASSERT_TRUE(layered.window);
  const std::vector<std::uint8_t> four(16, 0);
  struct Case {
    const char* what;
    LayeredPresent present;
  };
  const Case cases[] = {
      {"zero size", {.pos = kAt, .width = 0, .height = 0}},
      {"negative size", {.pos = kAt, .width = -2, .height = 2, .bgra = four}},
      {"buffer too small", {.pos = kAt, .width = 4, .height = 4, .bgra = four}},
      {"dirty part outside",
       {.pos = kAt, .width = 2, .height = 2, .bgra = four, .dirty = RectI{1, 1, 3, 2}}},
      {"empty dirty part",
       {.pos = kAt, .width = 2, .height = 2, .bgra = four, .dirty = RectI{1, 1, 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(update_layered(layered.window, c.present), HasCode(ErrorCode::kInvalidArgument));
  }
  EXPECT_FALSE(is_window_visible(layered.window));

  auto plain = create_window({.class_name = "TwContractPlain",
                              .style = kWsPopup,
                              .rect = {0, 0, 2, 2},
                              .proc = default_window_proc});
  ASSERT_TRUE(plain.has_value());
  const LayeredPresent good{.pos = kAt, .width = 2, .height = 2, .bgra = four};
  EXPECT_THAT(update_layered(*plain, good), HasCode(ErrorCode::kInvalidArgument));
  destroy_window(*plain);
  EXPECT_THAT(update_layered(*plain, good), HasCode(ErrorCode::kNotFound));

  EXPECT_THAT(make_surface(0, 10), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(make_surface(70000, 70000), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(capture_screen({10, 10, 10, 20}), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(capture_screen({10, 10, 5, 20}), HasCode(ErrorCode::kInvalidArgument));
}

}  // namespace
}  // namespace tw::platform

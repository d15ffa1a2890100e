/*
 * Presents pixel buffers to layered windows on a simulated desktop and checks what was copied,
 * logged and composed. A buffer made by filled goes through update_layered, which copies it whole
 * or just its dirty part and shows the window; the result is read back through sim.pixel, the
 * present log or a PNG. Refused and injected failures must leave the window and the log as they
 * were. Surfaces hold premultiplied colour, while the PNGs hold plain colour.
 */
#include "platform/layered/layered.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/png_read.h"
#include "support/temp_dir.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;
using tw::testing::read_png;

// A surface of one premultiplied BGRA colour.
std::vector<std::uint8_t> filled(std::int32_t w, std::int32_t h, std::uint32_t argb) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // The bytes run blue, green, red, alpha, so 0x80008000 is stored as 00 80 00 80.
    px[i] = argb & 0xFF;
    px[i + 1] = (argb >> 8) & 0xFF;
    px[i + 2] = (argb >> 16) & 0xFF;
    px[i + 3] = argb >> 24;
  }
  return px;
}

TEST(Layered, PresentsCopyWholeOrDirtyPartsAndShowTheWindow) {
  sim::Desktop sim;
  auto w = create_window({.class_name = "Overlay", .ex_style = kWsExLayered});
  ASSERT_THAT(w, IsOk());
  // A new layered window stays hidden until its first successful present.
  EXPECT_FALSE(is_window_visible(*w));
  auto red = filled(4, 2, 0xFFFF0000);
  ASSERT_THAT(update_layered(*w, {.pos = {10, 20}, .width = 4, .height = 2, .bgra = red}), IsOk());
  EXPECT_TRUE(is_window_visible(*w));
  // The window takes its place and size from the present: 10 + 4 gives right edge 14, and 20 + 2
  // gives bottom edge 22.
  EXPECT_EQ(window_rect(*w), (RectI{10, 20, 14, 22}));
  auto green = filled(4, 2, 0x80008000);
  ASSERT_THAT(
      update_layered(
          *w,
          {.pos = {10, 20}, .width = 4, .height = 2, .bgra = green, .dirty = RectI{1, 0, 2, 1}}),
      IsOk());
  EXPECT_EQ(sim.pixel(*w, 0, 0), 0xFFFF0000u);
  // Right and bottom edges are exclusive, so the dirty rectangle {1, 0, 2, 1} covers this one
  // pixel. Its neighbours stay red although the second buffer is green all over.
  EXPECT_EQ(sim.pixel(*w, 1, 0), 0x80008000u);
  EXPECT_EQ(sim.pixel(*w, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(sim.pixel(*w, 4, 0), std::nullopt);
  const auto presents = sim.logs().presents;
  ASSERT_EQ(presents.size(), 2u);
  EXPECT_FALSE(presents[0].partial);
  EXPECT_EQ(presents[0].copied, (RectI{0, 0, 4, 2}));
  EXPECT_TRUE(presents[1].partial);
  EXPECT_EQ(presents[1].copied, (RectI{1, 0, 2, 1}));
}

TEST(Layered, InjectedFailuresHitOnlyTheirCall) {
  sim::Desktop sim;
  auto w = create_window({.class_name = "Overlay", .ex_style = kWsExLayered});
  ASSERT_THAT(w, IsOk());
  // An injected failure is used up by one call, so the same request succeeds right after it.
  sim.fail_next(sim::Api::kMakeSurface, Error(ErrorCode::kIo, "no memory"));
  EXPECT_FALSE(make_surface(2, 2).has_value());
  auto surface = make_surface(2, 2);
  ASSERT_THAT(surface, IsOk());
  EXPECT_EQ(*surface, std::vector<std::uint32_t>(4, 0u));
  EXPECT_FALSE(make_surface(0, 5).has_value());
  // 70000 * 70000 is 4,900,000,000 pixels, more than a 32-bit count can hold, so the size must be
  // refused before anything is allocated from it.
  EXPECT_FALSE(make_surface(70000, 70000).has_value());

  // A failing partial present leaves a whole one working.
  sim.fail_next(sim::Api::kUpdateLayeredPart, Error(ErrorCode::kIo, "driver"));
  const auto px = filled(2, 2, 0xFF000000);
  EXPECT_FALSE(update_layered(*w, {.width = 2, .height = 2, .bgra = px, .dirty = RectI{0, 0, 1, 1}})
                   .has_value());
  EXPECT_THAT(update_layered(*w, {.width = 2, .height = 2, .bgra = px}), IsOk());
  // The failed partial present left no log entry; just the whole one counts.
  EXPECT_EQ(sim.logs().presents.size(), 1u);

  // The same check the other way round: a failure armed for whole presents is not met by a partial
  // one.
  sim.fail_next(sim::Api::kUpdateLayeredWhole, Error(ErrorCode::kIo, "driver"));
  EXPECT_FALSE(update_layered(*w, {.width = 2, .height = 2, .bgra = px}).has_value());
  EXPECT_THAT(update_layered(*w, {.width = 2, .height = 2, .bgra = px, .dirty = RectI{0, 0, 1, 1}}),
              IsOk());
  EXPECT_EQ(sim.logs().presents.size(), 2u);
}

TEST(Layered, BadPresentsFailAndChangeNothing) {
  sim::Desktop sim;
  auto plain = create_window({.class_name = "Plain"});
  auto layered = create_window({.class_name = "Overlay", .ex_style = kWsExLayered});
  ASSERT_THAT(plain, IsOk());
  ASSERT_THAT(layered, IsOk());
  const auto px = filled(2, 2, 0xFF000000);
  EXPECT_FALSE(update_layered(*plain, {.width = 2, .height = 2, .bgra = px}).has_value());
  // px holds 2 * 2 * 4 = 16 bytes, but a 3 by 2 surface needs 24.
  EXPECT_FALSE(update_layered(*layered, {.width = 3, .height = 2, .bgra = px}).has_value());
  EXPECT_FALSE(update_layered(*layered, {.width = 0, .height = 0, .bgra = {}}).has_value());
  // The dirty rectangle ends at x = 3, past the surface width of 2.
  EXPECT_FALSE(
      update_layered(*layered, {.width = 2, .height = 2, .bgra = px, .dirty = RectI{1, 1, 3, 2}})
          .has_value());
  const Window foreign = sim.add_window({.class_name = "Other", .ex_style = kWsExLayered});
  EXPECT_FALSE(update_layered(foreign, {.width = 2, .height = 2, .bgra = px}).has_value());
  // Five refused presents later, the layered window is still hidden and nothing has been logged.
  EXPECT_FALSE(is_window_visible(*layered));
  EXPECT_TRUE(sim.logs().presents.empty());
}

TEST(Layered, DesktopPngComposesVisibleWindowsInZOrderUnpremultiplied) {
  tw::testing::TempDir dir;
  sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 4, 1}, .primary = true});
  sim.set_screen_image(4, 1, filled(4, 1, 0xFF0000FF));  // blue
  // Both windows cover x = 1. The one created later lies on top, which the expected blend there
  // depends on.
  auto below = create_window({.class_name = "A", .ex_style = kWsExLayered});
  auto above = create_window({.class_name = "B", .ex_style = kWsExLayered});
  ASSERT_THAT(
      update_layered(*below,
                     {.pos = {0, 0}, .width = 2, .height = 1, .bgra = filled(2, 1, 0xFFFF0000)}),
      IsOk());
  // Half-transparent white, premultiplied: 0x80 alpha, 0x80 colour.
  ASSERT_THAT(
      update_layered(*above,
                     {.pos = {1, 0}, .width = 2, .height = 1, .bgra = filled(2, 1, 0x80808080)}),
      IsOk());
  const auto path = dir.path() / "desk.png";
  ASSERT_THAT(sim.write_desktop_png(path), IsOk());
  int w = 0, h = 0;
  const auto rgba = read_png(path, w, h);
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 1);
  // For half-transparent white over an opaque colour, each channel is 128 plus 127/255 of what
  // lies below: over red, the red channel is 128 + 127 = 255 and the other two stay 128. The last
  // pixel is covered by no window and shows the screen image.
  const std::vector<std::uint8_t> expected = {
      255, 0,   0,   255,  // red
      255, 128, 128, 255,  // white over red
      128, 128, 255, 255,  // white over blue
      0,   0,   255, 255,  // blue
  };
  EXPECT_EQ(rgba, expected);

  const auto one = dir.path() / "one.png";
  ASSERT_THAT(sim.write_png(*above, one), IsOk());
  const auto alone = read_png(one, w, h);
  ASSERT_EQ(alone.size(), 8u);
  // Written alone, the window keeps its alpha. Dividing the alpha out again turns the stored 0x80
  // into 0x80 * 255 / 0x80 = 255.
  EXPECT_EQ(alone[0], 255);  // un-premultiplied white
  EXPECT_EQ(alone[3], 128);
  // The folder is not created on demand, so the write has to report the failure.
  EXPECT_FALSE(sim.write_png(*above, dir.path() / "missing" / "x.png").has_value());
}

}  // namespace
}  // namespace tw::platform

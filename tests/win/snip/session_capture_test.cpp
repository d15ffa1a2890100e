/*
 * Checks the groundwork of a snip session on a simulated desktop: freezing the virtual screen,
 * listing the windows and monitors to choose from, and copying or recognising a gesture's area
 * without further steps. Freezing hides the program's own overlays from the capture, reads the
 * pixels and shows the overlays again; the desktop's logs of affinity changes and flushes reveal
 * that sequence. A direct capture then takes its area from such a frozen screen and hands the
 * image to one of two callbacks.
 */
#include "win/snip/session_capture.h"

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/shell/snip/session_rules.h"
#include "platform/layered/layered.h"
#include "platform/process/process.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tw::testing::IsOk;
using tw::testing::LogCapture;

// A 4 × 2 screen at (-2, 0): pixel (x, y) is B = x + 2, G = y, R = 9, alpha 7.
void small_screen(p::sim::Desktop& sim) {
  // The monitor's rectangle is left, top, right, bottom, so -2 to 2 is four pixels wide.
  sim.add_monitor({.rect = {-2, 0, 2, 2}, .dpi = 144});
  std::vector<std::uint8_t> bgra;
  // Each pixel carries its own position, so a wrong row or column shows up as a wrong colour. The
  // alpha of 7 is there to be replaced by the capture.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) bgra.insert(bgra.end(), {std::uint8_t(x), std::uint8_t(y), 9, 7});
  }
  sim.set_screen_image(4, 2, std::move(bgra));
}

// One of our click-through overlays, shown.
p::Window overlay() {
  // The layered and transparent styles together mark the window as a click-through overlay. On
  // failure an empty handle is returned, which the callers assert against.
  auto w =
      p::create_window({.class_name = "Trail", .ex_style = p::kWsExLayered | p::kWsExTransparent});
  if (!w) return {};
  const std::vector<std::uint8_t> px(4, 0);
  (void)p::update_layered(*w, {.width = 1, .height = 1, .bgra = px});
  return *w;
}

TEST(FreezeScreen, TakesTheVirtualScreenOpaqueWithOurOverlaysLeftOutAndBackAfter) {
  p::sim::Desktop sim;
  small_screen(sim);
  const p::Window trail = overlay();
  ASSERT_TRUE(trail);
  const auto frozen = freeze_screen();
  ASSERT_THAT(frozen, IsOk());
  // snip::Rect holds x, y, width and height, unlike the monitor's edges: -2 to 2 becomes x -2 with
  // width 4.
  EXPECT_EQ(frozen->screen, (snip::Rect{-2, 0, 4, 2}));
  ASSERT_EQ(frozen->pixels.size(), 8u);
  // Index 5 is row 1, column 1 in rows of four, hence blue 1 and green 1; the alpha has gone from
  // 7 to 255.
  EXPECT_EQ(frozen->pixels[5], raster::pack_bgra(1, 1, 9, 255));
  const auto logs = sim.logs();
  // One overlay gives two changes: excluded before the read, let back in after it.
  ASSERT_EQ(logs.affinities.size(), 2u);
  EXPECT_TRUE(logs.affinities[0].exclude);
  EXPECT_FALSE(logs.affinities[1].exclude);
  EXPECT_EQ(logs.dwm_flushes, 2u);
}

TEST(FreezeScreen, WithoutOverlaysNothingIsFlushedAndAFailedExclusionWaitsInstead) {
  {
    p::sim::Desktop sim;
    small_screen(sim);
    // The desktop's clock stands still until advanced: a sleep on it would
    // keep the capture from returning.
    const std::int64_t before = sim.now_ms();
    // Runs on another thread so that the test can tell a capture that returns from one that
    // sleeps; wait_for measures real time, not the desktop's.
    auto frozen = std::async(std::launch::async, [] { return freeze_screen(); });
    const bool returned = frozen.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Let a sleeping capture return, so the test ends either way.
    if (!returned) {
      EXPECT_THAT(sim.advance(200), IsOk());
    }
    EXPECT_TRUE(returned) << "the capture slept on the desktop's clock";
    // get() waits for the thread, which is why a sleeping capture had to be released above.
    ASSERT_THAT(frozen.get(), IsOk());
    EXPECT_EQ(sim.now_ms(), before);
    EXPECT_EQ(sim.logs().dwm_flushes, 0u);
    EXPECT_THAT(sim.logs().affinities, IsEmpty());
  }
  p::sim::Desktop sim;
  small_screen(sim);
  ASSERT_TRUE(overlay());
  // From here the desktop's clock runs by itself, so the fallback sleep ends without a second
  // thread calling advance.
  ASSERT_THAT(sim.set_time_rate(50), IsOk());
  ASSERT_THAT(sim.follow_real_time(), IsOk());
  sim.fail_next(p::sim::Api::kSetDisplayAffinity, Error{ErrorCode::kIo, "Access is denied."});
  LogCapture log;
  const std::int64_t before = sim.now_ms();
  ASSERT_THAT(freeze_screen(), IsOk());
  // The failed exclusion is made up for by a wait of at least 200 ms. The clock keeps running
  // around the call, so only a lower bound can be checked.
  EXPECT_GE(sim.now_ms() - before, 200);
  EXPECT_EQ(sim.logs().dwm_flushes, 0u);
  // The failure is logged with the platform's reason, yet the capture itself still succeeds.
  EXPECT_THAT(log.take(), HasSubstr("自定义截图：设置窗口抓屏排除失败：Access is denied."));
}

TEST(FreezeScreen, AnEmptyScreenOrAFailedReadIsAnErrorAndTheOverlaysComeBack) {
  {
    p::sim::Desktop sim;  // no monitors
    const auto frozen = freeze_screen();
    ASSERT_FALSE(frozen);
    EXPECT_EQ(frozen.error().text(), "Virtual screen is empty");
  }
  p::sim::Desktop sim;
  small_screen(sim);
  ASSERT_TRUE(overlay());
  // This failure comes after the overlays were excluded, so the error path has to undo that as
  // well.
  sim.fail_next(p::sim::Api::kCaptureScreen, Error{ErrorCode::kIo, "BitBlt failed"});
  const auto frozen = freeze_screen();
  ASSERT_FALSE(frozen);
  EXPECT_EQ(frozen.error().text(), "Capture screen: BitBlt failed");
  const auto affinities = sim.logs().affinities;
  ASSERT_EQ(affinities.size(), 2u);
  EXPECT_FALSE(affinities[1].exclude);
}

TEST(SessionWindows, OnlyOtherProgramsShownUncloakedHitTestableWindowsAreCandidates) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 800, 600}, .dpi = 120});
  const p::RectI rect{10, 10, 110, 60};
  const p::Window framed = sim.add_window({.class_name = "Framed", .pid = 7, .rect = rect});
  // The margins are taken off each side: 10 + 7 gives x 17, 100 - 7 - 7 gives width 86 and 50 - 7
  // gives height 43. The top margin is 0, so y stays 10.
  sim.set_frame_margins(framed, p::RectI{7, 0, 7, 7});
  const p::Window no_frame = sim.add_window({.class_name = "Old", .pid = 7, .rect = rect});
  // With no margins to be had, the plain window rectangle is used, which gives the 100 × 50
  // candidate.
  sim.set_frame_margins(no_frame, std::nullopt);
  const p::Window cloaked = sim.add_window({.class_name = "Store", .pid = 8, .rect = rect});
  sim.set_cloaked(cloaked, true);
  const p::Window minimised = sim.add_window({.class_name = "Min", .pid = 8, .rect = rect});
  sim.set_show_state(minimised, 2);
  sim.add_window({.class_name = "Hidden", .pid = 8, .rect = rect, .visible = false});
  sim.add_window({.class_name = "Glass",
                  .pid = 8,
                  .ex_style = p::kWsExLayered | p::kWsExTransparent,
                  .rect = rect});
  // Would qualify in every other respect; only the process id keeps it out.
  sim.add_window({.class_name = "Ours", .pid = p::current_process_id(), .rect = rect});
  // Left and right are both 5, so the window has no width and cannot be selected.
  sim.add_window({.class_name = "Flat", .pid = 8, .rect = {5, 5, 5, 50}});

  // Two of the eight windows remain, and the one added later comes first.
  EXPECT_THAT(selectable_windows(),
              ElementsAre(snip::Rect{10, 10, 100, 50}, snip::Rect{17, 10, 86, 43}));
  // The scale is the monitor's dpi over 96: 120 / 96 = 1.25.
  EXPECT_THAT(session_monitors(), ElementsAre(snip::Monitor{{0, 0, 800, 600}, 1.25}));
}

// Records what each exit receives. The callbacks hold this, so an Exits must stay where it was
// built; a copy's callbacks would still fill the first object's vectors.
struct Exits {
  SessionExits exits{
      .deliver = [this](const CaptureImage& image,
                        const std::optional<std::string>&) { copied.push_back(image); },
      .recognize =
          [this](const CaptureImage& image, std::uint8_t engine) {
            recognised.push_back({image, engine});
          }};
  std::vector<CaptureImage> copied;
  std::vector<std::pair<CaptureImage, std::uint8_t>> recognised;
};

TEST(DirectCapture, TheGestureAreaIsCopiedOrRecognisedAtOnceOnlyInModeTwo) {
  p::sim::Desktop sim;
  // A 40 × 20 screen at (-20, 0), each pixel's blue its column.
  sim.add_monitor({.rect = {-20, 0, 20, 20}});
  // 800 pixels are 40 columns by 20 rows. With blue set to the column, the first pixel of a
  // cropped image tells where its left edge was.
  FrozenScreen frozen{{-20, 0, 40, 20}, std::vector<raster::Pixel>(800)};
  for (std::size_t i = 0; i < frozen.pixels.size(); ++i) {
    frozen.pixels[i] = raster::pack_bgra(static_cast<std::uint8_t>(i % 40), 0, 0, 255);
  }
  struct Case {
    std::uint8_t mode;
    std::optional<snip::Rect> box;
    std::uint8_t engine;
    bool direct;
    const char* log;
  };
  // The first box runs from -25 to 0 and is cut at the screen's edge, -20, leaving 20×12. A side
  // of 10 is enough and 9 is not, however long the other side is. Modes other than 2 never capture
  // directly, though mode 1 still logs a missing area.
  const Case cases[] = {
      {2, snip::Rect{-25, 2, 25, 12}, kNoRecognition, true, "按手势范围直接复制 20×12"},
      {2, snip::Rect{-10, 0, 10, 10}, 1, true, "按手势范围直接识别 10×10"},
      {2, snip::Rect{0, 0, 9, 200}, kNoRecognition, false, "手势范围太小（x=0, y=0, w=9, h=200）"},
      {1, std::nullopt, kNoRecognition, false, "手势范围太小（无）"},
      {1, snip::Rect{0, 0, 10, 10}, kNoRecognition, false, ""},
      {0, snip::Rect{0, 0, 1, 1}, kNoRecognition, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Exits exits;
    LogCapture log;
    const SnipRequest request{.mode = c.mode, .gesture_box = c.box, .ocr_engine = c.engine};
    // The area is already clipped to the screen, and is nullopt for a request without a box.
    const auto area = session_gesture_area(request, frozen.screen);
    EXPECT_EQ(run_direct_capture(request, frozen, area, exits.exits), c.direct);
    const std::string lines = log.take();
    if (*c.log != '\0') {
      EXPECT_THAT(lines, HasSubstr(c.log));
    } else {
      EXPECT_EQ(lines, "");
    }
    if (!c.direct) {
      EXPECT_TRUE(exits.copied.empty() && exits.recognised.empty());
      continue;
    }
    // at() throws if the image went to the wrong exit, so a mix-up between copying and recognising
    // cannot pass.
    const CaptureImage& image =
        c.engine == kNoRecognition ? exits.copied.at(0) : exits.recognised.at(0).first;
    EXPECT_EQ(image.width, static_cast<std::uint32_t>(area->width));
    // Adding 20 turns a screen x into a column: the second case starts at -10, which is column 10.
    EXPECT_EQ(raster::blue_of(image.pixels[0]), static_cast<std::uint8_t>(area->x + 20));
    // A direct capture also stores its area as the last region, in the clipped form rather than as
    // the gesture drew it.
    EXPECT_EQ(snip::last_region().recall(), area);
    if (c.engine != kNoRecognition) {
      EXPECT_EQ(exits.recognised.at(0).second, c.engine);
    }
  }
}

}  // namespace
}  // namespace tw::win

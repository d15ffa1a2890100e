/*
 * Drives window painting against a simulated desktop, from a mark made by invalidate, through the
 * message queue, to the window procedure and its paint_window call. Painted bundles a small window
 * with its source pixels, a paint counter and the last result, and its pump empties the queue so
 * that marks turn into paints. The desktop has to be created before any window, and nothing is
 * painted until the queue is run.
 */
#include "platform/paint/paint.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/layered/layered.h"
#include "platform/message/message.h"
#include "platform/screen/screen.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

// A 4 × 3 plain window whose procedure paints `pixels` and counts paints.
struct Painted {
  // The procedure captures this, so a Painted must stay at the address where it was built. Member
  // initializers run before this body, so pixels and result already exist when the window is
  // created. The unnamed parameter makes callers have a desktop first.
  explicit Painted(sim::Desktop&) {
    auto made = create_window({.class_name = "Snip",
                               .style = kWsPopup,
                               .rect = {100, 100, 104, 103},
                               .visible = true,
                               .proc = [this](Window w, std::uint32_t m, WParam wp, LParam lp) {
                                 if (m != kWmPaint) return default_window_proc(w, m, wp, lp);
                                 ++paints;
                                 result = paint_window(w, pixels, 4, 3);
                                 return LResult{0};
                               }});
    EXPECT_THAT(made, IsOk());
    // EXPECT does not leave the constructor, so a failed creation goes on with an empty Window.
    window = made.value_or(Window{});
  }
  // Runs the queue until it is empty.
  void pump() {
    Message m;
    while (peek_message(m)) dispatch_message(m);
  }
  Window window;
  // One 0xAARRGGBB value per pixel, 4 * 3 = 12 in all, starting as opaque blue.
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(12, 0xFF0000FF);
  int paints = 0;
  Result<void> result;
};

TEST(Paint, OnlyTheInvalidatedPartIsCopiedAndOnePaintAnswersSeveralMarks) {
  sim::Desktop sim;
  Painted p(sim);
  p.pump();
  EXPECT_EQ(p.paints, 0);  // nothing marked yet
  invalidate(p.window);
  p.pump();
  ASSERT_EQ(p.paints, 1);
  EXPECT_EQ(sim.pixel(p.window, 3, 2), 0xFF0000FFu);

  // The whole source turns green, so a pixel that is still blue afterwards was not copied.
  std::fill(p.pixels.begin(), p.pixels.end(), 0xFF00FF00);
  invalidate(p.window, RectI{0, 0, 1, 1});
  invalidate(p.window, RectI{1, 1, 2, 2});
  // Its right edge is 0, so it covers no client column and must not stretch the box of the other
  // two marks, which stays {0, 0, 2, 2}.
  invalidate(p.window, RectI{-5, -5, 0, 9});  // outside the client area
  p.pump();
  EXPECT_EQ(p.paints, 2);
  // The two marks are painted as their bounding box, the rest kept.
  EXPECT_EQ(sim.pixel(p.window, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(sim.pixel(p.window, 1, 1), 0xFF00FF00u);
  EXPECT_EQ(sim.pixel(p.window, 2, 2), 0xFF0000FFu);
  const auto paints = sim.logs().paints;
  ASSERT_EQ(paints.size(), 5u);
  EXPECT_EQ(paints.back().rect, (RectI{0, 0, 2, 2}));
  EXPECT_TRUE(paints.back().painted);
}

TEST(Paint, AFailedOrMismatchedPaintStillEndsTheMessage) {
  sim::Desktop sim;
  Painted p(sim);
  sim.fail_next(sim::Api::kPaint, Error{ErrorCode::kIo, "no DC"});
  invalidate(p.window);
  p.pump();
  EXPECT_THAT(p.result, HasCode(ErrorCode::kIo));
  // 5 pixels cannot fill 4 * 3 = 12, so paint_window refuses them, yet the message must still
  // count as answered or pump would never end.
  p.pixels.resize(5);
  invalidate(p.window);
  p.pump();
  EXPECT_THAT(p.result, HasCode(ErrorCode::kInvalidArgument));
  EXPECT_EQ(p.paints, 2);  // each mark painted once, not again and again

  // 5 * 1 matches the 5 pixels left, so the size is right and the refusal comes from the window
  // belonging to another process.
  const Window other = sim.add_window({.class_name = "Notepad", .pid = 7});
  EXPECT_THAT(paint_window(other, p.pixels, 5, 1), HasCode(ErrorCode::kInvalidArgument));
}

TEST(Paint, AProcedureThatLeavesThePaintToTheSystemIsNotAskedAgain) {
  sim::Desktop sim;
  int paints = 0;
  auto w = create_window({.class_name = "Plain",
                          .rect = {0, 0, 10, 10},
                          .visible = true,
                          .proc = [&](Window win, std::uint32_t m, WParam wp, LParam lp) {
                            // Counts the message but paints nothing. The default procedure has to
                            // clear the mark, otherwise the loop below would keep receiving
                            // kWmPaint.
                            if (m == kWmPaint) ++paints;
                            return default_window_proc(win, m, wp, lp);
                          }});
  ASSERT_THAT(w, IsOk());
  invalidate(*w);
  Message m;
  while (peek_message(m)) dispatch_message(m);
  EXPECT_EQ(paints, 1);
}

TEST(Paint, ALayeredWindowsOneAlphaDimsWhatItPaints) {
  sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 20, 20}, .primary = true});  // a black screen
  const std::vector<std::uint32_t> red{0xFFFF0000};
  auto w = create_window({.class_name = "Pin",
                          .ex_style = kWsExLayered,
                          .rect = {0, 0, 4, 4},
                          .visible = true,
                          .proc = [&](Window win, std::uint32_t m, WParam wp, LParam lp) {
                            if (m != kWmPaint) return default_window_proc(win, m, wp, lp);
                            // The single red pixel is stretched over the 4 x 4 client area.
                            EXPECT_THAT(paint_window_stretched(win, red, 1, 1), IsOk());
                            return LResult{0};
                          }});
  ASSERT_THAT(w, IsOk());
  ASSERT_THAT(set_layered_alpha(*w, 128), IsOk());
  invalidate(*w);
  Message m;
  while (peek_message(m)) dispatch_message(m);
  const auto shot = capture_screen({2, 2, 3, 3});
  ASSERT_THAT(shot, IsOk());
  // Captures are in B, G, R order. Red 255 at alpha 128 over black gives 255 * 128 / 255 = 128.
  EXPECT_EQ(std::vector<std::uint8_t>(shot->begin(), shot->begin() + 3),
            (std::vector<std::uint8_t>{0, 0, 128}));
  EXPECT_EQ(sim.pixel(*w, 3, 3), 0xFFFF0000u);  // the window's own pixels stay whole
}

}  // namespace
}  // namespace tw::platform

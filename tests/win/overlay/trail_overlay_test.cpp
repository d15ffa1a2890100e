#include "win/overlay/trail_overlay.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/shell/raster/pixel.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/support/fake_host.h"
#include "platform/clock/desktop_clock.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/fake_env.h"
#include "support/log_capture.h"
#include "support/png_read.h"
#include "support/temp_dir.h"
#include "win/activity/activity.h"

namespace tw::win {
namespace {

using ::testing::HasSubstr;
using tw::testing::IsOk;
using tw::testing::LogCapture;
using tw::testing::read_png;
namespace p = platform;
using Rect = p::RectI;

// The virtual screen of every test: two monitors left of and at the origin.
constexpr Rect kLeft{-200, -100, 0, 200};
constexpr Rect kMain{0, -100, 200, 200};
constexpr std::int32_t kWidth = 400;
constexpr std::int32_t kHeight = 300;
constexpr std::int32_t kOx = -200;
constexpr std::int32_t kOy = -100;

// An overlay on the two-monitor desktop drawing labels in box glyphs.
struct Rig {
  p::sim::Desktop sim;
  p::FontCache fonts{p::FontSource::kBoxGlyphs};
  std::unique_ptr<engine::Overlay> overlay;
  p::Window window;

  // Unless `fresh`, the window has had its first present, which the system
  // takes whole, and the logs start after it.
  explicit Rig(std::string_view color = "#FFFFFF", double width = 4,
               p::FontCache* font_cache = nullptr, bool fresh = false) {
    sim.add_monitor({.rect = kLeft});
    sim.add_monitor({.rect = kMain, .primary = true});
    overlay = create_trail_overlay(color, width, {font_cache ? font_cache : &fonts});
    for (p::Window w : p::top_level_windows()) {
      if (p::class_name(w) == kOverlayClass) window = w;
    }
    if (fresh || !overlay) return;
    overlay->hide_label();
    EXPECT_THAT(sim.advance(10), IsOk());
    sim.clear_logs();
  }

  // A pixel at overlay coordinates as 0xAARRGGBB.
  std::uint32_t at(std::int32_t x, std::int32_t y) const {
    return sim.pixel(window, x, y).value_or(0xDEADBEEF);
  }
  std::uint32_t alpha(std::int32_t x, std::int32_t y) const { return at(x, y) >> 24; }
  // A dot: a trail of one zero-length move, at overlay coordinates.
  void dot(std::int32_t x, std::int32_t y) {
    overlay->begin_trail(x + kOx, y + kOy);
    overlay->extend_trail(x + kOx, y + kOy);
  }
  std::vector<p::sim::PresentRecord> presents() const { return sim.logs().presents; }
  Rect last_copied() const {
    auto all = presents();
    return all.empty() ? Rect{} : all.back().copied;
  }
  void advance(std::uint32_t ms) { ASSERT_THAT(sim.advance(ms), IsOk()); }
};

// ---- creation ----------------------------------------------------------------

TEST(TrailOverlay, CoversTheVirtualScreenHiddenAndClickThrough) {
  LogCapture cap;
  Rig rig("#FFFFFF", 4, nullptr, true);
  ASSERT_NE(rig.overlay, nullptr);
  EXPECT_THAT(cap.take(), HasSubstr("覆盖层: (-200,-100) 400×300"));
  EXPECT_EQ(rig.overlay->bounds(), (zones::Rect{kOx, kOy, kWidth, kHeight}));
  EXPECT_EQ(p::window_rect(rig.window), (Rect{kOx, kOy, 200, 200}));
  EXPECT_FALSE(p::is_window_visible(rig.window));
  EXPECT_EQ(p::window_prop(rig.window, "NonRudeHWND"), 1);
  // The pointer goes through to what lies below.
  rig.dot(10, 10);
  EXPECT_TRUE(p::is_window_visible(rig.window));
  EXPECT_EQ(p::window_from_point({-190, -90}), p::Window{});
  // A new trail lifts the window over windows opened since.
  auto later = p::create_window({.class_name = "Later"});
  ASSERT_THAT(later, IsOk());
  rig.overlay->begin_trail(0, 0);
  EXPECT_EQ(p::top_level_windows().front(), rig.window);
  rig.overlay.reset();
  EXPECT_FALSE(p::is_window(rig.window));
}

TEST(TrailOverlay, NoWindowOrNoSurfaceGivesNoOverlay) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = kMain, .primary = true});
  sim.fail_next(p::sim::Api::kCreateWindow, Error(ErrorCode::kIo, "no window"));
  EXPECT_EQ(create_trail_overlay("#FFFFFF", 4), nullptr);

  LogCapture cap;
  sim.fail_next(p::sim::Api::kMakeSurface, Error(ErrorCode::kIo, "no memory"));
  EXPECT_EQ(create_trail_overlay("#FFFFFF", 4), nullptr);
  EXPECT_THAT(cap.take(), HasSubstr("DIB 创建失败: no memory"));
  // The half-made window went with it.
  for (p::Window w : p::top_level_windows()) EXPECT_NE(p::class_name(w), kOverlayClass);
}

// ---- the trail ---------------------------------------------------------------

TEST(TrailOverlay, TrailColoursAndWidthsShowInTheDrawnPixels) {
  struct Row {
    std::string_view color;
    double width;
    std::uint32_t centre;  // the dot's own pixel
    std::uint32_t one;     // alpha one pixel away
    std::uint32_t two;     // alpha two pixels away
  };
  const Row rows[] = {
      {"#FF000080", 4, 0x80800000, 128, 115},  // half-opaque red
      {"FF0000", 4, 0xFFFF0000, 255, 229},     // no "#": still opaque red
      {"#12345", 4, 0x30000000, 48, 43},       // five digits: black at alpha 48
      {"#FFFFFF", 0, 0xFFFFFFFF, 127, 55},     // radius 1.0
      {"#FFFFFF", -3, 0xFFFFFFFF, 127, 55},    // radius 1.0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.color << " width " << row.width);
    Rig rig(row.color, row.width);
    rig.dot(100, 100);
    EXPECT_EQ(rig.at(100, 100), row.centre);
    EXPECT_EQ(rig.alpha(101, 100), row.one);
    EXPECT_EQ(rig.alpha(100, 102), row.two);
  }
  // The setters reach later segments the same way.
  Rig rig("#FFFFFF", 0);
  rig.overlay->set_trail_width(4);
  rig.overlay->set_trail_color("#FF000080");
  rig.dot(100, 100);
  EXPECT_EQ(rig.at(100, 100), 0x80800000u);
  EXPECT_EQ(rig.alpha(100, 102), 115u);
}

TEST(TrailOverlay, SegmentsNeedABegunTrailAndEndHalfwayToTheSmoothedPoint) {
  Rig rig;
  rig.overlay->extend_trail(0, 0);
  EXPECT_TRUE(rig.presents().empty());

  // From 100 toward 120: smoothed to 111, drawn to the midpoint 105.5.
  rig.overlay->begin_trail(100 + kOx, 100 + kOy);
  rig.overlay->extend_trail(120 + kOx, 100 + kOy);
  EXPECT_EQ(rig.alpha(96, 100), 110u);  // middle band behind the start
  EXPECT_EQ(rig.alpha(107, 100), 255u);
  EXPECT_EQ(rig.alpha(109, 100), 110u);  // 3.5 px past the end: no core
  // Only the segment's box went to the window: margin 4 × 2.4 + 1.5 around it.
  const auto presents = rig.presents();
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_TRUE(presents[0].partial);
  EXPECT_EQ(presents[0].copied, (Rect{88, 88, 118, 113}));

  // After clear_trail nothing draws until the next begin.
  rig.advance(10);
  rig.overlay->clear_trail();
  EXPECT_EQ(rig.alpha(107, 100), 0u);
  EXPECT_EQ(rig.last_copied(), (Rect{88, 88, 118, 113}));
  const auto count = rig.presents().size();
  rig.overlay->extend_trail(150 + kOx, 100 + kOy);
  EXPECT_EQ(rig.presents().size(), count);
}

TEST(TrailOverlay, OverlappingPiecesKeepTheStrongestValue) {
  Rig rig("#FFFFFF80");
  rig.dot(100, 100);
  rig.overlay->extend_trail(100 + kOx, 100 + kOy);
  rig.overlay->extend_trail(100 + kOx, 100 + kOy);
  EXPECT_EQ(rig.at(100, 100), 0x80808080u);
}

TEST(TrailOverlay, PresentsUnderSixMillisecondsApartMerge) {
  Rig rig;
  rig.overlay->begin_trail(50 + kOx, 50 + kOy);
  rig.overlay->extend_trail(50 + kOx, 50 + kOy);  // presented: the first ever
  ASSERT_EQ(rig.presents().size(), 1u);
  rig.overlay->extend_trail(80 + kOx, 50 + kOy);  // held
  rig.advance(5);
  rig.overlay->extend_trail(110 + kOx, 50 + kOy);  // 5 ms: held
  EXPECT_EQ(rig.presents().size(), 1u);
  rig.advance(1);
  rig.overlay->extend_trail(140 + kOx, 50 + kOy);  // 6 ms: goes out with the held ones
  const auto presents = rig.presents();
  ASSERT_EQ(presents.size(), 2u);
  const Rect merged = presents[1].copied;
  EXPECT_EQ(merged.left, 38);  // from the second segment's start (50 - 11.1)
  EXPECT_GT(merged.right, 110);
  // Every pixel of the held segments reached the window.
  EXPECT_EQ(rig.alpha(60, 50), 255u);
}

TEST(TrailOverlay, AFailingPartialPresentIsLoggedOnceAndFallsBackToTheWholeWindow) {
  Rig rig;
  rig.sim.fail_next(p::sim::Api::kUpdateLayeredPart, Error(ErrorCode::kIo, "driver"));
  rig.sim.fail_next(p::sim::Api::kUpdateLayeredPart, Error(ErrorCode::kIo, "driver"));
  LogCapture cap;
  rig.dot(100, 100);
  rig.advance(6);
  rig.overlay->extend_trail(130 + kOx, 100 + kOy);
  const std::string log = cap.take();
  EXPECT_THAT(log, HasSubstr("UpdateLayeredWindowIndirect 失败: driver，回退整窗"));
  EXPECT_EQ(log.find("UpdateLayeredWindowIndirect"), log.rfind("UpdateLayeredWindowIndirect"));
  const auto presents = rig.presents();
  ASSERT_EQ(presents.size(), 2u);
  for (const auto& present : presents) {
    EXPECT_FALSE(present.partial);
    EXPECT_EQ(present.copied, (Rect{0, 0, kWidth, kHeight}));
  }
  EXPECT_EQ(rig.alpha(100, 100), 255u);
}

// ---- the fade ----------------------------------------------------------------

TEST(TrailOverlay, FadeDarkensFourTimesThenErasesAndStopsItsTimer) {
  Rig rig;
  rig.dot(100, 100);
  rig.overlay->fade_trail();
  EXPECT_EQ(rig.sim.timer_interval(rig.window, 1), 16u);
  const std::uint32_t expected[] = {184, 132, 95, 68, 0};
  for (std::uint32_t a : expected) {
    SCOPED_TRACE(a);
    rig.overlay->fade_tick();
    EXPECT_EQ(rig.alpha(100, 100), a);
    EXPECT_EQ(rig.last_copied(), (Rect{88, 88, 113, 113}));
  }
  EXPECT_EQ(rig.sim.timer_interval(rig.window, 1), std::nullopt);
  const auto count = rig.presents().size();
  rig.overlay->fade_tick();
  EXPECT_EQ(rig.presents().size(), count);
  // The fade ended the trail.
  rig.overlay->extend_trail(120 + kOx, 100 + kOy);
  EXPECT_EQ(rig.presents().size(), count);
}

TEST(TrailOverlay, FadeWithNothingDrawnDoesNothingAndANewTrailStopsAFade) {
  Rig rig;
  rig.overlay->fade_trail();
  EXPECT_TRUE(rig.presents().empty());
  EXPECT_EQ(rig.sim.timer_interval(rig.window, 1), std::nullopt);

  rig.dot(100, 100);
  rig.overlay->fade_trail();
  rig.overlay->begin_trail(10 + kOx, 10 + kOy);
  EXPECT_EQ(rig.sim.timer_interval(rig.window, 1), std::nullopt);
  EXPECT_EQ(rig.alpha(100, 100), 0u);
  EXPECT_EQ(rig.last_copied(), (Rect{88, 88, 113, 113}));
}

TEST(TrailOverlay, AFadeWhoseTimerCannotStartErasesAtOnce) {
  Rig rig;
  rig.dot(100, 100);
  rig.sim.fail_next(p::sim::Api::kSetTimer, Error(ErrorCode::kIo, "no timers"));
  rig.overlay->fade_trail();
  EXPECT_EQ(rig.alpha(100, 100), 0u);
  EXPECT_EQ(rig.last_copied(), (Rect{88, 88, 113, 113}));
}

// Runs `body` on a thread of its own: the engine slot and the overlay's
// window belong to it and end with it.
void on_engine_thread(const std::function<void()>& body) {
  std::thread t(body);
  t.join();
}

TEST(TrailOverlay, TheWindowTimerFadesThroughTheEngineUnlessItIsBusy) {
  Rig rig;  // for the desktop; the overlay under test lives on the engine thread
  on_engine_thread([&] {
    auto log = std::make_shared<engine::testing::CallLog>();
    auto e = engine::new_engine({}, std::nullopt, std::make_unique<engine::testing::FakeHost>(log),
                                p::desktop_clock(), tw::testing::fake_env({}));
    ASSERT_TRUE(e.has_value());
    e->overlay = create_trail_overlay("#FFFFFF", 4);
    ASSERT_NE(e->overlay, nullptr);
    e->overlay->begin_trail(100 + kOx, 100 + kOy);
    e->overlay->extend_trail(100 + kOx, 100 + kOy);
    e->overlay->fade_trail();
    engine::install_engine(std::move(*e));
    const p::Window window = p::top_level_windows().front();

    rig.advance(16);
    p::Message m;
    ASSERT_TRUE(p::peek_message(m));
    EXPECT_EQ(m.message, p::kWmTimer);
    // Inside an engine call the tick is skipped.
    engine::with_engine([&](engine::Engine&) { p::dispatch_message(m); });
    EXPECT_EQ(rig.sim.pixel(window, 100, 100), 0xFFFFFFFFu);
    p::dispatch_message(m);
    EXPECT_EQ(rig.sim.pixel(window, 100, 100), 0xB8B8B8B8u);
    EXPECT_EQ(read_activity().phase, 0);
    for (int i = 0; i < 4; ++i) {
      rig.advance(16);
      ASSERT_TRUE(p::peek_message(m));
      p::dispatch_message(m);
    }
    EXPECT_EQ(rig.sim.pixel(window, 100, 100), 0u);
    rig.advance(100);
    EXPECT_FALSE(p::peek_message(m));
  });
}

// ---- the label ---------------------------------------------------------------

// Box glyphs at 24 px advance 14.4 px: a text of n characters is
// round(n × 14.4) wide and 24 high; the pill adds 24 × 10.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kPillInside = 0xC80F1215;  // (20, 24, 28) at alpha 200

TEST(TrailOverlay, ALabelIsAPillWithItsTextAtTwelveFive) {
  Rig rig;
  // Pill 53 × 34 centred on (100, 100): left 100 - 26, top 100 - 17.
  rig.overlay->show_label("AB", 100 + kOx, 100 + kOy, "#FFFFFF");
  const std::int32_t left = 74, top = 83;
  EXPECT_EQ(rig.last_copied(), (Rect{left - 1, top - 1, left + 54, top + 35}));
  EXPECT_EQ(rig.at(left + 12, top + 5), kWhite);  // the first box's corner
  EXPECT_EQ(rig.at(left + 11, top + 5), kPillInside);
  EXPECT_EQ(rig.at(left + 12 + 13, top + 5), kPillInside);  // the gap between boxes
  EXPECT_EQ(rig.at(left + 12, top + 5 + 24), kPillInside);  // below the text
  EXPECT_EQ(rig.at(left, top), 0u);                         // the rounded corner
  EXPECT_EQ(rig.at(left - 1, top + 17), 0u);

  // A half-transparent text colour is laid over the pill.
  rig.overlay->show_label("AB", 100 + kOx, 100 + kOy, "#FF000080");
  EXPECT_EQ(rig.at(left + 12, top + 5), 0xE387080Au);
}

TEST(TrailOverlay, LabelsStayInsideAndTooWideOnesAreNotDrawn) {
  struct Row {
    std::string text;
    std::int32_t x, y;  // overlay coordinates of the centre
    std::optional<Rect> pill;
  };
  const Row rows[] = {
      {"AB", 0, 0, Rect{0, 0, 53, 34}},
      {"AB", kWidth - 1, kHeight - 1, Rect{kWidth - 53, kHeight - 34, kWidth, kHeight}},
      {"AB", -500, 5000, Rect{0, kHeight - 34, 53, kHeight}},
      {std::string(26, 'W'), 200, 150, Rect{1, 133, 399, 167}},  // 374 + 24 fits 400
      {std::string(27, 'W'), 200, 150, std::nullopt},            // 389 + 24 does not
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.size());
    Rig rig;
    rig.overlay->show_label(row.text, row.x + kOx, row.y + kOy, "#FFFFFF");
    if (!row.pill) {
      EXPECT_TRUE(rig.presents().empty());
      continue;
    }
    const Rect pill = *row.pill;
    EXPECT_EQ(rig.last_copied(),
              (Rect{std::max(pill.left - 1, 0), std::max(pill.top - 1, 0),
                    std::min(pill.right + 1, kWidth), std::min(pill.bottom + 1, kHeight)}));
    EXPECT_EQ(rig.at(pill.left + 12, pill.top + 5), kWhite);
    EXPECT_EQ(rig.at(pill.left + pill.width() / 2, pill.bottom - 2), kPillInside);
  }
}

TEST(TrailOverlay, ALabelThatNoLongerFitsTakesTheOldOneOffTheScreen) {
  Rig rig;
  rig.overlay->show_label("AB", 100 + kOx, 100 + kOy, "#FFFFFF");
  rig.overlay->show_label(std::string(27, 'W'), 100 + kOx, 100 + kOy, "#FFFFFF");
  EXPECT_EQ(rig.at(74 + 12, 83 + 5), 0u);
  EXPECT_EQ(rig.last_copied(), (Rect{74, 83, 127, 117}));
}

TEST(TrailOverlay, TheLabelStaysOverTheTrailAndGivesItBackWhenHidden) {
  constexpr std::uint32_t kRed = 0xFFFF0000;
  Rig rig("#FF0000");
  rig.dot(60, 100);
  rig.overlay->show_label("AB", 100 + kOx, 100 + kOy, "#FFFFFF");  // pill x 74..126
  // A trail drawn through the label goes beneath it.
  rig.advance(10);
  rig.overlay->extend_trail(140 + kOx, 100 + kOy);
  rig.advance(10);
  rig.overlay->extend_trail(160 + kOx, 100 + kOy);
  EXPECT_EQ(rig.at(90, 100), kWhite);  // text
  EXPECT_EQ(rig.at(80, 100), raster::over(kPillInside, kRed));
  rig.advance(10);
  rig.overlay->hide_label();
  // The trail drawn under it shows again.
  EXPECT_EQ(rig.at(80, 100), kRed);
  EXPECT_EQ(rig.at(90, 100), kRed);
  EXPECT_EQ(rig.at(86, 88), 0u);
  EXPECT_EQ(rig.at(60, 100), kRed);
  // hide_label hands over everything drawn.
  EXPECT_EQ(rig.last_copied().left, 48);
}

TEST(TrailOverlay, HidingWithNothingDrawnPresentsTheCornerAndFadingClearsTheLabel) {
  Rig rig;
  rig.overlay->hide_label();
  EXPECT_EQ(rig.last_copied(), (Rect{0, 0, 8, 8}));

  // A label during a fade: the trail goes first, whole.
  rig.dot(300, 250);
  rig.overlay->fade_trail();
  rig.overlay->fade_tick();
  rig.overlay->show_label("AB", 100 + kOx, 100 + kOy, "#FFFFFF");
  EXPECT_EQ(rig.alpha(300, 250), 0u);
  EXPECT_EQ(rig.sim.timer_interval(rig.window, 1), std::nullopt);
  EXPECT_EQ(rig.at(86, 88), kWhite);
  // A fade takes a label with it.
  rig.overlay->fade_trail();
  for (int i = 0; i < 5; ++i) rig.overlay->fade_tick();
  EXPECT_EQ(rig.at(86, 88), 0u);
}

TEST(TrailOverlay, FontSizesAreClampedAndAFontIsMadeOncePerSizeAndLanguage) {
  Rig rig;
  struct Row {
    std::uint32_t size;
    std::int32_t pill_height;  // text height + 10
    std::size_t fonts;         // fonts made so far
  };
  const Row rows[] = {
      {24, 34, 1},    // the starting size: the first label's font
      {24, 34, 1},    // same size again: no new font
      {10, 26, 2},    // below the floor: 16
      {16, 26, 2},    // the same after clamping
      {200, 106, 3},  // above the ceiling: 96
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    rig.overlay->hide_label();
    rig.overlay->set_label_font_size(row.size);
    rig.overlay->show_label("A", 200 + kOx, 150 + kOy, "#FFFFFF");
    EXPECT_EQ(rig.last_copied().height(), row.pill_height + 2);
    EXPECT_EQ(rig.fonts.fonts_made(), row.fonts);
  }
  // Another interface language asks for its own face.
  const std::uint8_t before = i18n::active_language_index();
  i18n::set_active_language_index(before == 10 ? 0 : 10);
  rig.overlay->show_label("A", 200 + kOx, 150 + kOy, "#FFFFFF");
  i18n::set_active_language_index(before);
  EXPECT_EQ(rig.fonts.fonts_made(), 4u);
}

// ---- with installed fonts ----------------------------------------------------

TEST(TrailOverlay, InstalledFontsDrawTheLabelAndThePngShowsTheSurface) {
  p::FontCache installed;
  Rig rig("#3A7BFF", 4, &installed);
  rig.dot(40, 250);
  rig.overlay->show_label("Tracewhirl \xE4\xB8\xAD", 200 + kOx, 150 + kOy, "#FFFFFF");
  const Rect label = rig.last_copied();
  EXPECT_GT(label.width(), 24 + 100);
  // Some text pixels are solid white, all sit inside the pill.
  int white = 0;
  for (std::int32_t y = label.top; y < label.bottom; ++y) {
    for (std::int32_t x = label.left; x < label.right; ++x) white += rig.at(x, y) == kWhite;
  }
  EXPECT_GT(white, 100);

  tw::testing::TempDir dir;
  const auto path = dir.path() / "overlay.png";
  ASSERT_THAT(rig.sim.write_png(rig.window, path), IsOk());
  int w = 0, h = 0;
  const auto rgba = read_png(path, w, h);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  const auto px = [&](int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  };
  EXPECT_EQ(px(40, 250), 0xFF3A7BFFu);                          // the trail's core, straight colour
  EXPECT_EQ(px(label.left + 10, label.top + 10), 0xC813171Bu);  // the pill, un-premultiplied
  EXPECT_EQ(px(0, 0), 0u);
}

}  // namespace
}  // namespace tw::win

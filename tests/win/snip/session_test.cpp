/*
 * Runs the session's thread body and, in the last test, the whole path from a mouse gesture in a
 * running engine to the clipboard. The fixture's tests call snip_thread_main on their own thread,
 * then read the log, the notice queue, the clipboard and the session flag. The gesture test starts
 * the engine on a second thread and goes forward by posting a message and waiting until the
 * expected number of threads block again. Language and notices are shared state, so they are reset
 * before each test and the language is put back after it.
 */
#include "win/snip/session.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/config/store/default_config.h"
#include "core/os/keys/virtual_keys.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/png/png.h"
#include "core/shell/snip/selection.h"
#include "core/shell/snip/session_rules.h"
#include "platform/clipboard/clipboard.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/snip_toolbar.h"
#include "support/temp_dir.h"
#include "win/engine/engine_thread.h"
#include "win/snip/draw.h"
#include "win/snip/output.h"
#include "win/tray/control_window.h"
#include "win/watchdog/watchdog.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::HasSubstr;
using tw::testing::IsOk;
using tw::testing::LogCapture;
using tw::testing::TempDir;

// A session thread body on a desktop of its own, the texts in English and
// no notice left from before.
struct SnipSession : ::testing::Test {
  SnipSession() {
    desk.set_simulation_folder(dir.path());
    i18n::set_active_language(i18n::Language::kEnUs);
    (void)notice_queue().take_newest();
  }
  ~SnipSession() override { i18n::set_active_language(previous_language); }

  // 40 × 30 pixels of four bytes each. A test that leaves this call out has no screen to capture.
  void screen() {
    desk.add_monitor({.rect = {0, 0, 40, 30}, .primary = true});
    desk.set_screen_image(40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 0x80));
  }
  // Runs the body as the starter does: with the flag set.
  void run(SnipRequest request) {
    snip_session_flag().store(true);
    // Runs on the test's own thread, so the session is over when this returns and its results can
    // be read without waiting.
    snip_thread_main(std::move(request));
  }

  // Initialised before the constructor's body switches to English, so it holds the language the
  // destructor has to restore.
  const i18n::Language previous_language = i18n::active_language();
  p::sim::Desktop desk;
  const TempDir dir;
};

TEST_F(SnipSession, AFailedStartIsLoggedShownAndClearsTheFlag) {
  LogCapture log;
  run({.mode = 2, .gesture_box = snip::Rect{0, 0, 20, 20}});  // no monitors: no screen
  // The log line is Chinese although the active language is English; the notice below follows the
  // active language.
  EXPECT_THAT(log.take(), HasSubstr("自定义截图失败：Virtual screen is empty"));
  const auto notice = notice_queue().take_newest();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, "Screenshot failed: Virtual screen is empty");
  EXPECT_EQ(notice->seconds, 2u);
  EXPECT_FALSE(snip_session_flag().load());
}

TEST_F(SnipSession, ModeTwoCopiesTheGestureAreaWithNoWindow) {
  screen();
  LogCapture log;
  // The box is 10 high, just enough to be used at once; a side under ten pixels would open the
  // window instead.
  run({.mode = 2, .gesture_box = snip::Rect{5, 5, 12, 10}});
  EXPECT_THAT(log.take(), HasSubstr("自定义截图：按手势范围直接复制 12×10"));
  EXPECT_FALSE(desk.clipboard_entries().empty());
  EXPECT_TRUE(p::top_level_windows().empty());  // no capture window was made
  EXPECT_EQ(snip::last_region().recall(), (snip::Rect{5, 5, 12, 10}));
  EXPECT_FALSE(snip_session_flag().load());
}

TEST_F(SnipSession, ModeTwoRecognisesTheGestureAreaOntoTheClipboard) {
  screen();
  desk.set_system_ocr(p::sim::OcrEngineSpec{4096, {{{"read", 0, 0, 10, 10}}}});
  // With an engine chosen, mode 2 puts the recognised text on the clipboard instead of the image.
  run({.mode = 2, .gesture_box = snip::Rect{5, 5, 12, 10}, .ocr_engine = 1});
  EXPECT_EQ(p::clipboard_text(), "read");
  // value_or lets a missing notice fail the comparison instead of reading an empty optional.
  EXPECT_EQ(notice_queue().take_newest().value_or(Notice{}).text, "Copied recognized text: read");
  // The 12 × 10 area reaches the engine at twice its size, 24 × 20.
  EXPECT_THAT(desk.logs().ocr_bitmaps, ::testing::ElementsAre(p::sim::OcrBitmapSize{24, 20}));
  EXPECT_FALSE(snip_session_flag().load());
}

// ---- a capture gesture through a running engine ----------------------------

p::LParam client_at(snip::Point at) {
  // Packs a point as mouse messages carry it, y in the high 16 bits and x in the low: (300, 200)
  // gives 200 × 65536 + 300 = 13107500. The mask keeps a negative x from spilling into y.
  return static_cast<p::LParam>((static_cast<std::uint32_t>(at.y) << 16) |
                                (static_cast<std::uint32_t>(at.x) & 0xFFFF));
}

p::Window top_window_of_class(std::string_view name) {
  for (const p::Window w : p::top_level_windows()) {
    if (p::class_name(w) == name) return w;
  }
  // An empty handle tests false, which is how the callers see that there is no such window.
  return {};
}
p::Window capture_window() {
  return top_window_of_class("TracewhirlSnip");
}

// The built-in square gesture (right button: up, right, down, left) made to
// start the editor, drawn with the mouse while the engine runs: its snip
// thread opens the capture window, where a region is dragged, a rectangle
// drawn on it and Enter copies both.
TEST(SnipGesture, RunsFromTheEngineThroughARegionAndAMarkToTheClipboard) {
  p::sim::Desktop desk;
  const TempDir dir;
  desk.set_simulation_folder(dir.path());
  desk.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  desk.set_screen_image(1920, 1080, std::vector<std::uint8_t>(1920 * 1080 * 4, 0x80));
  const i18n::Language language = i18n::active_language();
  i18n::set_active_language(i18n::Language::kEnUs);
  (void)notice_queue().take_newest();

  config::Config config = store::default_config();
  bool bound = false;
  for (config::Scope& scope : config.scopes) {
    for (config::Binding& b : scope.bindings) {
      if (b.name_key != "builtin.gesture.snip") continue;
      // Only the action changes; the binding keeps its built-in gesture, which the mouse draws
      // below.
      b.action = config::Preset{"capture.snip", {{"selection", json::Value("snip_manual")}}};
      bound = true;
    }
  }
  ASSERT_TRUE(bound) << "no built-in capture gesture";
  // Begins as a failure, so that success at the end can only come from the engine thread. It is
  // read after the join.
  Result<void> engine_outcome = fail(ErrorCode::kInternal, "not run");
  std::thread engine([&] { engine_outcome = engine_thread_main(config, dir / "config.json"); });
  // The engine in its loop and its stall watchdog asleep.
  ASSERT_THAT(desk.wait_blocked(2), IsOk());

  EXPECT_TRUE(desk.mouse_move({400, 600}));
  EXPECT_FALSE(desk.mouse_button(p::sim::Button::kRight, true));
  // Up, right, down, left, with y growing downwards. Twenty steps of 10 make sides of 200: (400,
  // 600), (400, 400), (600, 400), (600, 600) and back to the start.
  for (const auto& [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
    for (int step = 0; step < 20; ++step) {
      const p::PointI at = p::cursor_pos();
      desk.mouse_move({at.x + 10 * dx, at.y + 10 * dy});
    }
  }
  EXPECT_FALSE(desk.mouse_button(p::sim::Button::kRight, false));
  // The engine, its watchdog and the session in their waits.
  ASSERT_THAT(desk.wait_blocked(3), IsOk());
  const p::Window w = capture_window();
  ASSERT_TRUE(w) << "no capture window";
  EXPECT_TRUE(snip_session_flag().load());

  // Waits after each message until engine, watchdog and session all block again, so the next
  // message meets a settled window.
  const auto post = [&](std::uint32_t message, snip::Point at, p::WParam wparam = 0) {
    ASSERT_THAT(p::post_message(w, message, wparam, client_at(at)), IsOk());
    ASSERT_THAT(desk.wait_blocked(3), IsOk());
  };
  const auto drag = [&](snip::Point from, snip::Point to) {
    // The move comes first so that the window knows the pointer's place before the press. The 1 in
    // the later messages says that the left button is down.
    post(p::kWmMouseMove, from);
    post(p::kWmLButtonDown, from, 1);
    post(p::kWmMouseMove, to, 1);
    post(p::kWmLButtonUp, to);
  };
  const snip::Rect screen{0, 0, 1920, 1080};
  drag({300, 200}, {700, 500});
  // The toolbar's place and the expected crop both follow from this rectangle.
  const snip::Rect selection = snip::spanned_rect({300, 200}, {700, 500}, screen);
  const auto on_tool = tw::testing::tool_button_centre(selection, screen, snip::MarkKind::kRect);
  ASSERT_TRUE(on_tool.has_value());
  // A click on the rectangle tool, so that the next drag draws a mark inside the selection.
  post(p::kWmLButtonDown, *on_tool, 1);
  post(p::kWmLButtonUp, *on_tool);
  drag({350, 250}, {450, 320});
  // Not sent through post(): Enter ends the session's thread, so three blocked threads could not
  // be waited for.
  ASSERT_THAT(p::post_message(w, p::kWmKeyDown, vk::kReturn, 1), IsOk());  // Enter copies

  // The thread ends on its own; its last act clears the flag.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The time limit turns a session that never ends into a failed expectation instead of an endless
  // loop.
  while (snip_session_flag().load() && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(snip_session_flag().load());
  EXPECT_FALSE(capture_window());

  // The clipboard holds the region with the rectangle drawn in, as a
  // bitmap and as a PNG.
  const auto plain =
      crop_screen_rect(std::vector<raster::Pixel>(1920 * 1080, 0xFF808080u), screen, selection);
  ASSERT_TRUE(plain.has_value());
  CaptureImage expected = *plain;
  const snip::Mark drawn{{{350, 250}, {450, 320}}, {}, 1, 0xE53935, snip::MarkKind::kRect};
  // The mark is in screen coordinates and the selection's origin is taken off: (350, 250) lands at
  // (50, 50) in the crop.
  draw_mark(expected, drawn, selection.x, selection.y, 1.0, {});
  // If the mark changed no pixel, the comparisons below would also accept a copy without it.
  ASSERT_FALSE(expected == *plain);
  const auto entries = desk.clipboard_entries();
  // Registering a name a second time gives the same format number, so this finds the entry the
  // session wrote.
  const auto png_format = p::register_clipboard_format("PNG");
  ASSERT_TRUE(png_format.has_value());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].format, std::to_underlying(p::ClipboardFormat::kDib));
  EXPECT_TRUE(entries[0].bytes == dib_block(expected));
  EXPECT_EQ(entries[1].format, std::to_underlying(*png_format));
  const auto png = png::decode_png(std::span(
      reinterpret_cast<const std::uint8_t*>(entries[1].bytes.data()), entries[1].bytes.size()));
  ASSERT_THAT(png, IsOk());
  EXPECT_TRUE(png->pixels == expected.pixels);
  EXPECT_EQ(notice_queue().take_newest().value_or(Notice{}).text, "Screenshot copied");

  // Quitting the engine's message loop lets engine_thread_main return; the join would wait forever
  // without it.
  ASSERT_THAT(p::post_message(top_window_of_class(kControlWindowClass), p::kWmQuit, 0, 0), IsOk());
  engine.join();
  EXPECT_THAT(engine_outcome, IsOk());
  // The stall watchdog ends at its next check.
  EXPECT_THAT(desk.wait_blocked(1), IsOk());
  EXPECT_THAT(desk.advance(1000), IsOk());
  // Joined after the clock has moved on, because the watchdog sleeps on the desktop's simulated
  // time, and while the desktop still exists.
  join_stall_watchdog();
  i18n::set_active_language(language);
}

}  // namespace
}  // namespace tw::win

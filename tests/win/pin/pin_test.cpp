#include "win/pin/pin.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/clipboard/clipboard.h"
#include "platform/layered/layered.h"
#include "platform/message/message.h"
#include "platform/shell_path/shell_path.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/newest_notice.h"
#include "support/temp_dir.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using tw::testing::IsOk;
using tw::testing::LogCapture;
using tw::testing::newest_notice;
using namespace std::chrono_literals;

constexpr std::uint32_t kMkControl = 0x0008;

CaptureImage filled(std::uint32_t w, std::uint32_t h, raster::Pixel colour) {
  return {std::vector<raster::Pixel>(std::size_t{w} * h, colour), w, h};
}

p::LParam point_lparam(std::int32_t x, std::int32_t y) {
  return static_cast<p::LParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                static_cast<std::uint32_t>(x & 0xFFFF));
}

p::WParam wheel_wparam(std::int16_t delta, bool ctrl) {
  return (static_cast<p::WParam>(static_cast<std::uint16_t>(delta)) << 16) |
         (ctrl ? kMkControl : 0);
}

// A 100 × 50 red pin at (200, 100) on its own thread, its plain image a
// different 40 × 20 so a test can tell which one was used.
struct Pin : ::testing::Test {
  Pin() {
    desk.set_simulation_folder(dir.path());
    desk.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
    i18n::set_active_language(i18n::Language::kEnUs);
    (void)notice_queue().take_newest();
  }
  ~Pin() override {
    close();
    i18n::set_active_language(previous_language);
  }

  void open(CaptureImage image = filled(100, 50, 0xFFFF0000),
            CaptureImage plain = filled(40, 20, 0xFFFFFFFF)) {
    thread = std::thread([this, image = std::move(image), plain = std::move(plain)]() mutable {
      result = run_pin_window({std::move(image), std::move(plain), {200, 100}});
    });
    ASSERT_THAT(desk.wait_blocked(1), IsOk());
    window = p::find_window(kPinWindowClass);
    ASSERT_TRUE(window);
  }
  // Posts a message and waits until the pin has handled it.
  void post(std::uint32_t message, p::WParam wparam = 0, p::LParam lparam = 0) {
    ASSERT_THAT(p::post_message(window, message, wparam, lparam), IsOk());
    ASSERT_THAT(desk.wait_blocked(1), IsOk());
  }
  void wheel(std::int16_t delta, std::int32_t x, std::int32_t y, bool ctrl = false) {
    post(p::kWmMouseWheel, wheel_wparam(delta, ctrl), point_lparam(x, y));
  }
  void menu(std::uint32_t choice, std::int32_t x = 220, std::int32_t y = 110) {
    desk.choose_in_menu(choice);
    post(p::kWmNcRButtonUp, 2, point_lparam(x, y));
  }
  p::RectI rect() const { return p::window_rect(window).value_or(p::RectI{}); }
  // Ends the pin (if it still runs) and its thread.
  void close() {
    if (!thread.joinable()) return;
    if (p::is_window(window)) (void)p::post_message(window, p::kWmClose, 0, 0);
    thread.join();
  }

  const i18n::Language previous_language = i18n::active_language();
  const tw::testing::TempDir dir;
  sim::Desktop desk;
  std::thread thread;
  p::Window window{};
  Result<void> result;
};

TEST_F(Pin, OpensOverTheSelectionPaintedInItsFrame) {
  open();
  EXPECT_EQ(rect(), (p::RectI{200, 100, 300, 150}));
  EXPECT_EQ(p::window_text(window), "Tracewhirl");
  EXPECT_EQ(p::window_ex_style(window), p::kWsExLayered | p::kWsExToolWindow | p::kWsExTopmost);
  EXPECT_TRUE(p::is_window_visible(window));
  EXPECT_EQ(p::foreground_window(), window);
  EXPECT_EQ(p::layered_alpha(window), std::optional<std::uint8_t>(255));
  EXPECT_EQ(desk.pixel(window, 50, 25), 0xFFFF0000u);
  EXPECT_EQ(desk.pixel(window, 0, 0), 0xFF1E88E5u);
  EXPECT_EQ(desk.pixel(window, 99, 49), 0xFF1E88E5u);

  // Dragged anywhere by the caption, the move cursor over all of it.
  EXPECT_EQ(p::send_message(window, p::kWmNcHitTest, 0, point_lparam(250, 120)), 2);
  EXPECT_EQ(p::send_message(window, p::kWmSetCursor, 0, 0), 1);
  EXPECT_EQ(desk.logs().cursors.back(), p::CursorShape::kSizeAll);
  EXPECT_EQ(p::send_message(window, p::kWmEraseBkgnd, 0, 0), 1);
}

TEST_F(Pin, TheWheelZoomsAroundThePointerWithinItsLimits) {
  open();
  wheel(120, 250, 125);  // the centre stays the centre
  EXPECT_EQ(rect(), (p::RectI{195, 98, 305, 153}));
  for (int i = 1; i < 17; ++i) wheel(120, 250, 125);
  EXPECT_EQ(rect().width(), 500);
  EXPECT_EQ(rect().height(), 250);
  wheel(120, 250, 125);
  EXPECT_EQ(rect().width(), 500);
  // The painting follows the new size.
  EXPECT_EQ(desk.pixel(window, 250, 125), 0xFFFF0000u);
  EXPECT_EQ(desk.pixel(window, 499, 249), 0xFF1E88E5u);

  // Down to a tenth at most, with the top-left corner held.
  const p::RectI big = rect();
  for (int i = 0; i < 60; ++i) wheel(-120, big.left, big.top);
  EXPECT_EQ(rect(), (p::RectI{big.left, big.top, big.left + 10, big.top + 5}));

  // Actual size from the menu, anchored where the menu opened.
  menu(static_cast<std::uint32_t>(PinCommand::kActualSize), big.left + 5, big.top);
  EXPECT_EQ(rect(), (p::RectI{big.left - 45, big.top, big.left + 55, big.top + 50}));
}

TEST_F(Pin, CtrlAndTheWheelFadeInSteps) {
  open();
  const p::RectI before = rect();
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    wheel(-120, 250, 125, true);
    seen.push_back(p::layered_alpha(window).value_or(0));
  }
  EXPECT_THAT(seen, ElementsAre(230, 205, 180, 155, 130, 105, 80, 55, 40, 40));
  seen.clear();
  for (int i = 0; i < 10; ++i) {
    wheel(120, 250, 125, true);
    seen.push_back(p::layered_alpha(window).value_or(0));
  }
  EXPECT_THAT(seen, ElementsAre(65, 90, 115, 140, 165, 190, 215, 240, 255, 255));
  EXPECT_EQ(rect(), before);
}

TEST_F(Pin, TheMenuListsItsCommandsAndCopies) {
  open();
  menu(0);  // dismissed: nothing happens
  ASSERT_EQ(desk.logs().menus.size(), 1u);
  const sim::MenuRecord shown = desk.logs().menus.front();
  EXPECT_EQ(shown.owner, window);
  EXPECT_EQ(shown.at, (p::PointI{220, 110}));
  std::vector<std::string> labels;
  for (const auto& item : shown.items) labels.push_back(std::to_string(item.id) + " " + item.text);
  EXPECT_THAT(labels, ElementsAre("1 Copy\tCtrl+C", "2 Save as…", "3 Recognize text",
                                  "4 Actual size", "5 Close\tEsc"));
  EXPECT_TRUE(desk.clipboard_entries().empty());

  menu(static_cast<std::uint32_t>(PinCommand::kCopy));
  EXPECT_FALSE(desk.clipboard_entries().empty());
  EXPECT_EQ(newest_notice().ms, 2000u);

  // C alone does nothing; with Ctrl it copies as the menu does.
  p::set_clipboard_text("other");
  post(p::kWmKeyDown, vk::kC);
  EXPECT_EQ(p::clipboard_text(), "other");
  desk.set_key(vk::kControl, true);
  post(p::kWmKeyDown, vk::kC);
  desk.set_key(vk::kControl, false);
  EXPECT_EQ(p::clipboard_text(), std::nullopt);
  EXPECT_TRUE(p::is_window(window));
}

TEST_F(Pin, SavesUnderPicturesWhatTheDialogNames) {
  open();
  desk.answer_file_dialog("C:\\Shots\\pin.png");
  menu(static_cast<std::uint32_t>(PinCommand::kSave));
  const auto dialogs = desk.logs().file_dialogs;
  ASSERT_EQ(dialogs.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<p::SaveDialogFields>(dialogs[0]));
  const auto& asked = std::get<p::SaveDialogFields>(dialogs[0]);
  EXPECT_EQ(asked.owner, window);
  EXPECT_EQ(asked.initial_dir, u"C:\\Users\\User\\Pictures\\Tracewhirl");
  EXPECT_THAT(std::string(asked.file_name.begin(), asked.file_name.end()),
              StartsWith("Tracewhirl_"));
  EXPECT_TRUE(std::filesystem::exists(p::local_path("C:\\Shots\\pin.png")));
  EXPECT_EQ(newest_notice().text, "Saved to C:\\Shots\\pin.png");

  // Cancelled, or no Pictures folder to start in: nothing written, the pin
  // stays.
  desk.answer_file_dialog(std::nullopt);
  menu(static_cast<std::uint32_t>(PinCommand::kSave));
  desk.set_pictures_folder(std::nullopt);
  menu(static_cast<std::uint32_t>(PinCommand::kSave));
  EXPECT_EQ(desk.logs().file_dialogs.size(), 2u);
  EXPECT_EQ(newest_notice().text, "");
  EXPECT_TRUE(p::is_window(window));
}

TEST_F(Pin, RecognitionReadsThePlainImage) {
  desk.set_system_ocr(sim::OcrEngineSpec{4096, {{{"plain", 0, 0, 10, 10}}}});
  open();
  menu(static_cast<std::uint32_t>(PinCommand::kRecognize));
  // The 40 × 20 plain image, doubled for the recognizer; not the 100 × 50.
  EXPECT_THAT(desk.logs().ocr_bitmaps, ElementsAre(sim::OcrBitmapSize{80, 40}));
  EXPECT_EQ(p::clipboard_text(), "plain");
  EXPECT_TRUE(p::is_window(window));
}

TEST_F(Pin, EachWayOfClosingEndsTheWindowAndItsLoop) {
  struct Case {
    const char* what;
    std::uint32_t message;
    p::WParam wparam;
    std::optional<std::uint32_t> menu_choice;
  };
  const Case cases[] = {
      {"Esc", p::kWmKeyDown, vk::kEscape, std::nullopt},
      {"double click", p::kWmNcLButtonDblClk, 2, std::nullopt},
      {"close message", p::kWmClose, 0, std::nullopt},
      {"menu", p::kWmNcRButtonUp, 2, static_cast<std::uint32_t>(PinCommand::kClose)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    if (c.menu_choice) desk.choose_in_menu(*c.menu_choice);
    ASSERT_THAT(p::post_message(window, c.message, c.wparam, point_lparam(220, 110)), IsOk());
    thread.join();
    EXPECT_THAT(result, IsOk());
    EXPECT_FALSE(p::is_window(window));
  }
}

TEST_F(Pin, APinThatCannotBeMadeIsLoggedAndLeavesNothing) {
  EXPECT_EQ(run_pin_window({filled(0, 5, 0), {}, {}}).error().text(), "Create pin buffer");
  desk.fail_next(sim::Api::kMakeSurface, Error(ErrorCode::kIo, "no memory"));
  EXPECT_EQ(run_pin_window({filled(4, 4, 0), {}, {}}).error().text(), "Create pin buffer");

  LogCapture log;
  desk.fail_next(sim::Api::kCreateWindow, Error(ErrorCode::kIo, "no window"));
  open_pin(filled(4, 4, 0), filled(4, 4, 0), {0, 0});
  ASSERT_TRUE(wait_detached_idle(5s));
  EXPECT_THAT(log.take(), HasSubstr("钉图失败：Create pin window: no window"));
  EXPECT_FALSE(p::find_window(kPinWindowClass));

  fail_thread_spawns_for_testing(true);
  open_pin(filled(4, 4, 0), filled(4, 4, 0), {0, 0});
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(log.take(), HasSubstr("钉图失败："));
}

TEST_F(Pin, OpenPinRunsOnItsOwnThreadAndOutlivesTheCaller) {
  open_pin(filled(4, 4, 0xFF00FF00), filled(4, 4, 0), {10, 20});
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  window = p::find_window(kPinWindowClass);
  ASSERT_TRUE(window);
  EXPECT_EQ(p::window_rect(window), (p::RectI{10, 20, 14, 24}));
  const auto owner = p::window_thread_process(window);
  ASSERT_TRUE(owner);
  EXPECT_NE(owner->tid, p::current_thread_id());
  ASSERT_THAT(p::post_message(window, p::kWmClose, 0, 0), IsOk());
  EXPECT_TRUE(wait_detached_idle(5s));
  EXPECT_FALSE(p::is_window(window));
}

}  // namespace
}  // namespace tw::win

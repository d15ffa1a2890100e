#include "win/snip/session.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/shell/snip/session_rules.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/clipboard/clipboard.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::HasSubstr;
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

  void screen() {
    desk.add_monitor({.rect = {0, 0, 40, 30}, .primary = true});
    desk.set_screen_image(40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 0x80));
  }
  // Runs the body as the starter does: with the flag set.
  void run(SnipRequest request) {
    snip_session_flag().store(true);
    snip_thread_main(std::move(request));
  }

  const i18n::Language previous_language = i18n::active_language();
  p::sim::Desktop desk;
  const TempDir dir;
};

TEST_F(SnipSession, AFailedStartIsLoggedShownAndClearsTheFlag) {
  LogCapture log;
  run({.mode = 2, .gesture_box = snip::Rect{0, 0, 20, 20}});  // no monitors: no screen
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
  run({.mode = 2, .gesture_box = snip::Rect{5, 5, 12, 10}, .ocr_engine = 1});
  EXPECT_EQ(p::clipboard_text(), "read");
  EXPECT_EQ(notice_queue().take_newest().value_or(Notice{}).text, "Copied recognized text: read");
  EXPECT_THAT(desk.logs().ocr_bitmaps, ::testing::ElementsAre(p::sim::OcrBitmapSize{24, 20}));
  EXPECT_FALSE(snip_session_flag().load());
}

}  // namespace
}  // namespace tw::win

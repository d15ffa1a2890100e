/*
 * Checks text recognition on a simulated desktop: an image goes in, an engine returns lines, the
 * joined text lands on the clipboard and a notice tells the outcome. The fixture gives the desktop
 * a temporary folder, switches to English and drops the pending notice and the WeChat client,
 * because these outlive a single test. Further tests call the Windows engine and the doubling step
 * directly to fix sizes, boxes and error text.
 */
#include "win/ocr/recognize.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/clipboard/clipboard.h"
#include "platform/sim/desktop.h"
#include "support/log_capture.h"
#include "support/newest_notice.h"
#include "support/temp_dir.h"
#include "wechat_fixture.h"
#include "win/ocr/wechat.h"
#include "win/ocr/windows_ocr.h"

namespace tw::win {
namespace {

namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using tw::testing::LogCapture;

using tw::testing::newest_notice;
using tw::testing::ShownNotice;

CaptureImage blank(std::uint32_t w, std::uint32_t h) {
  // The width is widened before multiplying, so the pixel count is not computed in 32 bits. The
  // content does not matter, since the simulated engine returns scripted lines.
  return {std::vector<raster::Pixel>(std::size_t{w} * h, 0xFFFFFFFF), w, h};
}

sim::OcrWordSpec word(std::string text, float x = 0, float y = 0, float w = 10, float h = 10) {
  return {std::move(text), x, y, w, h};
}

struct Recognize : ::testing::Test {
  Recognize() {
    desk.set_simulation_folder(dir.path());
    // Expected notices are compared as English text, so the language must be set before any test
    // body runs.
    i18n::set_active_language(i18n::Language::kEnUs);
    (void)notice_queue().take_newest();
    reset_wechat_client_for_testing();
  }
  ~Recognize() override { i18n::set_active_language(previous_language); }

  // Until this is called the desktop has no system engine, which is how the "no OCR language" case
  // arises. A later call replaces the lines and the size limit.
  void engine_reads(std::vector<std::vector<sim::OcrWordSpec>> lines,
                    std::optional<std::uint32_t> max = 4096) {
    desk.set_system_ocr(sim::OcrEngineSpec{max, std::move(lines)});
  }

  // Initialized before the constructor body switches the language, so it holds the value the
  // destructor has to restore.
  const i18n::Language previous_language = i18n::active_language();
  // Declared ahead of the desktop so that the folder is removed only after the desktop using it is
  // gone.
  const tw::testing::TempDir dir;
  sim::Desktop desk;
};

TEST_F(Recognize, SystemTextCopiedAndAnnounced) {
  engine_reads(
      {{word("Hello", 0, 0), word("World", 60, 0)}, {word("你好", 0, 30), word("世界", 30, 30)}});
  LogCapture log;
  recognize(blank(300, 50), OcrEngine::kSystem);
  // Latin words are joined with a space and Chinese words without one. Lines are separated by a
  // newline on the clipboard but by a space in the notice.
  EXPECT_EQ(platform::clipboard_text(), "Hello World\n你好世界");
  const ShownNotice shown = newest_notice();
  EXPECT_EQ(shown.text, "Copied recognized text: Hello World 你好世界");
  EXPECT_EQ(shown.ms, 2400U);
  EXPECT_THAT(log.take(), HasSubstr("文字识别：system，300×50，2 行，0 ms"));
}

TEST_F(Recognize, NothingReadLeavesTheClipboard) {
  platform::set_clipboard_text("before");
  // Lines holding only white space count as nothing read, so the earlier clipboard text must
  // survive.
  engine_reads({{word("  ")}, {word("\n")}});
  recognize(blank(10, 10), OcrEngine::kSystem);
  EXPECT_EQ(platform::clipboard_text(), "before");
  const ShownNotice shown = newest_notice();
  EXPECT_EQ(shown.text, "No text found");
  EXPECT_EQ(shown.ms, 2000U);
}

TEST_F(Recognize, FailuresBecomeTheFailedNotice) {
  {
    SCOPED_TRACE("no OCR language");
    LogCapture log;
    recognize(blank(10, 10), OcrEngine::kSystem);
    const ShownNotice shown = newest_notice();
    EXPECT_THAT(shown.text, HasSubstr("Couldn’t recognize text: No OCR language is installed."));
    EXPECT_EQ(shown.ms, 3200U);
    EXPECT_THAT(log.take(), HasSubstr("文字识别失败：No OCR language is installed."));
  }
  {
    SCOPED_TRACE("clipboard refused");
    engine_reads({{word("x")}});
    // Recognition itself succeeds here and only the copy fails. The notice names the step that
    // failed, not the cause "busy".
    desk.fail_next(sim::Api::kSetClipboardData, Error(ErrorCode::kIo, "busy"));
    recognize(blank(10, 10), OcrEngine::kSystem);
    const ShownNotice shown = newest_notice();
    EXPECT_EQ(shown.text, "Couldn’t recognize text: Copy to clipboard");
    EXPECT_EQ(shown.ms, 3200U);
  }
  {
    SCOPED_TRACE("WeChat chosen, not installed");
    // The system engine set up in the block above still works, yet an explicit choice of WeChat
    // must fail instead of falling back to it.
    recognize(blank(10, 10), OcrEngine::kWechat);
    EXPECT_THAT(newest_notice().text, HasSubstr("Couldn’t recognize text: WeChat OCR component"));
  }
}

TEST_F(Recognize, AutomaticFallsBackToTheSystemOnce) {
  install_wechat(desk);  // found, but its library does not load
  // Availability is judged from the installed files, so the automatic choice tries WeChat first
  // and learns only on loading that it cannot be used.
  ASSERT_TRUE(wechat_ocr_available());
  engine_reads({{word("fallback")}});
  LogCapture log;
  recognize(blank(20, 10), OcrEngine::kAutomatic);
  EXPECT_EQ(platform::clipboard_text(), "fallback");
  const std::string lines = log.take();
  EXPECT_THAT(lines, HasSubstr("文字识别：微信识别失败（Load mmmojo_64.dll: "));
  EXPECT_THAT(lines, HasSubstr("文字识别：system，20×10，1 行"));
  // The first and last positions agree only if the failure was logged once; the check above
  // already made sure that it occurs.
  EXPECT_EQ(lines.find("微信识别失败"), lines.rfind("微信识别失败"));
}

TEST_F(Recognize, EngineBytes) {
  EXPECT_EQ(ocr_engine_of(0), OcrEngine::kAutomatic);
  EXPECT_EQ(ocr_engine_of(1), OcrEngine::kSystem);
  EXPECT_EQ(ocr_engine_of(2), OcrEngine::kWechat);
  // 7 names no engine of its own and reads as WeChat, not as automatic.
  EXPECT_EQ(ocr_engine_of(7), OcrEngine::kWechat);
}

TEST_F(Recognize, WindowsDoublesWithinTheLimitAndScalesBoxesBack) {
  struct Case {
    std::optional<std::uint32_t> max;
    std::uint32_t width;
    sim::OcrBitmapSize given;
  };
  // Doubling 2048 gives exactly 4096, which still fits. 2049 would give 4098, so the image goes in
  // at its own size. Without a known maximum nothing is doubled, however small the image.
  const Case cases[] = {
      {4096, 2048, {4096, 200}},
      {4096, 2049, {2049, 100}},
      {std::nullopt, 10, {10, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    engine_reads({{word("a", 20, 40, 60, 30)}}, c.max);
    ASSERT_TRUE(recognize_windows(blank(c.width, 100)).has_value());
    EXPECT_EQ(desk.logs().ocr_bitmaps.back(), c.given);
  }
  engine_reads({{word("a", 20, 40, 60, 30)}});
  const auto doubled = recognize_windows(blank(100, 100));
  ASSERT_TRUE(doubled.has_value());
  // The engine saw a 200 × 200 image, so its box from (20, 40) to (80, 70) is halved to (10, 20)
  // and (40, 35), in pixels of the original.
  EXPECT_THAT(*doubled, ElementsAre(ocr::TextSegment{"a", 10, 20, 40, 35}));
}

TEST_F(Recognize, WindowsLinesOfUnreadableWordsAreLeftOut) {
  auto unreadable = word("hidden");
  unreadable.readable = false;
  // The first line has no readable word and disappears. The second keeps its blank word's box with
  // empty text, and the third skips the unreadable word between "ok" and "go". With no maximum the
  // image is not doubled, so the boxes stay as scripted.
  engine_reads({{unreadable}, {word(" "), unreadable}, {word("ok"), unreadable, word("go", 20)}},
               std::nullopt);
  const auto segments = recognize_windows(blank(50, 50));
  ASSERT_TRUE(segments.has_value());
  EXPECT_THAT(*segments, ElementsAre(ocr::TextSegment{"", 0, 0, 10, 10},
                                     ocr::TextSegment{"ok go", 0, 0, 30, 10}));
}

TEST_F(Recognize, WindowsFailureNamesTheCode) {
  engine_reads({{word("x")}});
  desk.fail_next_code(sim::Api::kOcrRecognize, 0x80004005);
  const auto failed = recognize_windows(blank(10, 10));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().message(), "Windows OCR: 0x80004005");
}

TEST(OcrUpscale, DoublesOrCopies) {
  const CaptureImage one{{0xFF102030}, 1, 1};
  EXPECT_THAT(upscale_2x(one), ElementsAre(0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030));
  // A 2 × 1 step from black to white keeps its ends and blends between.
  const auto row = upscale_2x({{0xFF000000, 0xFFFFFFFF}, 2, 1});
  // 2 × 1 pixels become 4 × 2. Indexes 0 to 3 are the first output row, so 0 and 3 are its ends
  // and 1 must lie strictly between black and white.
  ASSERT_EQ(row.size(), 8U);
  EXPECT_EQ(row[0], 0xFF000000U);
  EXPECT_EQ(row[3], 0xFFFFFFFFU);
  EXPECT_GT(row[1] & 0xFF, 0U);
  EXPECT_LT(row[1] & 0xFF, 0xFFU);
  // Three pixels cannot fill 2 × 2. The pixels come back unchanged, so the scaler does not read
  // past their end.
  const CaptureImage wrong{{1, 2, 3}, 2, 2};
  EXPECT_EQ(upscale_2x(wrong), wrong.pixels);
  const CaptureImage empty{{}, 0, 5};
  EXPECT_TRUE(upscale_2x(empty).empty());
}

}  // namespace
}  // namespace tw::win

#include "win/ocr/recognize.h"

#include <chrono>
#include <string>
#include <vector>

#include "core/config/i18n/translate.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/ocr/text.h"
#include "platform/clock/desktop_clock.h"
#include "win/clipboard/clipboard.h"
#include "win/ocr/wechat.h"
#include "win/ocr/windows_ocr.h"

namespace tw::win {

namespace {

constexpr std::uint64_t kFailedMillis = 3200;
constexpr std::uint64_t kEmptyMillis = 2000;
constexpr std::uint64_t kCopiedMillis = 2400;
constexpr std::size_t kPreviewLimit = 40;

void notify_failure(std::string_view error) {
  queue_notice(i18n::translate("ocr.failed", {{"error", error}}), kFailedMillis);
}

}  // namespace

OcrEngine ocr_engine_of(std::uint8_t value) {
  switch (value) {
    case 0:
      return OcrEngine::kAutomatic;
    case 1:
      return OcrEngine::kSystem;
    default:
      return OcrEngine::kWechat;
  }
}

void recognize(const CaptureImage& image, OcrEngine engine) {
  Clock& clock = platform::desktop_clock();
  const Clock::SteadyTime start = clock.steady_now();

  const char* name = "system";
  Result<std::vector<ocr::TextSegment>> segments = std::vector<ocr::TextSegment>{};
  switch (engine) {
    case OcrEngine::kSystem:
      segments = recognize_windows(image);
      break;
    case OcrEngine::kAutomatic:
      if (!wechat_ocr_available()) {
        segments = recognize_windows(image);
        break;
      }
      segments = recognize_wechat(image);
      if (segments) {
        name = "wechat";
      } else {
        log_line(logtext::win::kOcrFallback, segments.error().message());
        segments = recognize_windows(image);
      }
      break;
    case OcrEngine::kWechat:
      name = "wechat";
      segments = recognize_wechat(image);
      break;
  }
  if (!segments) {
    log_line(logtext::win::kOcrFailed, segments.error().message());
    notify_failure(segments.error().message());
    return;
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(clock.steady_now() - start);
  log_line(logtext::win::kOcrDone, name, image.width, image.height, segments->size(),
           elapsed.count());

  const std::string text = ocr::assemble_text(*segments);
  if (text.empty()) {
    constexpr std::string_view kEmpty = "ocr.empty";
    queue_notice(std::string(i18n::lookup_text(kEmpty).value_or(kEmpty)), kEmptyMillis);
    return;
  }
  if (!set_clipboard_text(text)) {
    notify_failure("Copy to clipboard");
    return;
  }
  queue_notice(i18n::translate("ocr.copied", {{"text", ocr::preview_text(text, kPreviewLimit)}}),
               kCopiedMillis);
}

}  // namespace tw::win

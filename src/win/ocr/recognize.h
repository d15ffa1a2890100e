// Turning a capture into text on the clipboard: the back end chosen and
// run, its segments assembled into lines, and the outcome logged and shown
// as a notice. Runs on the caller's thread and blocks it.
#pragma once

#include <cstdint>

#include "win/snip/draw.h"

namespace tw::win {

// Which back end recognises: the wire value of capture requests.
enum class OcrEngine : std::uint8_t {
  kAutomatic = 0,  // the WeChat plug-in when present, the system's on its failure
  kSystem = 1,
  kWechat = 2,
};
// A request's engine byte: every value but 0 and 1 is the WeChat plug-in.
OcrEngine ocr_engine_of(std::uint8_t value);

// Recognises `image` and reports everything itself: the text copied with an
// "ocr.copied" notice, "ocr.empty" when nothing was read, "ocr.failed" with
// the back end's text or "Copy to clipboard".
void recognize(const CaptureImage& image, OcrEngine engine);

}  // namespace tw::win

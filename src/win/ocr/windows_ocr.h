// Text recognition by the system's own engine (platform/ocr) for the user's
// profile languages: the capture doubled when the engine's limit allows it,
// the engine's lines as segments in pixels of the capture.
#pragma once

#include <vector>

#include "core/base/error/error.h"
#include "core/shell/ocr/text.h"
#include "win/snip/draw.h"

namespace tw::win {

// The capture at twice its size (bilinear, over a cleared image); an
// unchanged copy when the doubled size is 0 or reaches 2^29 wide, or the
// pixel count is not width × height.
std::vector<raster::Pixel> upscale_2x(const CaptureImage& image);

// One segment per engine line with a readable word, in the engine's order.
// Fails with the "ocr.no_system_language" text without an engine, else
// "Windows OCR: <message> (0x<code>)".
[[nodiscard]] Result<std::vector<ocr::TextSegment>> recognize_windows(const CaptureImage& image);

}  // namespace tw::win

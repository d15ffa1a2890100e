// The snip session's thread body as the snip starter runs it, and the
// session's recognise and pin exits; replaced by src/win/snip (the body)
// and src/win/ocr, src/win/pin (the exits) when they land. Until then a
// session ends at once and an exit only logs what it was asked.
#pragma once

#include <cstdint>

#include "core/shell/snip/geometry.h"
#include "win/actions/snip_request.h"
#include "win/snip/draw.h"

namespace tw::win {

// The body of the snip session thread; it clears the session flag when it
// ends: at once.
void snip_session_body(SnipRequest request);

// Recognises the text in the image with the engine (0 automatic, 1 the
// system's, 2 WeChat) and reports the outcome itself; blocks the caller.
void recognize(const CaptureImage& image, std::uint8_t engine);
// Opens a pinned-image window with the image (marks drawn) at `position`;
// `plain` is the same area without marks, for recognition.
void open_pin(CaptureImage image, CaptureImage plain, snip::Point position);

}  // namespace tw::win

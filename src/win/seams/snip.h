// The snip session's capture window and its recognise and pin exits as the
// session reaches them; replaced by the capture window of src/win/snip and
// by src/win/ocr and src/win/pin when they land. Until then a manual or
// pre-selected capture ends after logging, and an exit only logs what it
// was asked.
#pragma once

#include <cstdint>

#include "core/base/error/error.h"
#include "core/shell/snip/geometry.h"
#include "win/actions/snip_request.h"
#include "win/snip/draw.h"
#include "win/snip/session_capture.h"

namespace tw::win {

// Opens the capture window on the frozen screen and runs its loop until the
// session ends.
[[nodiscard]] Result<void> run_capture_window(const SnipRequest& request, CaptureSetup setup);

// Recognises the text in the image with the engine (0 automatic, 1 the
// system's, 2 WeChat) and reports the outcome itself; blocks the caller.
void recognize(const CaptureImage& image, std::uint8_t engine);
// Opens a pinned-image window with the image (marks drawn) at `position`;
// `plain` is the same area without marks, for recognition.
void open_pin(CaptureImage image, CaptureImage plain, snip::Point position);

}  // namespace tw::win

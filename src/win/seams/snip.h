// The snip session's capture window as the session reaches it; replaced by
// the capture window of src/win/snip when it lands. Until then a manual or
// pre-selected capture ends after logging.
#pragma once

#include "core/base/error/error.h"
#include "win/actions/snip_request.h"
#include "win/snip/session_capture.h"

namespace tw::win {

// Opens the capture window on the frozen screen and runs its loop until the
// session ends.
[[nodiscard]] Result<void> run_capture_window(const SnipRequest& request, CaptureSetup setup);

}  // namespace tw::win

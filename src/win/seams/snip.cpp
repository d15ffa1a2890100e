/*
 * Logs the frozen screen's width and height and returns success, so the caller continues as after
 * a finished session.
 */
#include "win/seams/snip.h"

#include "core/os/log/log.h"
#include "core/os/log/texts.h"

namespace tw::win {

Result<void> run_capture_window(const SnipRequest&, CaptureSetup setup) {
  log_line(logtext::win::kCaptureWindowUnavailable, setup.frozen.screen.width,
           setup.frozen.screen.height);
  return {};
}

}  // namespace tw::win

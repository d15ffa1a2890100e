#include "win/seams/snip.h"

#include "core/os/log/log.h"
#include "core/os/log/texts.h"

namespace tw::win {

Result<void> run_capture_window(const SnipRequest&, CaptureSetup setup) {
  log_line(logtext::win::kCaptureWindowUnavailable, setup.frozen.screen.width,
           setup.frozen.screen.height);
  return {};
}

void recognize(const CaptureImage& image, std::uint8_t engine) {
  log_line(logtext::win::kRecognizeUnavailable, engine, image.width, image.height);
}

void open_pin(CaptureImage image, CaptureImage, snip::Point position) {
  log_line(logtext::win::kPinUnavailable, image.width, image.height, position.x, position.y);
}

}  // namespace tw::win

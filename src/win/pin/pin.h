// Pinned images: a finished capture kept on screen in a borderless,
// always-on-top window over the place it was taken from. It is dragged
// anywhere, zoomed with the wheel, faded with Ctrl and the wheel, and its
// menu copies, saves, recognises text, returns to actual size or closes it.
// Every pin has a thread and message loop of its own and outlives the
// session that made it.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/base/error/error.h"
#include "core/shell/snip/geometry.h"
#include "win/snip/draw.h"

namespace tw::win {

inline constexpr std::string_view kPinWindowClass = "TracewhirlPin";

// The pin menu's commands, in menu order.
enum class PinCommand : std::uint32_t {
  kCopy = 1,
  kSave = 2,
  kRecognize = 3,
  kActualSize = 4,
  kClose = 5,
};

struct PinRequest {
  CaptureImage image;      // shown: the selection with its marks
  CaptureImage plain;      // the same area without marks, for recognition
  snip::Point position{};  // the selection's top-left corner on the screen
};

// Starts a "snip-pin" thread running run_pin_window; when it cannot be
// started, logs why and drops the request. A failure of the window is
// logged by that thread.
void open_pin(CaptureImage image, CaptureImage plain, snip::Point position);

// Makes the pin window and runs its loop on the calling thread until the
// window is destroyed. Fails with "Create pin buffer" or "Create pin
// window: …" when it cannot be made (nothing is left behind then).
[[nodiscard]] Result<void> run_pin_window(PinRequest request);

}  // namespace tw::win

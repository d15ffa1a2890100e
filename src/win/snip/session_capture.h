// What a snip session takes before any window opens: the frozen virtual
// screen (our click-through overlays left out), the monitors with their
// scales, the other programs' windows that may be selected, and the direct
// mode that copies or recognises the gesture's area at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "core/shell/raster/pixel.h"
#include "core/shell/snip/geometry.h"
#include "platform/types/types.h"
#include "win/actions/snip_request.h"
#include "win/snip/draw.h"

namespace tw::win {

struct FrozenScreen {
  snip::Rect screen;                  // the virtual screen
  std::vector<raster::Pixel> pixels;  // row-major, top row first, alpha 255
};

// Our visible click-through windows (trail, notices, effects).
std::vector<platform::Window> own_overlays();
// Sets every window's capture exclusion; each failure is logged. How many
// failed.
std::size_t set_capture_exclusion(std::span<const platform::Window> windows, bool excluded);

// The virtual screen's pixels with our overlays excluded while they are
// read: after a failed exclusion it waits 200 ms, else (with overlays)
// lets the compositor catch up twice. They are included again in every
// case. Fails with "Virtual screen is empty" or "Capture screen: …".
[[nodiscard]] Result<FrozenScreen> freeze_screen();

// The monitors in the system's order with their scales.
std::vector<snip::Monitor> session_monitors();
// Other programs' visible, unminimised, uncloaked, hit-testable top-level
// windows, top first, as their visible frames.
std::vector<snip::Rect> selectable_windows();

// What the capture window starts from.
struct CaptureSetup {
  FrozenScreen frozen;
  std::vector<snip::Monitor> monitors;
  std::vector<snip::Rect> windows;      // selectable, top first
  std::optional<snip::Rect> selection;  // the gesture's area in mode 1
  Clock::SteadyTime started{};          // when the session began
};

// The exits a session reaches; tests replace them.
struct SessionExits {
  // Saves to the path, or copies without one (deliver_capture).
  std::function<void(const CaptureImage&, const std::optional<std::string>& path)> deliver{};
  // The save dialog on the folder with the file name proposed; none when
  // cancelled (ask_save_path).
  std::function<std::optional<std::string>(platform::Window owner, std::string_view folder,
                                           std::string_view file_name)>
      ask_path{};
  std::function<void(const CaptureImage&, std::uint8_t engine)> recognize{};
  // The image with marks, the plain one, and where the selection stood.
  std::function<void(CaptureImage, CaptureImage, snip::Point)> pin{};
};
// The exits that reach the clipboard, the files, recognition and pins.
SessionExits live_exits();

// The gesture's area a session may use (none: select by hand, logged when
// the mode asked for the area). `mode` 0 never looks at the box.
std::optional<snip::Rect> session_gesture_area(const SnipRequest& request,
                                               const snip::Rect& screen);

// Mode 2 with an area: copies or recognises it and remembers it as the last
// region; false (nothing done) otherwise.
bool run_direct_capture(const SnipRequest& request, const FrozenScreen& frozen,
                        const std::optional<snip::Rect>& area, const SessionExits& exits);

}  // namespace tw::win

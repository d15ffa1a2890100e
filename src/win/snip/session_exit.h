// The action a capture window's session ends with, run once the window is
// hidden: copy, save through the dialog or to the default folder,
// recognise, pin or close.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/base/clock/clock.h"
#include "core/shell/snip/geometry.h"
#include "platform/types/types.h"
#include "win/snip/draw.h"
#include "win/snip/session_capture.h"

namespace tw::win {

enum class PendingAction : std::uint8_t {
  kClose = 0,
  kCopy = 1,
  kSaveAs = 2,
  kSaveToFolder = 3,
  kRecognizeText = 4,
  kPin = 5,
  kNone = 255,  // 254 reads the same
};
// The byte as an action; unknown values are none.
PendingAction pending_action_from(std::uint8_t value);

struct ExitInputs {
  // The frozen virtual screen.
  std::span<const raster::Pixel> pixels;
  snip::Rect screen;
  std::optional<snip::Rect> selection;
  // The canvas with the marks drawn once a mark was started; none: the
  // plain crop of the selection is the output.
  const CaptureImage* marked = nullptr;
  std::optional<std::string> folder;  // the configured one
  std::uint8_t ocr_engine = kNoRecognition;
  platform::Window owner{};
  LocalDateTime now{};
};

enum class ExitOutcome : std::uint8_t {
  kEnded,          // the loop ends
  kBackToEditing,  // a cancelled save dialog: the window shows again
};

// Runs one action (not none or close, which end nothing or everything
// without work) and remembers the selection as the last region after a
// delivery, a recognition or a pin.
ExitOutcome run_exit_action(PendingAction action, const ExitInputs& in, const SessionExits& exits);

}  // namespace tw::win

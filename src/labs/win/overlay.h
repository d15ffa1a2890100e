// The labs thread "labs-overlay": its start data and its body, which owns the
// key visualiser and pet windows, the runtime, the focus tracker and the
// thread's message loop until labs_stop_requested. Started and stopped by
// the engine thread (win/engine).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "core/config/config/labs_settings.h"
#include "labs/runtime/runtime.h"
#include "labs/runtime/settings_channel.h"
#include "labs/win/focus.h"
#include "platform/text_raster/text_raster.h"
#include "platform/types/types.h"

namespace tw::labs::win {

inline constexpr std::string_view kLabsThreadName = "labs-overlay";
// The longest a frame waits, and the shortest time between frames.
inline constexpr auto kLabsFrame = std::chrono::milliseconds(34);

// What the Windows side hands the thread (fakes in tests).
struct LabsOps {
  FocusOps focus;
  // The drawing the runtime drives; an error (a broken built-in document)
  // ends the thread.
  std::function<Result<std::unique_ptr<LabsPictures>>()> make_pictures;
  // The tray control window, 0 while there is none.
  std::function<platform::Window()> control_window;
};

struct LabsStart {
  config::LabsSettings settings;
  std::shared_ptr<LabsSettingsChannel> channel;      // closed when the thread ends
  std::optional<std::filesystem::path> config_path;  // none: dragged places are not saved
  LabsOps ops;
  Clock* clock = nullptr;  // the desktop's when null
  platform::FontSource fonts = platform::FontSource::kInstalled;
  std::atomic<std::uint64_t>* passes = nullptr;  // counts loop passes (tests, benchmarks)
};

// The thread's loop on the calling thread, a pass at a time: the body runs
// passes until labs_stop_requested, waiting for messages as each asks.
class OverlayLoop {
 public:
  // Builds the drawing and the runtime, then opens the windows, the focus
  // tracker and the monitor list (the clock defaults to the desktop's);
  // fails on an error of the drawing or the built-in documents. `start`
  // outlives the loop.
  static Result<std::unique_ptr<OverlayLoop>> open(LabsStart& start);
  ~OverlayLoop();
  OverlayLoop(const OverlayLoop&) = delete;
  OverlayLoop& operator=(const OverlayLoop&) = delete;

  // One pass of the frame loop; the longest wait before the next, none
  // for the next at once.
  std::optional<std::chrono::milliseconds> pass();

 private:
  struct Impl;
  explicit OverlayLoop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The thread's body: returns once labs_stop_requested is set, or after
// logging an error or exception that ended it early.
void labs_overlay_main(LabsStart start);

}  // namespace tw::labs::win
